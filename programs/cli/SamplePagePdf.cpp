#include "cli/SamplePagePdf.h"

#include "output/ReplaceFile.h"
#include "platform/PrinterCanvas.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPdfWriter>

namespace stripewell::cli {

output::OutputError WriteSamplePagePdf(const output::SamplePageInputs& page,
                                       const std::string& file) {
    // Without its font the page would show some other face and scan as nothing.
    if (!QFontDatabase::families().contains(QString::fromStdString(page.fontFamily))) {
        return output::OutputError("The font \"" + page.fontFamily + "\" is not available");
    }
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        auto pdf = std::make_unique<QPdfWriter>(&bytes);
        pdf->setResolution(600);
        pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0)));
        platform::PrinterCanvas canvas(std::move(pdf));
        if (!output::PrintSamplePage(page, canvas)) {
            return output::OutputError("The sample page could not be made");
        }
    }
    const QByteArray& data = bytes.data();
    const std::vector<unsigned char> content(data.begin(), data.end());
    if (const std::error_code error = output::ReplaceFile(file, content)) {
        return output::OutputError("Cannot write the sample page to \"" + file +
                                   "\": " + error.message());
    }
    return {};
}

} // namespace stripewell::cli
