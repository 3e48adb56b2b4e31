// SPDX-License-Identifier: MIT
#include "sizes/BarWidthReduction.h"

#include <array>

namespace stripewell::sizes {

std::optional<BarWidthReduction> ParseBarWidthReduction(std::string_view text) {
    constexpr std::array Units = {units::Unit::Millimetres, units::Unit::Mils,
                                  units::Unit::Inches,      units::Unit::Pixels,
                                  units::Unit::Percent,     units::Unit::None};
    const std::optional<units::Amount> amount = units::ParseAmount(text, Units);
    // None at all needs no unit: "0" is what the options' help gives as the default. A bar
    // cannot be drawn wider than its font draws it: that is what a negative amount would ask.
    if (!amount || amount->value < 0 || (amount->unit == units::Unit::None && amount->value != 0)) {
        return std::nullopt;
    }
    return amount;
}

std::string DescribeBarWidthReduction(const BarWidthReduction& reduction) {
    return units::Describe(reduction);
}

} // namespace stripewell::sizes
