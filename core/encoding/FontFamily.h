// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Types.h"

#include <array>
#include <optional>
#include <string_view>

namespace stripewell {

struct FontFamilyRow {
    BarHeight height;
    std::string_view upcAHumanReadable;
    std::string_view upcAPlain;
    std::string_view upcE;
};

// The fifteen UPC families, by bar height.
inline constexpr std::array<FontFamilyRow, 5> FontFamilyTable = {{
    {BarHeight::A, "UPCA a Ferrule", "UPCA a Plain Ferrule", "UPCE a Ferrule"},
    {BarHeight::B, "UPCA b Ferrule", "UPCA b Plain Ferrule", "UPCE b Ferrule"},
    {BarHeight::C, "UPCA c Ferrule", "UPCA c Plain Ferrule", "UPCE c Ferrule"},
    {BarHeight::D, "UPCA d Ferrule", "UPCA d Plain Ferrule", "UPCE d Ferrule"},
    {BarHeight::E, "UPCA e Ferrule", "UPCA e Plain Ferrule", "UPCE e Ferrule"},
}};

struct EanFontFamilyRow {
    BarHeight height;
    std::string_view ean13;
    std::string_view ean8;
};

// The ten EAN families, by bar height. Each prints its digits, as GS1 asks: there is no plain
// twin, so the human-readable flag is not consulted for EAN, as for UPC-E. EAN-8 has families of
// its own because its standard bars are shorter than EAN-13's.
inline constexpr std::array<EanFontFamilyRow, 5> EanFontFamilyTable = {{
    {BarHeight::A, "EAN13 a Ferrule", "EAN8 a Ferrule"},
    {BarHeight::B, "EAN13 b Ferrule", "EAN8 b Ferrule"},
    {BarHeight::C, "EAN13 c Ferrule", "EAN8 c Ferrule"},
    {BarHeight::D, "EAN13 d Ferrule", "EAN8 d Ferrule"},
    {BarHeight::E, "EAN13 e Ferrule", "EAN8 e Ferrule"},
}};

constexpr bool InHeightOrder() {
    for (std::size_t i = 0; i < BarHeightTable.size(); ++i) {
        if (FontFamilyTable[i].height != BarHeightTable[i].height ||
            EanFontFamilyTable[i].height != BarHeightTable[i].height) {
            return false;
        }
    }
    return true;
}
static_assert(InHeightOrder(), "the family tables are in the order of BarHeight");

// Every family the font generator makes: the UPC table's, row by row, then the EAN table's.
inline constexpr std::size_t FontFamilyCount =
    3 * FontFamilyTable.size() + 2 * EanFontFamilyTable.size();
constexpr std::array<std::string_view, FontFamilyCount> AllFontFamilies() {
    std::array<std::string_view, FontFamilyCount> names{};
    std::size_t n = 0;
    for (const FontFamilyRow& row : FontFamilyTable) {
        names[n++] = row.upcAHumanReadable;
        names[n++] = row.upcAPlain;
        names[n++] = row.upcE;
    }
    for (const EanFontFamilyRow& row : EanFontFamilyTable) {
        names[n++] = row.ean13;
        names[n++] = row.ean8;
    }
    return names;
}

// The human-readable flag is not consulted for UPC-E and EAN: every such family prints its digits.
// An ISBN or ISSN is set in the EAN-13 families.
std::string_view SelectFontFamily(SymbolType symbol, BarHeight height, bool humanReadable);

// The symbol a family of the tables draws (EAN-13 for an ISBN's or ISSN's); UPC-A for a name the
// tables do not hold.
SymbolType SymbolOfFamily(std::string_view family);

std::string_view SelectEanFontFamily(EanSymbol symbol, BarHeight height);

// The EAN symbol a family of the EAN table draws; nothing for any other name.
std::optional<EanSymbol> EanSymbolOfFamily(std::string_view family);

} // namespace stripewell
