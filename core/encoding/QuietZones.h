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

constexpr const QuietZoneRow& QuietZonesOf(SymbolType symbol) {
    return QuietZoneTable[static_cast<std::size_t>(symbol)];
}
static_assert(QuietZonesOf(SymbolType::UpcA).symbol == SymbolType::UpcA &&
                  QuietZonesOf(SymbolType::UpcE).symbol == SymbolType::UpcE,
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

// An add-on follows its symbol after a gap of this many modules, which stands for the symbol's
// quiet zone after it and the add-on's before it, and has a quiet zone of its own after it.
inline constexpr int AddOnGapLeast = 7;
inline constexpr int AddOnGapMost = 12;
inline constexpr int AfterAddOn = 5;

} // namespace stripewell
