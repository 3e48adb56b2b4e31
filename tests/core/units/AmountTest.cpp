// SPDX-License-Identifier: MIT
#include "units/Amount.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>

namespace stripewell::units {
namespace {

// Every unit in any case, with or without spaces, reads the same; anything that is not a plain
// decimal number and one unit is nothing.
TEST(Amount, UnitsReadAlikeInAnyCaseWithOrWithoutSpaces) {
    // Accepted: an optional sign, then digits with one point where either side may be empty but
    // not both, then at most one unit among mm, mil, in, px and %. Spaces may stand around the
    // number and unit but not inside them. Refused: exponents, hexadecimal, commas, inf and nan, a
    // doubled sign, an unknown or plural unit and any trailing character. Parsing alone keeps a
    // negative amount.
    const std::pair<const char*, std::optional<Amount>> cases[] = {
        {"0.33mm", Amount{0.33, Unit::Millimetres}},
        {"0.33 MM", Amount{0.33, Unit::Millimetres}},
        {"  0.33  Mm  ", Amount{0.33, Unit::Millimetres}},
        {"13mil", Amount{13, Unit::Mils}},
        {"13 MIL", Amount{13, Unit::Mils}},
        {"0.5in", Amount{0.5, Unit::Inches}},
        {"0.5 IN", Amount{0.5, Unit::Inches}},
        {"2px", Amount{2, Unit::Pixels}},
        {"2 PX", Amount{2, Unit::Pixels}},
        {"100%", Amount{100, Unit::Percent}},
        {"100 %", Amount{100, Unit::Percent}},
        {"100", Amount{100, Unit::None}},
        {"0", Amount{0, Unit::None}},
        {".5mm", Amount{0.5, Unit::Millimetres}},
        {"5.mm", Amount{5, Unit::Millimetres}},
        {"+1.5", Amount{1.5, Unit::None}},
        {"-0.03mm", Amount{-0.03, Unit::Millimetres}},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"mm", std::nullopt},
        {".mm", std::nullopt},
        {"-", std::nullopt},
        {"1.2.3mm", std::nullopt},
        {"1,5mm", std::nullopt},
        {"1e3mm", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"--1", std::nullopt},
        {"0.33mmm", std::nullopt},
        {"0.33 m m", std::nullopt},
        {"13mils", std::nullopt},
        {"2pt", std::nullopt},
        {"0.33mm!", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        // The text is printed in quotes, so a failing row's leading or trailing spaces show.
        EXPECT_EQ(ParseAmount(text), expected) << "'" << text << "'";
    }
}

TEST(Amount, OnlyTheUnitsAskedForAreTaken) {
    // Given a list, only those units are taken, and a bare number counts as Unit::None, which must
    // be in the list: "0.33" fails against the lengths, while "80" passes against Share.
    constexpr std::array Lengths = {Unit::Millimetres, Unit::Mils, Unit::Inches};
    EXPECT_EQ(ParseAmount("0.33mm", Lengths), (Amount{0.33, Unit::Millimetres}));
    EXPECT_EQ(ParseAmount("0.33", Lengths), std::nullopt);
    EXPECT_EQ(ParseAmount("2px", Lengths), std::nullopt);
    constexpr std::array Share = {Unit::Percent, Unit::None};
    EXPECT_EQ(ParseAmount("80", Share), (Amount{80, Unit::None}));
    EXPECT_EQ(ParseAmount("80 %", Share), (Amount{80, Unit::Percent}));
    EXPECT_EQ(ParseAmount("80mm", Share), std::nullopt);
}

TEST(Amount, LengthsInMillimetres) {
    // 13 mil is 0.013 inch, and 0.013 × 25.4 = 0.3302 mm; 0.5 inch is 12.7 mm.
    EXPECT_DOUBLE_EQ(Millimetres({13, Unit::Mils}), 0.3302);
    EXPECT_DOUBLE_EQ(Millimetres({0.5, Unit::Inches}), 12.7);
    EXPECT_DOUBLE_EQ(Millimetres({0.33, Unit::Millimetres}), 0.33);
    // Of the units checked here, inches count as a length, while pixels, percent and a bare number
    // do not.
    EXPECT_TRUE(IsLength(Unit::Inches));
    EXPECT_FALSE(IsLength(Unit::Pixels));
    EXPECT_FALSE(IsLength(Unit::Percent));
    EXPECT_FALSE(IsLength(Unit::None));
    // Describe puts a space between the amount and the symbol and prints a unitless amount on its
    // own.
    EXPECT_EQ(Describe({0.03, Unit::Millimetres}), "0.03 mm");
    EXPECT_EQ(Describe({10, Unit::Percent}), "10 %");
    EXPECT_EQ(Describe({2, Unit::None}), "2");
}

} // namespace
} // namespace stripewell::units
