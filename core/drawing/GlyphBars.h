#pragma once

#include "fonts/BarModule.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace stripewell::drawing {

// The left and right edges of a bar, in font units; empty for any other contour.
struct BarSpan {
    long left = 0;
    long right = 0;

    bool isBar() const { return right > left; }
};

// Our fonts draw each bar as a rectangle of its own, standing on the module grid, and the digits
// as curves: a contour of the outline loaded unscaled is a bar when it is four on-curve corners
// of an upright box whose sides lie on the grid.
inline BarSpan BarOf(const FT_Outline& outline, int contour) {
    const int first = contour == 0 ? 0 : outline.contours[contour - 1] + 1;
    const int last = outline.contours[contour];
    if (last - first != 3) {
        return {};
    }
    long left = outline.points[first].x;
    long right = left;
    long bottom = outline.points[first].y;
    long top = bottom;
    for (int i = first; i <= last; ++i) {
        if (FT_CURVE_TAG(outline.tags[i]) != FT_CURVE_TAG_ON) {
            return {};
        }
        left = std::min(left, outline.points[i].x);
        right = std::max(right, outline.points[i].x);
        bottom = std::min(bottom, outline.points[i].y);
        top = std::max(top, outline.points[i].y);
    }
    for (int i = first; i <= last; ++i) {
        const FT_Vector& p = outline.points[i];
        const FT_Vector& next = outline.points[i == last ? first : i + 1];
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

} // namespace stripewell::drawing
