// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

namespace stripewell {

// ISBN and ISSN are read as their standards write them and printed as EAN-13 symbols.
enum class SymbolType { UpcA, UpcE, Ean13, Ean8, Isbn, Issn };

enum class SupplementKind { None, TwoDigit, FiveDigit };

// The EAN symbols, which have encoders and font families of their own; ISBN and ISSN are EAN-13s.
enum class EanSymbol { Ean13, Ean8 };

// From the lowest bars relative to their width (A) through the standard height (D) to the tallest.
enum class BarHeight { A, B, C, D, E };

// The names the settings file and the command line use for each choice.
struct SymbolTypeRow {
    SymbolType type;
    std::string_view name; // "A", "E", "EAN13", "EAN8", "ISBN" or "ISSN"
};

struct SupplementKindRow {
    SupplementKind kind;
    std::string_view name; // the settings file's text
    int digits;
};

struct BarHeightRow {
    BarHeight height;
    std::string_view name; // the letter
};

inline constexpr std::array<SymbolTypeRow, 6> SymbolTypeTable = {{
    {SymbolType::UpcA, "A"},
    {SymbolType::UpcE, "E"},
    {SymbolType::Ean13, "EAN13"},
    {SymbolType::Ean8, "EAN8"},
    {SymbolType::Isbn, "ISBN"},
    {SymbolType::Issn, "ISSN"},
}};

// The EAN symbol a type prints; nothing for UPC-A and UPC-E.
constexpr std::optional<EanSymbol> EanSymbolOf(SymbolType type) {
    switch (type) {
    case SymbolType::UpcA:
    case SymbolType::UpcE:
        return std::nullopt;
    case SymbolType::Ean13:
    case SymbolType::Isbn:
    case SymbolType::Issn:
        return EanSymbol::Ean13;
    case SymbolType::Ean8:
        return EanSymbol::Ean8;
    }
    return std::nullopt;
}

inline constexpr std::array<SupplementKindRow, 3> SupplementKindTable = {{
    {SupplementKind::None, "None", 0},
    {SupplementKind::TwoDigit, "2 digit", 2},
    {SupplementKind::FiveDigit, "5 digit", 5},
}};

inline constexpr std::array<BarHeightRow, 5> BarHeightTable = {{
    {BarHeight::A, "A"},
    {BarHeight::B, "B"},
    {BarHeight::C, "C"},
    {BarHeight::D, "D"},
    {BarHeight::E, "E"},
}};

// What the main window shows before anything is chosen, and what the command line takes when an
// option is not given.
inline constexpr SymbolType DefaultSymbolType = SymbolType::UpcA;
inline constexpr BarHeight DefaultBarHeight = BarHeight::D; // the standard height
inline constexpr std::string_view DefaultPointSize = "48";

// The row whose name is the text, ASCII letters compared without regard to case when asked;
// null when no row has that name.
template <typename Table>
constexpr const typename Table::value_type* FindByName(const Table& table, std::string_view text,
                                                       bool anyCase = false) {
    const auto fold = [anyCase](char c) {
        return anyCase && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    };
    for (const auto& row : table) {
        if (row.name.size() == text.size() &&
            std::equal(text.begin(), text.end(), row.name.begin(),
                       [&](char a, char b) { return fold(a) == fold(b); })) {
            return &row;
        }
    }
    return nullptr;
}

constexpr const SupplementKindRow* FindByKind(SupplementKind kind) {
    return &SupplementKindTable[static_cast<std::size_t>(kind)];
}

constexpr std::string_view Name(SymbolType type) {
    return SymbolTypeTable[static_cast<std::size_t>(type)].name;
}
constexpr std::string_view Name(SupplementKind kind) {
    return SupplementKindTable[static_cast<std::size_t>(kind)].name;
}
constexpr std::string_view Name(BarHeight height) {
    return BarHeightTable[static_cast<std::size_t>(height)].name;
}

} // namespace stripewell
