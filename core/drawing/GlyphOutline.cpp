#include "drawing/GlyphOutline.h"

#include "drawing/GlyphBars.h"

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

struct Decomposition {
    std::vector<OutlineSegment>* segments = nullptr;
    std::vector<BarSpan> bars; // per contour, when bars are cut
    double edgeCut = 0;        // font units each edge of a bar moves in by
    int contour = -1;          // the contour being decomposed
    bool outOfMemory = false;
};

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
    outline = {};
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
            0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return unreadable();
    }
    const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    Decomposition d;
    d.segments = &outline.segments;
    if (barEdgeCut > 0) {
        for (int c = 0; c < face->glyph->outline.n_contours; ++c) {
            d.bars.push_back(BarOf(face->glyph->outline, c));
        }
        d.edgeCut = barEdgeCut;
    }
    const FT_Error error = FT_Outline_Decompose(&face->glyph->outline, &funcs, &d);
    if (d.outOfMemory) {
        throw std::bad_alloc();
    }
    if (error != 0) {
        return unreadable();
    }
    FT_BBox box{};
    if (!outline.segments.empty() && FT_Outline_Get_BBox(&face->glyph->outline, &box) == 0) {
        outline.xMin = box.xMin;
        outline.yMin = box.yMin;
        outline.xMax = box.xMax;
        outline.yMax = box.yMax;
    }
    return {};
}

void AppendNumber(std::string& out, double value, int places) {
    long long unit = 1;
    for (int i = 0; i < places; ++i) {
        unit *= 10;
    }
    long long scaled = std::llround(value * static_cast<double>(unit));
    if (scaled < 0) {
        out += '-';
        scaled = -scaled;
    }
    out += std::to_string(scaled / unit);
    std::string fraction = std::to_string(scaled % unit);
    if (fraction == "0") {
        return;
    }
    fraction.insert(0, static_cast<std::size_t>(places) - fraction.size(), '0');
    fraction.erase(fraction.find_last_not_of('0') + 1);
    out += '.';
    out += fraction;
}

void AppendPdfPath(std::string& out, const GlyphOutline& outline, const OutlinePlacement& place) {
    const std::vector<OutlineSegment>& segments = outline.segments;
    OutlinePoint current;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        const OutlineSegment& s = segments[i];
        switch (s.kind) {
        case OutlineSegment::Move:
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
