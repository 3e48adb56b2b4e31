// SPDX-License-Identifier: MIT
#include "cli/SamplePagePdf.h"

#include "files/AtomicFile.h"
#include "platform/PrinterCanvas.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPdfWriter>
#include <string_view>

namespace stripewell::cli {

formats::OutputError WriteSamplePagePdf(const samplepage::SamplePageInputs& page,
                                        const std::string& file) {
    // Without its font the page would show some other face and scan as nothing.
    if (!QFontDatabase::families().contains(QString::fromStdString(page.fontFamily))) {
        return formats::OutputError("The font \"" + page.fontFamily + "\" is not available");
    }
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        auto pdf = std::make_unique<QPdfWriter>(&bytes);
        pdf->setResolution(600);
        pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0)));
        platform::PrinterCanvas canvas(std::move(pdf));
        if (!samplepage::PrintSamplePage(page, canvas)) {
            return formats::OutputError("The sample page could not be made");
        }
    }
    const QByteArray& data = bytes.data();
    if (const std::error_code error = files::WriteFileAtomically(
            file, std::string_view(data.constData(), static_cast<std::size_t>(data.size())))) {
        return formats::OutputError("Cannot write the sample page to \"" + file +
                                    "\": " + error.message());
    }
    return {};
}

} // namespace stripewell::cli
