// SPDX-License-Identifier: MIT
#include "samplepage/SamplePage.h"

#include "config/BuildConfig.h"
#include "samplepage/PageCanvas.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace stripewell::samplepage {

namespace {

// number x numerator / denominator, to the nearest whole number with halves away from zero,
// without losing the product.
int MulDivRounded(int number, int numerator, int denominator) {
    const std::int64_t product = std::int64_t{number} * numerator;
    const std::int64_t half = denominator / 2;
    const std::int64_t magnitude = ((product < 0 ? -product : product) + half) / denominator;
    return static_cast<int>(product < 0 ? -magnitude : magnitude);
}

const std::string Arial = "Arial";

} // namespace

SamplePageUnits SampleUnits(int dotsPerInchX, int dotsPerInchY) {
    // Twelve points down, the height of the page's body text.
    const int twelvePoints = std::abs(MulDivRounded(12, dotsPerInchY, 72));
    return {(6 * twelvePoints - 1) / 5, std::abs(dotsPerInchX / 10)};
}

std::array<int, SampleRowCount> SampleRowTops(const SamplePageUnits& units,
                                              const std::array<TextInk, SampleRowCount>& rowInk,
                                              int printableHeight) {
    std::array<int, SampleRowCount> ownTops{};
    for (int row = 0, line = 23; row < SampleRowCount; line += 4 + row / 2, ++row) {
        ownTops[row] = line * units.line;
    }
    // At least this much paper between two rows that keep their own lines; a row that has to move
    // gets a gap of up to a quarter line step, as much as the page allows.
    const int clearance = std::max(1, units.line / 16);
    const auto placed = [&](int gap) {
        std::array<int, SampleRowCount> tops = ownTops;
        for (int row = 1; row < SampleRowCount; ++row) {
            const int clearFrom = tops[row - 1] + rowInk[row - 1].bottom;
            if (tops[row] + rowInk[row].top < clearFrom + clearance) {
                tops[row] = clearFrom + gap - rowInk[row].top;
            }
        }
        return tops;
    };
    const int last = SampleRowCount - 1;
    for (int gap = std::max(clearance, units.line / 4); gap >= clearance; --gap) {
        const std::array<int, SampleRowCount> tops = placed(gap);
        if (tops[last] + rowInk[last].bottom <= printableHeight) {
            return tops;
        }
    }
    std::array<int, SampleRowCount> tops = placed(clearance);
    tops[last] = printableHeight - rowInk[last].bottom;
    for (int row = last - 1; row >= 0; --row) {
        tops[row] = std::min(tops[row],
                             tops[row + 1] + rowInk[row + 1].top - clearance - rowInk[row].bottom);
    }
    return tops;
}

std::string SampleTypeText(SymbolType type, SupplementKind supplement) {
    std::string text;
    switch (type) {
    case SymbolType::UpcA:
        text = "UPC-A";
        break;
    case SymbolType::UpcE:
        text = "UPC-E";
        break;
    case SymbolType::Ean13:
        text = "EAN-13";
        break;
    case SymbolType::Ean8:
        text = "EAN-8";
        break;
    case SymbolType::Isbn:
        text = "ISBN";
        break;
    case SymbolType::Issn:
        text = "ISSN";
        break;
    }
    if (supplement == SupplementKind::TwoDigit) {
        text += " with 2 digit supplemental code";
    } else if (supplement == SupplementKind::FiveDigit) {
        text += " with 5 digit supplemental code";
    }
    return text;
}

const MakerDetails& Maker() {
    static const MakerDetails maker{
        STRIPEWELL_MAKER_NAME,
        STRIPEWELL_MAKER_ADDRESS,
        STRIPEWELL_MAKER_PHONE,
        STRIPEWELL_MAKER_FAX,
        STRIPEWELL_PRODUCT_SITE ", " STRIPEWELL_SHOP_SITE,
        STRIPEWELL_NUMBERING_DOMAIN,
        STRIPEWELL_SHOP_DOMAIN,
    };
    return maker;
}

void DrawSamplePage(const SamplePageInputs& inputs, PageCanvas& canvas) {
    const SamplePageUnits units = SampleUnits(canvas.DotsPerInchX(), canvas.DotsPerInchY());
    const auto text = [&](int line, int tenths, const std::string& family, int size,
                          const std::string& what) {
        canvas.Text(tenths * units.tenth, line * units.line, family, size, what);
    };
    const MakerDetails& maker = Maker();

    text(2, 5, Arial, 24, maker.name);
    text(4, 5, Arial, 14, maker.address);
    text(5, 5, Arial, 12, "Phone: " + maker.phone + "    Fax: " + maker.fax);
    text(6, 5, Arial, 12, maker.webAddresses);
    text(8, 5, Arial, 12,
         "UPC bar codes are used to identify all retail products in the US and "
         "Canada. You must purchase your");
    text(9, 5, Arial, 12,
         "number assignment from " + maker.numberingDomain + ", " + maker.shopDomain +
             ", or other sources to use UPC bar codes.");
    text(14, 5, Arial, 12,
         "This UPC bar code set includes UPC-A, an 11 digit code, and UPC-E, a 6 "
         "digit bar code.");
    text(15, 5, Arial, 12,
         "Both of these bar codes require a checksum. Read the documentation file "
         "if you want to");
    text(16, 5, Arial, 12,
         "print these bar codes yourself, without using our VBA macros or Tallon "
         "utility program.");
    text(18, 5, Arial, 12, "Font name:       " + inputs.fontFamily);
    text(19, 5, Arial, 12, "Bar code data: ");
    text(19, 17, Arial, 12, inputs.numberText);
    if (inputs.supplement != SupplementKind::None) {
        text(19, 30, Arial, 12, "Supplemental data: ");
        text(19, 45, Arial, 12, inputs.supplementText);
    }
    text(20, 5, Arial, 12, "Data encoding: ");
    text(20, 17, Arial, 12, inputs.sampleText);
    text(21, 5, Arial, 12, "Bar code type: ");
    text(21, 17, Arial, 12, SampleTypeText(inputs.type, inputs.supplement));

    std::array<std::string, SampleRowCount> captions;
    std::array<TextInk, SampleRowCount> rowInk;
    for (int row = 0; row < SampleRowCount; ++row) {
        const int pointSize = SampleRowPointSize(row);
        captions[row] = std::to_string(pointSize) + " points:";
        const TextInk caption = canvas.Ink(Arial, 10, captions[row]);
        const TextInk barCode = canvas.Ink(inputs.fontFamily, pointSize, inputs.dataString);
        rowInk[row] = {std::min(caption.top, barCode.top),
                       std::max(caption.bottom, barCode.bottom)};
    }
    const std::array<int, SampleRowCount> tops =
        SampleRowTops(units, rowInk, canvas.PrintableHeight());
    for (int row = 0; row < SampleRowCount; ++row) {
        canvas.Text(5 * units.tenth, tops[row], Arial, 10, captions[row]);
        canvas.Text(15 * units.tenth, tops[row], inputs.fontFamily, SampleRowPointSize(row),
                    inputs.dataString);
    }
}

bool PrintSamplePage(const SamplePageInputs& inputs, PageCanvas& canvas) {
    canvas.BeginDocument({});
    DrawSamplePage(inputs, canvas);
    return canvas.EndDocument();
}

} // namespace stripewell::samplepage
