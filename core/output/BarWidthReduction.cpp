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
        if (number.empty() || error != std::errc() || end != number.data() + number.size() ||
            !std::isfinite(amount)) {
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
