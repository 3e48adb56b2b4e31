// SPDX-License-Identifier: MIT
#pragma once

#include "units/Amount.h"

#include <optional>
#include <string>
#include <string_view>

namespace stripewell::sizes {

// How much narrower every bar is drawn than the font draws it, so that the ink a press spreads
// brings the bars back to their width; the bars' centres and the module pitch stay where they
// are. A length (mm, mil, in), pixels of the picture (px) or a share of a bar module (%); a 0
// without a unit is none.
using BarWidthReduction = units::Amount;

// "0.03mm", "1.5 MIL", "2px" or "10 %", as the unit reader takes them, or 0 without a unit;
// nothing when the text is no amount of one of these units, or a negative one.
std::optional<BarWidthReduction> ParseBarWidthReduction(std::string_view text);

// What a bar width reduction is written as, for the messages that refuse one.
inline constexpr std::string_view BarWidthReductionForm =
    "0, or an amount with a unit, mm, mil, in, px or % of a bar module, such as 0.03mm or 2px";

// As it was given: "0.03 mm", "1.5 mil", "2 px", "10 %".
std::string DescribeBarWidthReduction(const BarWidthReduction& reduction);

} // namespace stripewell::sizes
