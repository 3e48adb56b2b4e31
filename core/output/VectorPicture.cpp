#include "output/VectorPicture.h"

#include "output/ExportSettings.h"
#include "output/GlyphBars.h"
#include "output/PictureWriters.h"

#include <cmath>
#include <cstdio>
#include <ft2build.h>
#include <initializer_list>
#include <iterator>
#include <new>
#include <zlib.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace stripewell::output {

namespace {

struct Point {
    double x = 0;
    double y = 0;
};

// One step of a glyph's outline in pixels from the picture's top-left corner, y down, as the
// picture's rows run. A conic has one control point, a cubic two; the end point comes last.
struct Segment {
    enum Kind { Move, Line, Conic, Cubic } kind;
    Point points[3];

    int count() const { return kind == Cubic ? 3 : kind == Conic ? 2 : 1; }
    Point end() const { return points[count() - 1]; }
};

using Outline = std::vector<Segment>;

struct Decomposition {
    Point pen;        // the glyph's origin on the baseline, in pixels
    double scale = 0; // font units to pixels
    Outline* outline = nullptr;
    std::vector<BarSpan> bars; // per contour
    double edgeCut = 0;        // pixels each edge of a bar moves in by
    int contour = -1;          // the contour being decomposed
    bool outOfMemory = false;
};

// A bar's left edge moves right and its right edge left, by half the bar width reduction.
Point ToPixels(const FT_Vector* v, const Decomposition& d) {
    double x = d.pen.x + static_cast<double>(v->x) * d.scale;
    if (d.contour >= 0 && static_cast<std::size_t>(d.contour) < d.bars.size()) {
        const BarSpan& bar = d.bars[static_cast<std::size_t>(d.contour)];
        if (bar.isBar()) {
            x += v->x == bar.left ? d.edgeCut : v->x == bar.right ? -d.edgeCut : 0;
        }
    }
    return {x, d.pen.y - static_cast<double>(v->y) * d.scale};
}

// FreeType calls these from C: no exception may leave them.
int Add(void* user, Segment::Kind kind, std::initializer_list<const FT_Vector*> points) {
    auto& d = *static_cast<Decomposition*>(user);
    d.contour += kind == Segment::Move ? 1 : 0;
    Segment segment{kind, {}};
    int i = 0;
    for (const FT_Vector* point : points) {
        segment.points[i++] = ToPixels(point, d);
    }
    try {
        d.outline->push_back(segment);
    } catch (const std::bad_alloc&) {
        d.outOfMemory = true;
        return 1;
    }
    return 0;
}

int MoveTo(const FT_Vector* to, void* user) {
    return Add(user, Segment::Move, {to});
}
int LineTo(const FT_Vector* to, void* user) {
    return Add(user, Segment::Line, {to});
}
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    return Add(user, Segment::Conic, {control, to});
}
int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to, void* user) {
    return Add(user, Segment::Cubic, {control1, control2, to});
}

