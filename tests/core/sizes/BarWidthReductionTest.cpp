// SPDX-License-Identifier: MIT
#include "sizes/BarWidthReduction.h"

#include <gtest/gtest.h>
#include <optional>

namespace stripewell::sizes {
namespace {

// Each row pairs a text with what it parses to, or nullopt where it is refused. A reduction is an
// amount of zero or more in mm, mil, in, px or %, or a bare zero. So "0" and "0.0" pass, while the
// bare "5", the negatives, the unknown "cm" and the overflowing "1e999px" do not.
TEST(BarWidthReduction, ParsesAnAmountInOneOfItsUnits) {
    const struct {
        const char* text;
        std::optional<BarWidthReduction> parsed;
    } cases[] = {
        {"0.05mm", BarWidthReduction{0.05, units::Unit::Millimetres}},
        {"2 mil", BarWidthReduction{2, units::Unit::Mils}},
        {"1.5mil", BarWidthReduction{1.5, units::Unit::Mils}},
        {"3px", BarWidthReduction{3, units::Unit::Pixels}},
        {"12.5%", BarWidthReduction{12.5, units::Unit::Percent}},
        {"0", BarWidthReduction{0, units::Unit::None}}, // the default, as documented
        {"0.0", BarWidthReduction{0, units::Unit::None}},
        // Units are read as every option and cell reads them: in any case, spaces allowed.
        {"0.03MM", BarWidthReduction{0.03, units::Unit::Millimetres}},
        {"5  mm", BarWidthReduction{5, units::Unit::Millimetres}},
        {" 0.05 mm ", BarWidthReduction{0.05, units::Unit::Millimetres}},
        {"0.002in", BarWidthReduction{0.002, units::Unit::Inches}},
        {"0px", BarWidthReduction{0, units::Unit::Pixels}},
        {"-1px", std::nullopt},
        {"-0.03mm", std::nullopt},
        {"-1", std::nullopt},
        {"", std::nullopt},
        {"mm", std::nullopt},
        {"5", std::nullopt},
        {"5 cm", std::nullopt},
        {"abc%", std::nullopt},
        {"1e999px", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Comparing the optionals checks both that something was parsed and, when it was, its
        // amount and its unit.
        EXPECT_EQ(ParseBarWidthReduction(c.text), c.parsed);
    }
    // The description is the amount, one space, then the unit's symbol, in the same form for a
    // length and for a percentage.
    EXPECT_EQ(DescribeBarWidthReduction({0.05, units::Unit::Millimetres}), "0.05 mm");
    EXPECT_EQ(DescribeBarWidthReduction({12.5, units::Unit::Percent}), "12.5 %");
}

} // namespace
} // namespace stripewell::sizes
