// SPDX-License-Identifier: MIT
#include "drawing/GlyphOutline.h"

#include "drawing/GlyphBars.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <ft2build.h>
#include <initializer_list>
#include <new>
#include <zlib.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

namespace stripewell::drawing {

namespace {

// State handed to the FreeType callbacks through their user pointer: where the segments go, the
// bar found in each contour, and a flag that carries a failed allocation back across FreeType's C
// code.
struct Decomposition {
    std::vector<OutlineSegment>* segments = nullptr;
    std::vector<BarSpan> bars; // per contour, when bars are cut
    double edgeCut = 0;        // font units each edge of a bar moves in by
    // Starts at -1 because each Move raises it before its point is moved, so the first contour is
    // 0.
    int contour = -1;          // the contour being decomposed
    bool outOfMemory = false;
};

// Only a point whose x is exactly a bar's left or right edge moves, and y never does. With bars
// empty nothing moves. For a bar from 100 to 300 and edgeCut 12.5, x 100 becomes 112.5 and x 300
// becomes 287.5.
OutlinePoint Moved(const FT_Vector* v, const Decomposition& d) {
    double x = static_cast<double>(v->x);
    if (d.contour >= 0 && static_cast<std::size_t>(d.contour) < d.bars.size()) {
        const BarSpan& bar = d.bars[static_cast<std::size_t>(d.contour)];
        if (bar.isBar()) {
            x += v->x == bar.left ? d.edgeCut : v->x == bar.right ? -d.edgeCut : 0;
        }
    }
    return {x, static_cast<double>(v->y)};
}

// FreeType calls these from C: no exception may leave them.
int Add(void* user, OutlineSegment::Kind kind, std::initializer_list<const FT_Vector*> points) {
    auto& d = *static_cast<Decomposition*>(user);
    d.contour += kind == OutlineSegment::Move ? 1 : 0;
    OutlineSegment segment{kind, {}};
    int i = 0;
    for (const FT_Vector* point : points) {
        segment.points[i++] = Moved(point, d);
    }
    // The exception cannot cross FreeType's frames, so it is recorded, and the nonzero return
    // stops the decomposition; LoadGlyphOutline throws it again afterwards.
    try {
        d.segments->push_back(segment);
    } catch (const std::bad_alloc&) {
        d.outOfMemory = true;
        return 1;
    }
    return 0;
}

int MoveTo(const FT_Vector* to, void* user) {
    return Add(user, OutlineSegment::Move, {to});
}
int LineTo(const FT_Vector* to, void* user) {
    return Add(user, OutlineSegment::Line, {to});
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    return Add(user, OutlineSegment::Conic, {control, to});
}
int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    return Add(user, OutlineSegment::Cubic, {control1, control2, to});
}

// A step of a contour in whole font units, before any bar is narrowed.
struct WholeSegment {
    // A Move or Line keeps its end in points[0]; a Conic keeps its control point, then its end.
    // Walk makes no Cubic, so two points suffice.
    OutlineSegment::Kind kind;
    ContourPoint points[2];
    int contour;
};

// For x 3 and -4 the sum -1 gives 0, where rounding down would give -1.
ContourPoint Middle(ContourPoint a, ContourPoint b) {
    // Truncated toward zero, as FreeType places the point between two control points.
    return {(a.x + b.x) / 2, (a.y + b.y) / 2, true};
}

// The contours walked as FT_Outline_Decompose walks a TrueType outline: a contour starts at its
// first on-curve point (its last, or the middle of its first and last, when the first is a
// control point), and one that ends on the curve is closed by a line back to its start.
std::vector<WholeSegment> Walk(const BuiltInGlyph& glyph) {
    std::vector<WholeSegment> walked;
    const auto point = [&](int i) {
        const BuiltInPoint& p = glyph.points[static_cast<std::size_t>(i)];
        return ContourPoint{p.x, p.y, p.onCurve};
    };
    int first = 0;
    for (std::size_t c = 0; c < glyph.contourEnds.size(); ++c) {
        const int contour = static_cast<int>(c);
        const int last = glyph.contourEnds[c];
        int limit = last;
        int at = first;
        ContourPoint start = point(first);
        // When the first point is a control point, at steps back one, so the loop's first ++at
        // visits it as a control. If the last point becomes the start, limit drops by one so that
        // point is not walked again.
        if (!start.onCurve) {
            if (point(last).onCurve) {
                start = point(last);
                --limit;
            } else {
                // Both ends are control points, so the contour starts and ends at the midpoint
                // between them.
                start = Middle(start, point(last));
            }
            --at;
        }
        walked.push_back({OutlineSegment::Move, {start, {}}, contour});
        bool closed = false;
        while (at < limit && !closed) {
            ++at;
            if (point(at).onCurve) {
                walked.push_back({OutlineSegment::Line, {point(at), {}}, contour});
                continue;
            }
            ContourPoint control = point(at);
            while (true) {
                // The contour ran out on a control point, so a conic back to the start closes it,
                // and no closing line is added.
                if (at >= limit) {
                    walked.push_back({OutlineSegment::Conic, {control, start}, contour});
                    closed = true;
                    break;
                }
                ++at;
                const ContourPoint next = point(at);
                if (next.onCurve) {
                    walked.push_back({OutlineSegment::Conic, {control, next}, contour});
                    break;
                }
                // Two control points in a row imply an on-curve point at their midpoint; this
                // conic ends there, and the next starts from it.
                walked.push_back(
                    {OutlineSegment::Conic, {control, Middle(control, next)}, contour});
                control = next;
            }
        }
        // The contour ended on the curve, so a line back to the start closes it, even when its
        // last point already lies on the start.
        if (!closed) {
            walked.push_back({OutlineSegment::Line, {start, {}}, contour});
        }
        first = last + 1;
    }
    return walked;
}

// Rounds |a·b| / |c| half up in 64 bits, then gives the result the sign of the three. MulDiv(-7,
// 3, 2) is (21 + 1) / 2 = 11, so -11. A zero divisor gives 0x7FFFFFFF with that sign.
long MulDiv(long a, long b, long c) {
    const bool negative = ((a < 0) != (b < 0)) != (c < 0);
    const long long magnitude = static_cast<long long>(a < 0 ? -a : a) * (b < 0 ? -b : b);
    const long long divisor = c < 0 ? -c : c;
    const long long quotient = divisor > 0 ? (magnitude + (divisor >> 1)) / divisor : 0x7FFFFFFF;
    return static_cast<long>(negative ? -quotient : quotient);
}

// The extreme of a quadratic curve from y1 over y2 to y3, as FreeType's box finder takes it when
// the control point lies outside the box so far.
void ConicExtreme(long y1, long y2, long y3, long& low, long& high) {
    // With the control point shifted to zero, the extreme is y2 + y1·y3 / (y1 + y3). For 0, 10, 0:
    // y1 and y3 become -10, MulDiv(-10, -10, -20) is -5, and the extreme is 5.
    y1 -= y2;
    y3 -= y2;
    y2 += MulDiv(y1, y3, y1 + y3);
    low = std::min(low, y2);
    high = std::max(high, y2);
}

// The box of the walked outline as FT_Outline_Get_BBox gives it: the on-curve points, widened to
// the curves' extremes where a control point lies outside.
void BoxOf(const BuiltInGlyph& glyph, const std::vector<WholeSegment>& walked,
           GlyphOutline& outline) {
    constexpr long Far = 0x7FFFFFFF;
    long xMin = Far;
    long xMax = -Far;
    long yMin = Far;
    long yMax = -Far;
    bool curvesOutside = false;
    // The box starts from the on-curve points alone. If every point, control points included, lies
    // inside it, no curve can leave it, and the walk below is skipped.
    for (const BuiltInPoint& p : glyph.points) {
        if (p.onCurve) {
            xMin = std::min<long>(xMin, p.x);
            xMax = std::max<long>(xMax, p.x);
            yMin = std::min<long>(yMin, p.y);
            yMax = std::max<long>(yMax, p.y);
        }
    }
    for (const BuiltInPoint& p : glyph.points) {
        curvesOutside = curvesOutside || p.x < xMin || p.x > xMax || p.y < yMin || p.y > yMax;
    }
    if (curvesOutside) {
        const auto widen = [&](ContourPoint p) {
            xMin = std::min(xMin, p.x);
            xMax = std::max(xMax, p.x);
            yMin = std::min(yMin, p.y);
            yMax = std::max(yMax, p.y);
        };
        // The end of the previous segment, which is where the next conic starts.
        ContourPoint last;
        for (const WholeSegment& s : walked) {
            if (s.kind == OutlineSegment::Move) {
                widen(s.points[0]);
            } else if (s.kind == OutlineSegment::Conic) {
                const ContourPoint control = s.points[0];
                const ContourPoint to = s.points[1];
                widen(to);
                // Each control point is tested against the box as widened so far, so the order of
                // the segments can change which extremes are computed.
                if (control.x < xMin || control.x > xMax) {
                    ConicExtreme(last.x, control.x, to.x, xMin, xMax);
                }
                if (control.y < yMin || control.y > yMax) {
                    ConicExtreme(last.y, control.y, to.y, yMin, yMax);
                }
            }
            last = s.kind == OutlineSegment::Conic ? s.points[1] : s.points[0];
        }
    }
    outline.xMin = xMin;
    outline.yMin = yMin;
    outline.xMax = xMax;
    outline.yMax = yMax;
}

constexpr int CoordinatePlaces = 3; // a thousandth of a pixel or font unit

void AppendPoint(std::string& out, OutlinePoint p) {
    AppendNumber(out, p.x, CoordinatePlaces);
    out += ' ';
    AppendNumber(out, p.y, CoordinatePlaces);
}

} // namespace

