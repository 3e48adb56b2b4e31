// SPDX-License-Identifier: MIT
#include "fontgen/DigitOutlines.h"

#include "fontgen/QuadraticCurves.h"

#include <algorithm>
#include <cmath>
#include <ft2build.h>
#include <memory>
#include <stdexcept>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

namespace stripewell::fontgen {

namespace {

struct LibraryDeleter {
    // The deleters let unique_ptr free FreeType objects on every exit, throws included.
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

Point ToPoint(const FT_Vector* v) {
    return {static_cast<double>(v->x), static_cast<double>(v->y)};
}

int MoveTo(const FT_Vector* to, void* user) {
    // FT_Outline_Decompose calls this first for each contour. It starts a new contour in the Path
    // passed as user; the other callbacks append to the last contour, so they depend on this call
    // coming first.
    static_cast<Path*>(user)->push_back({ToPoint(to), {}});
    // Returning 0 lets the decomposition go on.
    return 0;
}

int LineTo(const FT_Vector* to, void* user) {
    static_cast<Path*>(user)->back().segments.push_back(
        {PathSegment::Kind::Line, {}, {}, ToPoint(to)});
    return 0;
}

int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    static_cast<Path*>(user)->back().segments.push_back(
        {PathSegment::Kind::Conic, ToPoint(control), {}, ToPoint(to)});
    return 0;
}

int CubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    static_cast<Path*>(user)->back().segments.push_back(
        {PathSegment::Kind::Cubic, ToPoint(c1), ToPoint(c2), ToPoint(to)});
    return 0;
}

// Twice the signed area; positive for a counter-clockwise contour (y up).
long long SignedArea(const Contour& contour) {
    // This is the shoelace sum over every point, on-curve or not; long long keeps the products
    // from overflowing int. Example: (0,0), (10,0), (10,10), (0,10) gives 0 + 100 + 100 + 0 = 200,
    // twice the area and positive for this counter-clockwise square.
    long long area = 0;
    for (std::size_t i = 0; i < contour.size(); ++i) {
        const GlyphPoint& a = contour[i];
        const GlyphPoint& b = contour[(i + 1) % contour.size()];
        area += static_cast<long long>(a.x) * b.y - static_cast<long long>(b.x) * a.y;
    }
    return area;
}

} // namespace

// Loads '0' through '9' in font units (FT_LOAD_NO_SCALE), decomposes each into its slot of
// outlines.digits, and grows one box around all ten. It throws if any digit has no glyph or no
// outline.
DigitOutlines ReadDigitOutlines(const std::string& fontFile) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        throw std::runtime_error("cannot start FreeType");
    }
    const std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontFile.c_str(), 0, &rawFace) != 0) {
        throw std::runtime_error("cannot read the font " + fontFile);
    }
    // face is declared after library, so it is destroyed first, before the library that owns it.
    const std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);

    DigitOutlines outlines;
    bool first = true;
    for (int digit = 0; digit < 10; ++digit) {
        // FreeType returns glyph index 0 when the font has no glyph for the character.
        const FT_UInt index = FT_Get_Char_Index(face.get(), static_cast<FT_ULong>('0' + digit));
        if (index == 0 || FT_Load_Glyph(face.get(), index, FT_LOAD_NO_SCALE) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            throw std::runtime_error("the font " + fontFile + " has no outline for the digit " +
                                     std::to_string(digit));
        }
        FT_Outline_Funcs funcs{};
        funcs.move_to = MoveTo;
        funcs.line_to = LineTo;
        funcs.conic_to = ConicTo;
        funcs.cubic_to = CubicTo;
        Path& path = outlines.digits[static_cast<std::size_t>(digit)];
        if (FT_Outline_Decompose(&face->glyph->outline, &funcs, &path) != 0) {
            throw std::runtime_error("cannot read the outline of the digit " +
                                     std::to_string(digit));
        }
        FT_BBox box{};
        // FT_Outline_Get_BBox measures the curve itself, not its control points.
        FT_Outline_Get_BBox(&face->glyph->outline, &box);
        const auto d = [](FT_Pos v) { return static_cast<double>(v); };
        // Digit 0's box seeds the limits, so min and max never compare against a zero start.
        if (first) {
            outlines.left = d(box.xMin);
            outlines.right = d(box.xMax);
            outlines.bottom = d(box.yMin);
            outlines.top = d(box.yMax);
            first = false;
        } else {
            outlines.left = std::min(outlines.left, d(box.xMin));
            outlines.right = std::max(outlines.right, d(box.xMax));
            outlines.bottom = std::min(outlines.bottom, d(box.yMin));
            outlines.top = std::max(outlines.top, d(box.yMax));
        }
    }
    return outlines;
}

