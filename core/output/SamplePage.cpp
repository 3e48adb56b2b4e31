#include "output/SamplePage.h"

#include "config/BuildConfig.h"
#include "output/PageCanvas.h"

#include <cstdint>
#include <cstdlib>

namespace stripewell::output {

namespace {

// number x numerator / denominator, to the nearest whole number with halves away from zero,
// without losing the product.
int MulDivRounded(int number, int numerator, int denominator) {
    const std::int64_t product = std::int64_t{number} * numerator;
    const std::int64_t half = denominator / 2;
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / denominator;
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

const QString Arial = QStringLiteral("Arial");

} // namespace

SamplePageUnits SampleUnits(int dotsPerInchX, int dotsPerInchY) {
    // Twelve points down, the height of the page's body text.
    const int twelvePoints = std::abs(MulDivRounded(12, dotsPerInchY, 72));
    return {(6 * twelvePoints - 1) / 5, std::abs(dotsPerInchX / 10)};
}

QString SampleTypeText(SymbolType type, SupplementKind supplement) {
    QString text = type == SymbolType::UpcA ? QStringLiteral("UPC-A") : QStringLiteral("UPC-E");
    if (supplement == SupplementKind::TwoDigit) {
        text += QStringLiteral(" with 2 digit supplemental code");
    } else if (supplement == SupplementKind::FiveDigit) {
        text += QStringLiteral(" with 5 digit supplemental code");
    }
    return text;
}

const MakerDetails& Maker() {
    static const MakerDetails maker{
        QStringLiteral(STRIPEWELL_MAKER_NAME),
        QStringLiteral(STRIPEWELL_MAKER_ADDRESS),
        QStringLiteral(STRIPEWELL_MAKER_PHONE),
        QStringLiteral(STRIPEWELL_MAKER_FAX),
        QStringLiteral(STRIPEWELL_PRODUCT_SITE ", " STRIPEWELL_SHOP_SITE),
        QStringLiteral(STRIPEWELL_NUMBERING_DOMAIN),
        QStringLiteral(STRIPEWELL_SHOP_DOMAIN),
    };
    return maker;
}

void DrawSamplePage(const SamplePageInputs& inputs, platform::PageCanvas& canvas) {
    const SamplePageUnits units = SampleUnits(canvas.DotsPerInchX(), canvas.DotsPerInchY());
    const auto text = [&](int line, int tenths, const QString& family, int size,
                          const QString& what) {
        canvas.Text(tenths * units.tenth, line * units.line, family, size, what);
    };
    const MakerDetails& maker = Maker();

    text(2, 5, Arial, 24, maker.name);
    text(4, 5, Arial, 14, maker.address);
    text(5, 5, Arial, 12,
         QStringLiteral("Phone: ") + maker.phone + QStringLiteral("    Fax: ") + maker.fax);
    text(6, 5, Arial, 12, maker.webAddresses);
    text(8, 5, Arial, 12,
         QStringLiteral("UPC bar codes are used to identify all retail products in the US and "
                        "Canada. You must purchase your"));
    text(9, 5, Arial, 12,
         QStringLiteral("number assignment from ") + maker.numberingDomain + QStringLiteral(", ") +
             maker.shopDomain + QStringLiteral(", or other sources to use UPC bar codes."));
    text(14, 5, Arial, 12,
         QStringLiteral("This UPC bar code set includes UPC-A, an 11 digit code, and UPC-E, a 6 "
                        "digit bar code."));
    text(15, 5, Arial, 12,
         QStringLiteral("Both of these bar codes require a checksum. Read the documentation file "
                        "if you want to"));
    text(16, 5, Arial, 12,
         QStringLiteral("print these bar codes yourself, without using our VBA macros or Tallon "
                        "utility program."));
    text(18, 5, Arial, 12, QStringLiteral("Font name:       ") + inputs.fontFamily);
    text(19, 5, Arial, 12, QStringLiteral("Bar code data: "));
    text(19, 17, Arial, 12, inputs.numberText);
    if (inputs.supplement != SupplementKind::None) {
        text(19, 30, Arial, 12, QStringLiteral("Supplemental data: "));
        text(19, 45, Arial, 12, inputs.supplementText);
    }
    text(20, 5, Arial, 12, QStringLiteral("Data encoding: "));
    text(20, 17, Arial, 12, inputs.sampleText);
    text(21, 5, Arial, 12, QStringLiteral("Bar code type: "));
    text(21, 17, Arial, 12, SampleTypeText(inputs.type, inputs.supplement));

    int line = 23;
    for (int row = 0; row < 5; ++row) {
        const int pointSize = 36 + 4 * row;
        text(line, 5, Arial, 10, QStringLiteral("%1 points:").arg(pointSize));
        text(line, 15, inputs.fontFamily, pointSize, inputs.dataString);
        line += 4 + row / 2;
    }
}

bool PrintSamplePage(const SamplePageInputs& inputs, platform::PageCanvas& canvas) {
    canvas.BeginDocument(QString());
    DrawSamplePage(inputs, canvas);
    return canvas.EndDocument();
}

} // namespace stripewell::output
