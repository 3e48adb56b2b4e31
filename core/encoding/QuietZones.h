// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Types.h"

#include <array>

namespace stripewell {

// The white GS1 asks for beside a symbol, in modules: before its first bar and after its last.
struct QuietZoneRow {
    SymbolType symbol;
    int before;
    int after;
};

inline constexpr std::array<QuietZoneRow, 2> QuietZoneTable = {{
    {SymbolType::UpcA, 9, 9},
    {SymbolType::UpcE, 9, 7},
}};

static_assert(QuietZoneTable[0].symbol == SymbolType::UpcA &&
                  QuietZoneTable[1].symbol == SymbolType::UpcE,
              "the quiet zone table is in the order of SymbolType");

struct EanQuietZoneRow {
    EanSymbol symbol;
    int before;
    int after;
};

inline constexpr std::array<EanQuietZoneRow, 2> EanQuietZoneTable = {{
    {EanSymbol::Ean13, 11, 7},
    {EanSymbol::Ean8, 7, 7},
}};

constexpr const EanQuietZoneRow& QuietZonesOf(EanSymbol symbol) {
    return EanQuietZoneTable[static_cast<std::size_t>(symbol)];
}
static_assert(QuietZonesOf(EanSymbol::Ean13).symbol == EanSymbol::Ean13 &&
                  QuietZonesOf(EanSymbol::Ean8).symbol == EanSymbol::Ean8,
              "the EAN quiet zone table is in the order of EanSymbol");

struct QuietZoneSides {
    int before;
    int after;
};

// The quiet zones of the symbol a type prints: an ISBN's and an ISSN's are EAN-13's.
constexpr QuietZoneSides QuietZonesOf(SymbolType type) {
    if (const std::optional<EanSymbol> ean = EanSymbolOf(type)) {
        const EanQuietZoneRow& row = QuietZonesOf(*ean);
        return {row.before, row.after};
    }
    const QuietZoneRow& row = QuietZoneTable[static_cast<std::size_t>(type)];
    return {row.before, row.after};
}

// An add-on follows its symbol after a gap of this many modules, which stands for the symbol's
// quiet zone after it and the add-on's before it, and has a quiet zone of its own after it.
inline constexpr int AddOnGapLeast = 7;
inline constexpr int AddOnGapMost = 12;
inline constexpr int AfterAddOn = 5;

} // namespace stripewell