formats::OutputError LoadGlyphOutline(FT_Face face, unsigned glyph, GlyphOutline& outline,
                                      double barEdgeCut) {
    const auto unreadable = [&] {
        return formats::OutputError("Cannot read glyph " + std::to_string(glyph) +
                                    " of the font \"" +
                                    (face->family_name != nullptr ? face->family_name : "") + "\"");
    };
    // Cleared first, so an outline that fails to load keeps nothing from an earlier call.
    outline = {};
    // Unscaled coordinates are font units, which is what BarOf's module-grid test and barEdgeCut
    // both work in.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
            0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return unreadable();
    }
    // A zero shift and delta make FreeType pass the points through unchanged.
    const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    Decomposition d;
    d.segments = &outline.segments;
    // The bars are found on the unmoved points, one entry per contour. Moved's contour index lines
    // up with them because each contour begins with exactly one Move.
    if (barEdgeCut > 0) {
        for (int c = 0; c < face->glyph->outline.n_contours; ++c) {
            d.bars.push_back(BarOf(face->glyph->outline, c));
        }
        d.edgeCut = barEdgeCut;
    }
    const FT_Error error = FT_Outline_Decompose(&face->glyph->outline, &funcs, &d);
    // Checked before error, since the callback's nonzero return also makes FreeType's error
    // nonzero.
    if (d.outOfMemory) {
        throw std::bad_alloc();
    }
    if (error != 0) {
        return unreadable();
    }
    FT_BBox box{};
    // The box is taken from FreeType's unmoved outline, so a narrowed bar leaves the box at the
    // font's edges. An empty outline keeps the zero box.
    if (!outline.segments.empty() && FT_Outline_Get_BBox(&face->glyph->outline, &box) == 0) {
        outline.xMin = box.xMin;
        outline.yMin = box.yMin;
        outline.xMax = box.xMax;
        outline.yMax = box.yMax;
    }
    return {};
}

