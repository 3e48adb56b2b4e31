#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stripewell::output {

// How much narrower every bar is drawn than the font draws it, so that the ink a press spreads
// brings the bars back to their width; the bars' centres and the module pitch stay where they
// are.
enum class ReductionUnit { Millimetres, Mils, Pixels, PercentOfModule };

struct BarWidthReduction {
    double amount = 0;
    ReductionUnit unit = ReductionUnit::Pixels;

    bool operator==(const BarWidthReduction&) const = default;
};

// "0.03mm", "1.5mil", "2px" or "10%", a space allowed before the unit, or 0 without one; nothing
// when the text is no amount of one of these units, or a negative one.
std::optional<BarWidthReduction> ParseBarWidthReduction(std::string_view text);

// As it was given: "0.03 mm", "1.5 mil", "2 px", "10 %".
std::string DescribeBarWidthReduction(const BarWidthReduction& reduction);

} // namespace stripewell::output