std::vector<Contour> PlacePath(const Path& path, double scale, double dx, double dy,
                               double tolerance) {
    // Each point is scaled and then shifted: with scale 0.5, dx 10 and dy 0, the point (100, 40)
    // becomes (60, 20). Points are rounded only when they are stored.
    const auto place = [&](Point p) { return Point{p.x * scale + dx, p.y * scale + dy}; };
    const auto round = [](Point p, bool onCurve) {
        return GlyphPoint{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)),
                          onCurve};
    };

    std::vector<Contour> contours;
    std::vector<QuadraticPiece> pieces;
    for (const PathContour& source : path) {
        Contour contour;
        Point current = place(source.start);
        contour.push_back(round(current, true));
        for (const PathSegment& segment : source.segments) {
            const Point to = place(segment.to);
            switch (segment.kind) {
            case PathSegment::Kind::Line:
                break;
            case PathSegment::Kind::Conic:
                contour.push_back(round(place(segment.c1), false));
                break;
            case PathSegment::Kind::Cubic:
                pieces.clear();
                CubicToQuadratics(current, place(segment.c1), place(segment.c2), to, tolerance,
                                  pieces);
                // Every piece but the last adds its control point and its end. The last piece ends
                // at `to`, which is added below unrounded-before-placement like every endpoint.
                // pieces.back() needs CubicToQuadratics to give at least one piece.
                for (std::size_t i = 0; i + 1 < pieces.size(); ++i) {
                    contour.push_back(round(pieces[i].control, false));
                    contour.push_back(round(pieces[i].end, true));
                }
                contour.push_back(round(pieces.back().control, false));
                break;
            }
            contour.push_back(round(to, true));
            // current is the placed start of the next segment, which a cubic needs for its
            // approximation.
            current = to;
        }
        // Rounding may leave an on-curve point twice in a row, and the closing segment repeats
        // the start point; neither is needed.
        Contour clean;
        for (const GlyphPoint& p : contour) {
            // Only repeated on-curve points are dropped; off-curve points are kept even when they
            // repeat.
            if (!clean.empty() && p.onCurve && clean.back() == p) {
                continue;
            }
            clean.push_back(p);
        }
        // The contour closes by itself, so trailing on-curve copies of its first point are
        // removed.
        while (clean.size() > 1 && clean.back().onCurve && clean.back() == clean.front()) {
            clean.pop_back();
        }
        // Fewer than three points enclose no area, so such contours are dropped.
        if (clean.size() >= 3) {
            contours.push_back(std::move(clean));
        }
    }

    // Turn every contour when the outer one (the largest) runs counter-clockwise, as in CFF fonts.
    const auto outer =
        std::max_element(contours.begin(), contours.end(), [](const Contour& a, const Contour& b) {
            return std::llabs(SignedArea(a)) < std::llabs(SignedArea(b));
        });
    // The contour with the largest absolute area counts as the outer one. If it is positive
    // (counter-clockwise), all contours are reversed so the outer one runs clockwise and the holes
    // keep the opposite turn. An empty list is left alone.
    if (outer != contours.end() && SignedArea(*outer) > 0) {
        for (Contour& contour : contours) {
            std::reverse(contour.begin(), contour.end());
            // Reversing can put an off-curve point first; the rotation brings the first on-curve
            // point to the front. With no on-curve point, find_if gives end and the rotation
            // changes nothing.
            std::rotate(contour.begin(),
                        std::find_if(contour.begin(), contour.end(),
                                     [](const GlyphPoint& p) { return p.onCurve; }),
                        contour.end());
        }
    }
    return contours;
}

} // namespace stripewell::fontgen
