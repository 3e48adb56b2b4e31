#include "output/BarWidthReduction.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace stripewell::output {

namespace {

struct UnitName {
    std::string_view suffix;
    ReductionUnit unit;
};

constexpr std::array<UnitName, 4> Units = {{
    {"mm", ReductionUnit::Millimetres},
    {"mil", ReductionUnit::Mils},
    {"px", ReductionUnit::Pixels},
    {"%", ReductionUnit::PercentOfModule},
}};

} // namespace

std::optional<BarWidthReduction> ParseBarWidthReduction(std::string_view text) {
    // None at all needs no unit: "0" is what the options' help gives as the default.
    double zero = 1;
    if (const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), zero);
        !text.empty() && error == std::errc() && end == text.data() + text.size() && zero == 0) {
        return BarWidthReduction{0, ReductionUnit::Millimetres};
    }
    for (const UnitName& name : Units) {
        if (!text.ends_with(name.suffix)) {
            continue;
        }
        std::string_view number = text.substr(0, text.size() - name.suffix.size());
        if (number.ends_with(' ')) {
            number.remove_suffix(1);
        }
        double amount = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), amount);
        // A bar cannot be drawn wider than its font draws it: that is what a negative amount
        // would ask.
        if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
            !std::isfinite(amount) || amount < 0) {
            return std::nullopt;
        }
        return BarWidthReduction{amount, name.unit};
    }
    return std::nullopt;
}

std::string DescribeBarWidthReduction(const BarWidthReduction& reduction) {
    char amount[32];
    std::snprintf(amount, sizeof amount, "%g", reduction.amount);
    for (const UnitName& name : Units) {
        if (name.unit == reduction.unit) {
            return std::string(amount) + " " + std::string(name.suffix);
        }
    }
    return amount;
}

} // namespace stripewell::output
