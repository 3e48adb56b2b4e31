// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string>

namespace stripewell::grade {

// The symbols the reference decode reads: a main symbol, or the add-on that follows one.
enum class SymbolKind { UpcA, UpcE, AddOn2, AddOn5, Ean13, Ean8 };

// How a symbol of a kind is laid out: its elements from its first bar to its last, its modules
// over the same span, and the quiet zones GS1 asks for on its left and its right (an add-on's
// left one is the gap after the main symbol).
struct SymbolLayout {
    int elements = 0;
    int modules = 0;
    double quietLeft = 0;
    double quietRight = 0;
};

SymbolLayout LayoutOf(SymbolKind kind);

// The kind of a main symbol by the name the decoders give its format ("UPC-A", "EAN-13", ...);
// UPC-A for any other name.
SymbolKind MainKindOf(std::string_view format);

// The decoders' name of a main symbol's kind.
std::string_view FormatOf(SymbolKind kind);

// A main symbol followed by an add-on has the gap, 7 to 12 modules, for its right quiet zone.
inline constexpr double AddOnGapMin = 7;
inline constexpr double AddOnGapMax = 12;
// An add-on is looked for this far past the symbol's last bar, in modules: twice the widest gap.
inline constexpr double AddOnReach = 2 * AddOnGapMax;

inline bool AddOnGapWithin(double modules) {
    return modules >= AddOnGapMin && modules <= AddOnGapMax;
}

struct ReferenceDecode {
    bool decoded = false;
    std::string digits;  // UPC-A: 12, UPC-E: 8 (number system, six digits, check digit); EAN-13:
                         // 13; EAN-8: 8; add-on: 2 or 5
    std::string failure; // why it was not decoded
    // The decodability: the smallest margin any measurement of any character keeps from the
    // threshold that would change it, as a share of the margin a perfect character keeps.
    double decodability = 0;
};

// Decodes the widths of a symbol's elements, from its first bar to its last, as the EAN/UPC
// reference decode does: each character from the distances between its similar edges, measured
// against thresholds at the half modules of its own width, and characters 1, 7, 2 and 8 apart by
// the width of their bars; the guards must be one module an element within half a module.
ReferenceDecode DecodeSymbol(SymbolKind kind, std::span<const double> widths);

} // namespace stripewell::grade