GlyphOutline BuiltInOutline(const BuiltInGlyph& glyph, double barEdgeCut) {
    GlyphOutline outline;
    const std::vector<WholeSegment> walked = Walk(glyph);
    // With no cut asked for, bars stays empty and moved leaves every x as it is.
    const std::vector<BarSpan> bars = barEdgeCut > 0 ? BarsOf(glyph) : std::vector<BarSpan>();
    const auto moved = [&](ContourPoint p, int contour) {
        double x = static_cast<double>(p.x);
        if (static_cast<std::size_t>(contour) < bars.size()) {
            const BarSpan& bar = bars[static_cast<std::size_t>(contour)];
            if (bar.isBar()) {
                x += p.x == bar.left ? barEdgeCut : p.x == bar.right ? -barEdgeCut : 0;
            }
        }
        return OutlinePoint{x, static_cast<double>(p.y)};
    };
    outline.segments.reserve(walked.size());
    for (const WholeSegment& s : walked) {
        OutlineSegment segment{s.kind, {}};
        for (int p = 0; p < segment.count(); ++p) {
            segment.points[p] = moved(s.points[p], s.contour);
        }
        outline.segments.push_back(segment);
    }
    // An empty glyph keeps the zero box, as LoadGlyphOutline leaves it.
    if (!outline.segments.empty()) {
        BoxOf(glyph, walked, outline);
    }
    return outline;
}

