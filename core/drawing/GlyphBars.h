// SPDX-License-Identifier: MIT
#pragma once

#include "drawing/BuiltInFaces.h"
#include "fonts/BarModule.h"

#include <algorithm>
#include <ft2build.h>
#include <vector>
#include FT_FREETYPE_H

namespace stripewell::drawing {

// The left and right edges of a bar, in font units; empty for any other contour.
struct BarSpan {
    long left = 0;
    long right = 0;

    bool isBar() const { return right > left; }
};

struct ContourPoint {
    long x = 0;
    long y = 0;
    bool onCurve = true;
};

// Our fonts draw each bar as a rectangle of its own, standing on the module grid, and the digits
// as curves: a contour in font units is a bar when it is four on-curve corners of an upright box
// whose sides lie on the grid. at(i) gives the contour's point i of count.
template <typename PointAt> BarSpan BarOfContour(int count, PointAt at) {
    if (count != 4) {
        return {};
    }
    const ContourPoint first = at(0);
    long left = first.x;
    long right = left;
    long bottom = first.y;
    long top = bottom;
    for (int i = 0; i < count; ++i) {
        const ContourPoint p = at(i);
        if (!p.onCurve) {
            return {};
        }
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    for (int i = 0; i < count; ++i) {
        const ContourPoint p = at(i);
        const ContourPoint next = at(i == count - 1 ? 0 : i + 1);
        const bool corner = (p.x == left || p.x == right) && (p.y == bottom || p.y == top);
        const bool straight = (p.x == next.x) != (p.y == next.y);
        if (!corner || !straight) {
            return {};
        }
    }
    if (left % fonts::Module != 0 || right % fonts::Module != 0 || top - bottom < right - left) {
        return {};
    }
    return {left, right};
}

// The same of a contour of an outline FreeType loaded unscaled.
inline BarSpan BarOf(const FT_Outline& outline, int contour) {
    const int first = contour == 0 ? 0 : outline.contours[contour - 1] + 1;
    const int last = outline.contours[contour];
    return BarOfContour(last - first + 1, [&](int i) {
        const FT_Vector& p = outline.points[first + i];
        return ContourPoint{p.x, p.y, FT_CURVE_TAG(outline.tags[first + i]) == FT_CURVE_TAG_ON};
    });
}

// The same of each contour of a glyph compiled in, in its order.
inline std::vector<BarSpan> BarsOf(const BuiltInGlyph& glyph) {
    std::vector<BarSpan> bars;
    bars.reserve(glyph.contourEnds.size());
    int first = 0;
    for (const int last : glyph.contourEnds) {
        bars.push_back(BarOfContour(last - first + 1, [&](int i) {
            const BuiltInPoint& p = glyph.points[static_cast<std::size_t>(first + i)];
            return ContourPoint{p.x, p.y, p.onCurve};
        }));
        first = last + 1;
    }
    return bars;
}

} // namespace stripewell::drawing
