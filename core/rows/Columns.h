// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Types.h"

#include <span>
#include <string>
#include <string_view>

namespace stripewell::rows {

// The columns a CSV file of bar codes may have; the header row names them in any order.
enum class Column {
    Type,
    Number,
    SupKind,
    Sup,
    Height,
    Hr,
    PointSize,
    Resolution,
    Format,
    Name,
    BarWidthReduction,
};

struct ColumnRow {
    Column column;
    std::string_view name;
    std::string_view text;        // what it holds, with {name}s as in a command's description
    std::string (*defaultText)(); // null when an empty cell means nothing
};

// In the order the message of a header without a number column lists them.
std::span<const ColumnRow> ColumnTable();
const ColumnRow& ColumnOf(Column column);

// sup_kind's words.
struct SupKindWord {
    SupplementKind kind;
    std::string_view name;
};
std::span<const SupKindWord> SupKindWords();

} // namespace stripewell::rows
