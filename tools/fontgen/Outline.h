// SPDX-License-Identifier: MIT
#pragma once

#include <vector>

namespace stripewell::fontgen {

struct Point {
    double x = 0;
    double y = 0;
};

// A point of a TrueType contour, in font units.
struct GlyphPoint {
    int x = 0;
    int y = 0;
    bool onCurve = true;

    bool operator==(const GlyphPoint&) const = default;
};

// Closed; outer contours run clockwise, holes counter-clockwise (the TrueType convention).
using Contour = std::vector<GlyphPoint>;

struct Glyph {
    char32_t code = 0; // 0 for the .notdef glyph
    int advance = 0;
    std::vector<Contour> contours;
};

struct Bounds {
    int xMin = 0;
    int yMin = 0;
    int xMax = 0;
    int yMax = 0;
    bool empty = true;

    void add(int x, int y);
    void add(const Bounds& other);
};

// The box of the glyph's points; it holds the ink, since a quadratic curve stays inside the hull
// of its points.
Bounds GlyphBounds(const Glyph& glyph);

} // namespace stripewell::fontgen
