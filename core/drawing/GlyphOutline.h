// SPDX-License-Identifier: MIT
#pragma once

#include "drawing/BuiltInFaces.h"
#include "formats/OutputError.h"

#include <string>
#include <vector>

struct FT_FaceRec_;

namespace stripewell::drawing {

struct OutlinePoint {
    double x = 0;
    double y = 0;
};

// One step of a glyph's outline. A conic has one control point, a cubic two; the end point comes
// last.
struct OutlineSegment {
    enum Kind { Move, Line, Conic, Cubic } kind;
    OutlinePoint points[3];

    int count() const { return kind == Cubic ? 3 : kind == Conic ? 2 : 1; }
    OutlinePoint end() const { return points[count() - 1]; }
};

// A glyph's outline in font units, y up, as the face holds it, and the box around its ink.
struct GlyphOutline {
    std::vector<OutlineSegment> segments;
    long xMin = 0;
    long yMin = 0;
    long xMax = 0;
    long yMax = 0;
};

// Reads a glyph's unscaled, unhinted outline; says which glyph of which face could not be read.
// With barEdgeCut (font units) each bar of our fonts (a contour that BarOf finds) comes out
// narrower: its left edge moves right and its right edge left by that much; curves stay as they
// are. Throws std::bad_alloc when memory runs out.
formats::OutputError LoadGlyphOutline(FT_FaceRec_* face, unsigned glyph, GlyphOutline& outline,
                                      double barEdgeCut = 0);

// The same outline of a glyph compiled in, segment for segment and point for point as
// LoadGlyphOutline reads it from the glyph's font file, with the same box: the contours are
// walked, the implied on-curve points between two control points placed and the box of the
// curves found in FreeType's integer steps. Throws std::bad_alloc when memory runs out.
GlyphOutline BuiltInOutline(const BuiltInGlyph& glyph, double barEdgeCut = 0);

// Where font units land in a drawing: x' = x + scale * u, y' = y + yScale * v. A drawing whose
// y runs down gives yScale = -scale.
struct OutlinePlacement {
    double x = 0;
    double y = 0;
    double scale = 1;
    double yScale = 1;

    OutlinePoint operator()(OutlinePoint p) const { return {x + p.x * scale, y + p.y * yScale}; }
};

// A decimal number rounded to at most the given places, without trailing zeros, an exponent or
// the locale's decimal comma: the form both SVG and PDF read.
void AppendNumber(std::string& out, double value, int places);

// The outline as PDF path operators, each contour closed; the caller fills it.
void AppendPdfPath(std::string& out, const GlyphOutline& outline, const OutlinePlacement& place);

// The outline as the data of an SVG <path>, each contour closed.
void AppendSvgPath(std::string& out, const GlyphOutline& outline, const OutlinePlacement& place);

// The data compressed for a PDF stream's /FlateDecode filter. Throws std::bad_alloc when zlib
// runs out of memory.
formats::OutputError DeflateForPdf(const std::string& data, std::string& packed, int level = 9);

} // namespace stripewell::drawing
