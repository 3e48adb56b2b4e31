#pragma once

#include "encoding/Types.h"

#include <array>
#include <string_view>

namespace stripewell {

struct FontFamilyRow {
    BarHeight height;
    std::string_view upcAHumanReadable;
    std::string_view upcAPlain;
    std::string_view upcE;
};

// The fifteen bar code font families, by bar height.
inline constexpr std::array<FontFamilyRow, 5> FontFamilyTable = {{
    {BarHeight::A, "UPCA a Ferrule", "UPCA a Plain Ferrule", "UPCE a Ferrule"},
    {BarHeight::B, "UPCA b Ferrule", "UPCA b Plain Ferrule", "UPCE b Ferrule"},
    {BarHeight::C, "UPCA c Ferrule", "UPCA c Plain Ferrule", "UPCE c Ferrule"},
    {BarHeight::D, "UPCA d Ferrule", "UPCA d Plain Ferrule", "UPCE d Ferrule"},
    {BarHeight::E, "UPCA e Ferrule", "UPCA e Plain Ferrule", "UPCE e Ferrule"},
}};

// The human-readable flag is not consulted for UPC-E: every UPC-E family prints its digits.
std::string_view SelectFontFamily(SymbolType symbol, BarHeight height, bool humanReadable);

// The symbol a family of the table draws; UPC-A for a name the table does not hold.
SymbolType SymbolOfFamily(std::string_view family);

} // namespace stripewell
