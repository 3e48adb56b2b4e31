// SPDX-License-Identifier: MIT
#include "fontgen/Outline.h"

#include <algorithm>

namespace stripewell::fontgen {

// The first point sets all four edges, so the zero defaults never widen the box; each later point
// can only push an edge outward.
void Bounds::add(int x, int y) {
    if (empty) {
        xMin = xMax = x;
        yMin = yMax = y;
        empty = false;
        return;
    }
    xMin = std::min(xMin, x);
    yMin = std::min(yMin, y);
    xMax = std::max(xMax, x);
    yMax = std::max(yMax, y);
}

// An empty box adds nothing; otherwise two opposite corners are enough to stretch this box over
// the whole of the other one.
void Bounds::add(const Bounds& other) {
    if (!other.empty) {
        add(other.xMin, other.yMin);
        add(other.xMax, other.yMax);
    }
}

Bounds GlyphBounds(const Glyph& glyph) {
    Bounds bounds;
    for (const Contour& contour : glyph.contours) {
        for (const GlyphPoint& p : contour) {
            bounds.add(p.x, p.y);
        }
    }
    return bounds;
}

} // namespace stripewell::fontgen
