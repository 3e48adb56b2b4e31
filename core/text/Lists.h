// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stripewell {

// The words as "a, b or c" ("a, b and c" with last " and ").
inline std::string ListOf(std::span<const std::string_view> words, std::string_view last = " or ") {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        text += i == 0 ? std::string_view() : i + 1 == words.size() ? last : ", ";
        text += words[i];
    }
    return text;
}

// One field of every row of a table as ListOf gives them, so a message lists what it accepts.
template <typename Table, typename Field>
std::string ChoicesOf(const Table& table, Field field, std::string_view last = " or ") {
    std::vector<std::string_view> words;
    for (const auto& row : table) {
        words.push_back(field(row));
    }
    return ListOf(words, last);
}

// The names of a table's rows, the same way.
template <typename Table> std::string Choices(const Table& table, std::string_view last = " or ") {
    return ChoicesOf(
        table, [](const auto& row) { return row.name; }, last);
}

} // namespace stripewell
