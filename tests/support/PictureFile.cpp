#include "tests/support/PictureFile.h"

#include <QImage>
#include <QString>

namespace stripewell::testing {

output::Bitmap ReadPictureFile(const std::filesystem::path& file) {
    const QImage image =
        QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_Grayscale8);
    output::Bitmap picture;
    picture.width = image.width();
    picture.height = image.height();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        picture.pixels.insert(picture.pixels.end(), line, line + image.width());
    }
    return picture;
}

} // namespace stripewell::testing
