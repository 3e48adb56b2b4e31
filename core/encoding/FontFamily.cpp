// SPDX-License-Identifier: MIT
#include "encoding/FontFamily.h"

namespace stripewell {

std::string_view SelectFontFamily(SymbolType symbol, BarHeight height, bool humanReadable) {
    if (const std::optional<EanSymbol> ean = EanSymbolOf(symbol)) {
        return SelectEanFontFamily(*ean, height);
    }
    const FontFamilyRow& row = FontFamilyTable[static_cast<std::size_t>(height)];
    if (symbol == SymbolType::UpcE) {
        return row.upcE;
    }
    return humanReadable ? row.upcAHumanReadable : row.upcAPlain;
}

SymbolType SymbolOfFamily(std::string_view family) {
    if (const std::optional<EanSymbol> ean = EanSymbolOfFamily(family)) {
        return *ean == EanSymbol::Ean13 ? SymbolType::Ean13 : SymbolType::Ean8;
    }
    for (const FontFamilyRow& row : FontFamilyTable) {
        if (family == row.upcE) {
            return SymbolType::UpcE;
        }
    }
    return SymbolType::UpcA;
}

std::string_view SelectEanFontFamily(EanSymbol symbol, BarHeight height) {
    const EanFontFamilyRow& row = EanFontFamilyTable[static_cast<std::size_t>(height)];
    return symbol == EanSymbol::Ean13 ? row.ean13 : row.ean8;
}

std::optional<EanSymbol> EanSymbolOfFamily(std::string_view family) {
    for (const EanFontFamilyRow& row : EanFontFamilyTable) {
        if (family == row.ean13) {
            return EanSymbol::Ean13;
        }
        if (family == row.ean8) {
            return EanSymbol::Ean8;
        }
    }
    return std::nullopt;
}

} // namespace stripewell
