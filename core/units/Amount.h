// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The one reader of amounts with units: every value with a unit that a command line option, a
// CSV cell or a setting gives is read here, so that each takes its units alike.
namespace stripewell::units {

enum class Unit { None, Millimetres, Mils, Inches, Pixels, Percent };

struct UnitRow {
    Unit unit;
    std::string_view name;  // as it is written after the number
    double millimetres = 0; // in one of the unit; 0 for a unit that is no length
};

inline constexpr std::array<UnitRow, 5> UnitTable = {{
    {Unit::Millimetres, "mm", 1.0},
    {Unit::Mils, "mil", 0.0254},
    {Unit::Inches, "in", 25.4},
    {Unit::Pixels, "px", 0},
    {Unit::Percent, "%", 0},
}};

struct Amount {
    double value = 0;
    Unit unit = Unit::None; // None: a number written without a unit

    bool operator==(const Amount&) const = default;
};

// "0.33mm", "13 MIL", " 0.5 In ", "2px", "100 %", "-1.5": a decimal number (an optional sign,
// digits with at most one point among them), then one of the units or none; spaces may stand
// around the number and between it and its unit, and a unit's letters are read in any case.
// Nothing when the text is not that: no digit, an exponent, "inf", a unit not in the table.
std::optional<Amount> ParseAmount(std::string_view text);

// The same, when the unit is one of those given: None among them takes a number without a unit.
std::optional<Amount> ParseAmount(std::string_view text, std::span<const Unit> units);

// Whether the unit is one of length, and the amount in millimetres when it is.
bool IsLength(Unit unit);
double Millimetres(const Amount& amount);

// The unit's name ("mm"), empty for None.
std::string_view Name(Unit unit);

// "1.5 mm", "2 px", "100 %": the amount as the messages show it.
std::string Describe(const Amount& amount);

} // namespace stripewell::units