// The glyph's outline at its place in the picture, scaled from font units by the plan's own
// factor, so that it lands where the pen positions were worked out.
OutputError PlacedOutline(const GraphicPlan& plan, const PlacedGlyph& glyph, Outline& outline) {
    FT_Face face = plan.face;
    const auto unreadable = [&] {
        return OutputError("Cannot read glyph " + std::to_string(glyph.glyph) +
                           " of the bar code font \"" +
                           (face->family_name != nullptr ? face->family_name : "") + "\"");
    };
    if (FT_Load_Glyph(face, glyph.glyph,
                      FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
        return unreadable();
    }
    const FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
    Decomposition d;
    d.pen = {static_cast<double>(glyph.x26) / 64.0, static_cast<double>(plan.baseline)};
    d.scale = plan.pixelsPerUnit;
    d.outline = &outline;
    if (plan.reduction.pixels > 0) {
        for (int c = 0; c < face->glyph->outline.n_contours; ++c) {
            d.bars.push_back(BarOf(face->glyph->outline, c));
        }
        d.edgeCut = plan.reduction.pixels / 2;
    }
    const FT_Error error = FT_Outline_Decompose(&face->glyph->outline, &funcs, &d);
    if (d.outOfMemory) {
        throw std::bad_alloc();
    }
    return error != 0 ? unreadable() : OutputError();
}

// A decimal number rounded to at most the given places, without trailing zeros, an exponent or
// the locale's decimal comma: the form both SVG and PDF read.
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

constexpr int CoordinatePlaces = 3; // a thousandth of a pixel

void AppendPoint(std::string& out, Point p) {
    AppendNumber(out, p.x, CoordinatePlaces);
    out += ' ';
    AppendNumber(out, p.y, CoordinatePlaces);
}

std::string Svg(const GraphicPlan& plan, int dotsPerInch, const std::vector<Outline>& outlines) {
    const std::string width = std::to_string(plan.width);
    const std::string height = std::to_string(plan.height);
    const auto inches = [dotsPerInch](int pixels) {
        std::string text;
        AppendNumber(text, static_cast<double>(pixels) / dotsPerInch, 6);
        return text + "in";
    };
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      inches(plan.width) + "\" height=\"" + inches(plan.height) +
                      "\" viewBox=\"0 0 " + width + ' ' + height + "\">\n";
    svg += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#fff\"/>\n";
    svg += "<g fill=\"#000\" fill-rule=\"nonzero\">\n";
    for (const Outline& outline : outlines) {
        if (outline.empty()) {
            continue;
        }
        svg += "<path d=\"";
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Segment& s = outline[i];
            if (s.kind == Segment::Move && i > 0) {
                svg += 'Z';
            }
            svg += "MLQC"[s.kind];
            for (int p = 0; p < s.count(); ++p) {
                svg += p > 0 ? " " : "";
                AppendPoint(svg, s.points[p]);
            }
        }
        svg += "Z\"/>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

// The page's drawing in pixel units, scaled to points by its first operator; PDF's y runs up
// from the bottom of the page, so each y is taken from the picture's height.
std::string PdfContent(const GraphicPlan& plan, int dotsPerInch,
                       const std::vector<Outline>& outlines) {
    const double height = plan.height;
    const auto flipped = [height](Point p) { return Point{p.x, height - p.y}; };
    std::string content;
    const double pointsPerPixel = 72.0 / dotsPerInch;
    AppendNumber(content, pointsPerPixel, 6);
    content += " 0 0 ";
    AppendNumber(content, pointsPerPixel, 6);
    content += " 0 0 cm\n1 g\n0 0 " + std::to_string(plan.width) + ' ' +
               std::to_string(plan.height) + " re\nf\n0 g\n";
    for (const Outline& outline : outlines) {
        if (outline.empty()) {
            continue;
        }
        Point current;
        for (std::size_t i = 0; i < outline.size(); ++i) {
            const Segment& s = outline[i];
            switch (s.kind) {
            case Segment::Move:
                content += i > 0 ? "h\n" : "";
                AppendPoint(content, flipped(s.points[0]));
                content += " m\n";
                break;
            case Segment::Line:
                AppendPoint(content, flipped(s.points[0]));
                content += " l\n";
                break;
            case Segment::Conic: {
                // PDF has no quadratic curves; this cubic is the same curve.
                const Point c = s.points[0];
                const Point end = s.points[1];
                AppendPoint(content, flipped({current.x + 2.0 / 3.0 * (c.x - current.x),
                                              current.y + 2.0 / 3.0 * (c.y - current.y)}));
                content += ' ';
                AppendPoint(content, flipped({end.x + 2.0 / 3.0 * (c.x - end.x),
                                              end.y + 2.0 / 3.0 * (c.y - end.y)}));
                content += ' ';
                AppendPoint(content, flipped(end));
                content += " c\n";
                break;
            }
            case Segment::Cubic:
                for (int p = 0; p < 3; ++p) {
                    AppendPoint(content, flipped(s.points[p]));
                    content += p < 2 ? " " : " c\n";
                }
                break;
            }
            current = s.end();
        }
        content += "h\nf\n";
    }
    return content;
}

OutputError Deflate(const std::string& data, std::string& packed) {
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    packed.resize(size);
    const int result =
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9);
    if (result == Z_MEM_ERROR) {
        throw std::bad_alloc();
    }
    if (result != Z_OK) {
        return OutputError("Cannot compress the pdf page: zlib error " + std::to_string(result));
    }
    packed.resize(size);
    return {};
}

// A PDF of one page, its objects numbered from 1 and listed in the cross-reference table by
// their byte offsets.
OutputError Pdf(const GraphicPlan& plan, int dotsPerInch, const std::vector<Outline>& outlines,
                std::vector<unsigned char>& bytes) {
    std::string stream;
    if (OutputError error = Deflate(PdfContent(plan, dotsPerInch, outlines), stream)) {
        return error;
    }
    std::string mediaBox = "[0 0 ";
    AppendNumber(mediaBox, plan.width * 72.0 / dotsPerInch, 4);
    mediaBox += ' ';
    AppendNumber(mediaBox, plan.height * 72.0 / dotsPerInch, 4);
    mediaBox += ']';
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox +
            " /Resources << >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(stream.size()) + " /Filter /FlateDecode >>\nstream\n" +
            stream + "\nendstream",
    };
    // The second line's high bytes mark the file as binary for programs that guess.
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::string xref =
        "xref\n0 " + std::to_string(std::size(objects) + 1) + "\n0000000000 65535 f \n";
    for (std::size_t i = 0; i < std::size(objects); ++i) {
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
        xref += entry;
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const std::size_t xrefOffset = pdf.size();
    pdf += xref;
    pdf += "trailer\n<< /Size " + std::to_string(std::size(objects) + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
    bytes.assign(pdf.begin(), pdf.end());
    return {};
}

} // namespace

OutputError EncodeVectorPicture(const GraphicPlan& plan, PictureFormat format, int dotsPerInch,
                                std::vector<unsigned char>& bytes) {
    if (plan.error) {
        return plan.error;
    }
    if (!FormatRow(format).vector) {
        return OutputError("A " + std::string(FormatRow(format).commandWord) +
                           " picture is made of pixels, not of outlines");
    }
    try {
        std::vector<Outline> outlines(plan.glyphs.size());
        for (std::size_t i = 0; i < plan.glyphs.size(); ++i) {
            if (OutputError error = PlacedOutline(plan, plan.glyphs[i], outlines[i])) {
                return error;
            }
        }
        if (format == PictureFormat::Svg) {
            const std::string svg = Svg(plan, dotsPerInch, outlines);
            bytes.assign(svg.begin(), svg.end());
            return {};
        }
        return Pdf(plan, dotsPerInch, outlines, bytes);
    } catch (const std::bad_alloc&) {
        return OutputError("Not enough memory to write the picture");
    }
}

OutputError WriteVectorPicture(const GraphicInputs& inputs, PictureFormat format,
                               const std::string& path, const WriteCall& write, Sync sync) {
    const GraphicPlan plan = PlanGraphic(inputs);
    std::vector<unsigned char> bytes;
    if (OutputError error =
            EncodeVectorPicture(plan, format, Resolution(inputs.resolution).dotsPerInch, bytes)) {
        return error;
    }
    return WritePictureFile(bytes, path, write, sync);
}

} // namespace stripewell::output
