// SPDX-License-Identifier: MIT
#include "drawing/DrawGraphic.h"
#include "tests/support/Decoders.h"
#include "tests/support/Drawing.h"

#include <gtest/gtest.h>
#include <tuple>

namespace stripewell {

namespace formats {
void PrintTo(ExportResolution resolution, std::ostream* os) {
    *os << testing::ResolutionName(resolution);
}
} // namespace formats

namespace {

using formats::ExportResolution;
using testing::DecodedSymbol;

struct SymbolKind {
    const char* name;
    SymbolType symbol;
    const char* number;
    SupplementKind supplement;
    const char* supplementText;
    const char* decodedKind; // what both decoders call the main symbol
    const char* decoded;     // the 12-digit UPC-A or 8-digit UPC-E they must read
};

constexpr SymbolKind Kinds[] = {
    {"UpcA", SymbolType::UpcA, "03600029145", SupplementKind::None, "", "UPC-A", "036000291452"},
    {"UpcA2", SymbolType::UpcA, "71234567890", SupplementKind::TwoDigit, "12", "UPC-A",
     "712345678904"},
    {"UpcA5", SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495", "UPC-A",
     "712345678904"},
    {"UpcEShort", SymbolType::UpcE, "4252614", SupplementKind::None, "", "UPC-E", "04252614"},
    {"UpcEFromUpcA", SymbolType::UpcE, "01234500007", SupplementKind::None, "", "UPC-E",
     "01234572"},
    {"UpcE2", SymbolType::UpcE, "01200000345", SupplementKind::TwoDigit, "34", "UPC-E", "01234505"},
    {"UpcE5", SymbolType::UpcE, "0123457", SupplementKind::FiveDigit, "12345", "UPC-E", "00123457"},
};

void PrintTo(const SymbolKind& kind, std::ostream* os) {
    *os << kind.name;
}

constexpr ExportResolution Resolutions[] = {ExportResolution::Dpi300, ExportResolution::Dpi600,
                                            ExportResolution::Dpi900, ExportResolution::Dpi1200};

class EveryPicture : public ::testing::TestWithParam<std::tuple<ExportResolution, SymbolKind>> {};

// Every height, and for UPC-A with and without the digits: the symbol and its add-on must read
// back as the number that was typed.
TEST_P(EveryPicture, ReadsBackWithBothDecoders) {
    const auto& [resolution, kind] = GetParam();
    const bool upcA = kind.symbol == SymbolType::UpcA;
    for (const BarHeight height :
         {BarHeight::A, BarHeight::B, BarHeight::C, BarHeight::D, BarHeight::E}) {
        for (const bool humanReadable : upcA ? std::vector{true, false} : std::vector{true}) {
            SCOPED_TRACE(std::string("height ") +
                         static_cast<char>('A' + static_cast<int>(height)) +
                         (humanReadable ? ", digits" : ", no digits"));
            const drawing::DrawnGraphic drawn = drawing::DrawGraphic(
                testing::ExportInputs(testing::Inputs(kind.symbol, kind.number, kind.supplement,
                                                      kind.supplementText, height, humanReadable),
                                      resolution));
            ASSERT_FALSE(drawn.error) << drawn.error.message();
            EXPECT_TRUE(testing::BothDecodersRead(drawn.picture, kind.decodedKind, kind.decoded,
                                                  kind.supplementText));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Decoders, EveryPicture,
                         ::testing::Combine(::testing::ValuesIn(Resolutions),
                                            ::testing::ValuesIn(Kinds)),
                         [](const ::testing::TestParamInfo<EveryPicture::ParamType>& info) {
                             return std::string(std::get<1>(info.param).name) + "_" +
                                    testing::ResolutionName(std::get<0>(info.param));
                         });

// A UPC-E symbol carries its check digit only in the parity pattern of its six digits, one
// pattern per check digit: both decoders must read every one of the ten as the number it is.
TEST(Decoders, UpcEOfEveryCheckDigit) {
    // The seven digits typed (six symbol digits and the check digit of their UPC-A expansion).
    constexpr const char* ShortForms[] = {
        "1234640", "1234921", "1234572", "1235203", "1236114",
        "1234505", "1235346", "1234787", "1234718", "1235629",
    };
    for (int check = 0; check < 10; ++check) {
        const std::string typed = ShortForms[check];
        SCOPED_TRACE(typed);
        ASSERT_EQ(typed.back(), '0' + check);
        const drawing::DrawnGraphic drawn = drawing::DrawGraphic(testing::ExportInputs(
            testing::Inputs(SymbolType::UpcE, typed), ExportResolution::Dpi300));
        ASSERT_FALSE(drawn.error) << drawn.error.message();
        EXPECT_TRUE(testing::BothDecodersRead(drawn.picture, "UPC-E", "0" + typed, ""));
    }
}

} // namespace
} // namespace stripewell