// For -1.5 at 3 places, unit is 1000 and scaled is -1500; this writes '-', then 1, then ".5". A
// value that rounds to 0, such as -0.0004, comes out as "0" with no sign.
void AppendNumber(std::string& out, double value, int places) {
    long long unit = 1;
    for (int i = 0; i < places; ++i) {
        unit *= 10;
    }
    long long scaled = std::llround(value * static_cast<double>(unit));
    // Written in place: a picture's paths are thousands of numbers.
    char text[48];
    char* end = text;
    if (scaled < 0) {
        *end++ = '-';
        scaled = -scaled;
    }
    end = std::to_chars(end, text + sizeof text, scaled / unit).ptr;
    long long fraction = scaled % unit;
    if (fraction != 0) {
        *end++ = '.';
        // Leading zeros of the fraction are kept (5 thousandths gives ".005"), and the loop stops
        // once the remainder is zero, so no trailing zeros are written.
        for (long long digit = unit / 10; fraction != 0; digit /= 10) {
            *end++ = static_cast<char>('0' + fraction / digit);
            fraction %= digit;
        }
    }
    out.append(text, end);
}

void AppendPdfPath(std::string& out, const GlyphOutline& outline, const OutlinePlacement& place) {
    const std::vector<OutlineSegment>& segments = outline.segments;
    // The pen position, which is the start of the next conic; a path always opens with a Move,
    // which sets it.
    OutlinePoint current;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const OutlineSegment& s = segments[i];
        switch (s.kind) {
        case OutlineSegment::Move:
            // The previous contour is closed before each later Move.
            out += i > 0 ? "h\n" : "";
            AppendPoint(out, place(s.points[0]));
            out += " m\n";
            break;
        case OutlineSegment::Line:
            AppendPoint(out, place(s.points[0]));
            out += " l\n";
            break;
        case OutlineSegment::Conic: {
            // PDF has no quadratic curves; this cubic is the same curve.
            const OutlinePoint c = s.points[0];
            const OutlinePoint end = s.points[1];
            // Degree elevation: the cubic's controls lie two thirds of the way from each end
            // toward the quadratic's control. For start 0, control 3 and end 6, they are 2 and 4.
            // Placement is affine, so computing them in font units first gives the same curve.
            AppendPoint(out, place({current.x + 2.0 / 3.0 * (c.x - current.x),
                                    current.y + 2.0 / 3.0 * (c.y - current.y)}));
            out += ' ';
            AppendPoint(
                out, place({end.x + 2.0 / 3.0 * (c.x - end.x), end.y + 2.0 / 3.0 * (c.y - end.y)}));
            out += ' ';
            AppendPoint(out, place(end));
            out += " c\n";
            break;
        }
        case OutlineSegment::Cubic:
            for (int p = 0; p < 3; ++p) {
                AppendPoint(out, place(s.points[p]));
                out += p < 2 ? " " : " c\n";
            }
            break;
        }
        current = s.end();
    }
    if (!segments.empty()) {
        out += "h\n";
    }
}

void AppendSvgPath(std::string& out, const GlyphOutline& outline, const OutlinePlacement& place) {
    const std::vector<OutlineSegment>& segments = outline.segments;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const OutlineSegment& s = segments[i];
        if (s.kind == OutlineSegment::Move && i > 0) {
            out += 'Z';
        }
        // Indexed by the enum's order, Move, Line, Conic, Cubic. SVG's Q and C take their points
        // in the same order the segment keeps them.
        out += "MLQC"[s.kind];
        for (int p = 0; p < s.count(); ++p) {
            out += p > 0 ? " " : "";
            AppendPoint(out, place(s.points[p]));
        }
    }
    if (!segments.empty()) {
        out += 'Z';
    }
}

formats::OutputError DeflateForPdf(const std::string& data, std::string& packed, int level) {
    // compressBound is the worst case, so compress2 always has room. size then shrinks to the
    // length actually written.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    packed.resize(size);
    const int result = compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                                 reinterpret_cast<const Bytef*>(data.data()),
                                 static_cast<uLong>(data.size()), level);
    if (result == Z_MEM_ERROR) {
        throw std::bad_alloc();
    }
    if (result != Z_OK) {
        return formats::OutputError("Cannot compress the pdf page: zlib error " +
                                    std::to_string(result));
    }
    packed.resize(size);
    return {};
}

} // namespace stripewell::drawing
