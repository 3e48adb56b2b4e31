// SPDX-License-Identifier: MIT
#include "encoding/PointSize.h"

#include <charconv>

namespace stripewell {

std::optional<int> ParseDecimalInteger(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') {
            return std::nullopt;
        }
    }
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<int> ParsePointSize(std::string_view text) {
    const std::optional<int> value = ParseDecimalInteger(text);
    if (!value || *value < LeastPointSize) {
        return std::nullopt;
    }
    return value;
}

std::string NotAnIntegerMessage(std::string_view text) {
    std::string message = "''";
    message += text;
    message += "'' is not a valid integer value";
    return message;
}

} // namespace stripewell
