#include "encoding/FontFamily.h"

namespace stripewell {

std::string_view SelectFontFamily(SymbolType symbol, BarHeight height, bool humanReadable) {
    const FontFamilyRow& row = FontFamilyTable[static_cast<std::size_t>(height)];
    if (symbol == SymbolType::UpcE) {
        return row.upcE;
    }
    return humanReadable ? row.upcAHumanReadable : row.upcAPlain;
}

SymbolType SymbolOfFamily(std::string_view family) {
    for (const FontFamilyRow& row : FontFamilyTable) {
        if (family == row.upcE) {
            return SymbolType::UpcE;
        }
    }
    return SymbolType::UpcA;
}

} // namespace stripewell
