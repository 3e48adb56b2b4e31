// SPDX-License-Identifier: MIT
#include "units/Amount.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace stripewell::units {

namespace {

// Strips only the ' ' character; a tab or other white space is left and makes the parse fail.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

bool SameLetters(std::string_view a, std::string_view b) {
    // Folds only ASCII A–Z, so "MIL" and "In" match "mil" and "in", while "%" compares as it is.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

} // namespace

std::optional<Amount> ParseAmount(std::string_view text) {
    text = Trimmed(text);
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) {
        ++end;
    }
    bool digits = false;
    bool point = false;
    // The scan stops at the first character that is neither a digit nor the first point. For
    // "1.2.3" the number is "1.2" and the unit text ".3", which no row names, so nothing is
    // returned.
    for (; end < text.size(); ++end) {
        if (text[end] >= '0' && text[end] <= '9') {
            digits = true;
        } else if (text[end] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point, such as "-" or ".", has no digit and is refused here, before
    // from_chars sees it.
    if (!digits) {
        return std::nullopt;
    }
    std::string_view number = text.substr(0, end);
    const bool negative = number.front() == '-';
    // Both signs are removed and the sign is applied afterwards, because from_chars takes no
    // leading '+'.
    if (number.front() == '+' || negative) {
        number.remove_prefix(1);
    }
    double value = 0;
    const auto [parsed, error] =
        std::from_chars(number.data(), number.data() + number.size(), value);
    // The parse must use every character the scan kept, and the value must be finite, so an
    // out-of-range number is refused.
    if (error != std::errc() || parsed != number.data() + number.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    Amount amount{negative ? -value : value, Unit::None};
    // The rest of the text after the number, trimmed again, so "13 MIL" gives "MIL" and "0.5 In "
    // gives "In".
    const std::string_view unit = Trimmed(text.substr(end));
    if (unit.empty()) {
        return amount;
    }
    // None has no row, so a unit written after the number never yields None. Only an empty
    // remainder does.
    const auto* row = std::ranges::find_if(
        UnitTable, [unit](const UnitRow& r) { return SameLetters(r.name, unit); });
    if (row == UnitTable.end()) {
        return std::nullopt;
    }
    amount.unit = row->unit;
    return amount;
}

std::optional<Amount> ParseAmount(std::string_view text, std::span<const Unit> units) {
    const std::optional<Amount> amount = ParseAmount(text);
    // With units {Millimetres, Mils}, "2px" parses but is refused here, and "2" is refused unless
    // None is listed.
    if (!amount || std::ranges::find(units, amount->unit) == units.end()) {
        return std::nullopt;
    }
    return amount;
}

bool IsLength(Unit unit) {
    const auto* row = std::ranges::find(UnitTable, unit, &UnitRow::unit);
    // Pixels and Percent have a factor of 0, and None has no row, so all three count as no length.
    return row != UnitTable.end() && row->millimetres > 0;
}

double Millimetres(const Amount& amount) {
    const auto* row = std::ranges::find(UnitTable, amount.unit, &UnitRow::unit);
    // For example, 13 mil gives 13 × 0.0254 = 0.3302. A non-length unit or None gives 0.
    return row != UnitTable.end() ? amount.value * row->millimetres : 0;
}

std::string_view Name(Unit unit) {
    const auto* row = std::ranges::find(UnitTable, unit, &UnitRow::unit);
    return row != UnitTable.end() ? row->name : std::string_view();
}

std::string Describe(const Amount& amount) {
    char text[32];
    // %g keeps six significant digits and drops trailing zeros, so 1.50 shows as "1.5" and 1234567
    // as "1.23457e+06".
    std::snprintf(text, sizeof text, "%g", amount.value);
    return amount.unit == Unit::None ? std::string(text)
                                     : std::string(text) + " " + std::string(Name(amount.unit));
}

} // namespace stripewell::units
