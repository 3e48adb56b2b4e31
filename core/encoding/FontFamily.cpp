#include "encoding/FontFamily.h"

namespace stripewell {

std::string_view SelectFontFamily(SymbolType symbol, BarHeight height, bool humanReadable) {
    const FontFamilyRow& row = FontFamilyTable[static_cast<std::size_t>(height)];
    if (symbol == SymbolType::UpcE) {
        return row.upcE;
    }
    return humanReadable ? row.upcAHumanReadable : row.upcAPlain;
}

} // namespace stripewell
