// SPDX-License-Identifier: MIT
#pragma once

#include <span>
#include <string_view>

namespace stripewell::drawing {

// A point of a glyph's contour in font units, y up, as the font file holds it.
struct BuiltInPoint {
    int x = 0;
    int y = 0;
    bool onCurve = true;
};

struct BuiltInGlyph {
    char32_t code = 0;                // 0 for the .notdef glyph
    int advance = 0;                  // font units
    std::span<const int> contourEnds; // the index of each contour's last point
    std::span<const BuiltInPoint> points;
};

// A bar code family as the font generator designs it, glyph for glyph in its font file's order,
// so that the program lays out and draws outlines without opening the file.
struct BuiltInFace {
    std::string_view family;
    int unitsPerEm = 0;
    int ascent = 0;                       // font units
    int descent = 0;                      // font units below the baseline, positive
    std::span<const BuiltInGlyph> glyphs; // .notdef first, then by character code
};

// Every family the font generator makes, in its order. The generator writes this table at build
// time from the designs it writes the font files from.
std::span<const BuiltInFace> BuiltInFaces();

// Null when no family has that name.
const BuiltInFace* FindBuiltInFace(std::string_view family);

// The glyph of a character, as the font's character map gives it: 0 (.notdef) when the family
// has none.
unsigned GlyphIndex(const BuiltInFace& face, char32_t code);

// The face's ascent and descent in whole pixels at a size in points set at pixelsPerInch, worked
// out in the fixed-point steps and roundings FreeType takes for a scalable face, so that a
// drawing laid out here has the cell of one rendered from the font file.
struct CellPixels {
    long long ascent = 0;
    long long descent = 0;
};
CellPixels CellAt(const BuiltInFace& face, int points, int pixelsPerInch);

} // namespace stripewell::drawing
