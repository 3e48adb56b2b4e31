// SPDX-License-Identifier: MIT
#include "tests/support/PictureFile.h"

#include <QImage>
#include <QString>

namespace stripewell::testing {

formats::Bitmap ReadPictureFile(const std::filesystem::path& file) {
    const QImage image =
        QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_Grayscale8);
    return formats::Bitmap::FromGrey(image.width(), image.height(), image.constBits(),
                                     static_cast<std::size_t>(image.bytesPerLine()));
}

} // namespace stripewell::testing
