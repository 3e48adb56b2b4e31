// SPDX-License-Identifier: MIT
#include "drawing/VectorPicture.h"

#include "drawing/GlyphOutline.h"
#include "formats/PdfWriter.h"
#include "formats/PictureWriters.h"
#include "formats/Resolution.h"

#include <cstdio>
#include <iterator>
#include <new>

namespace stripewell::drawing {

namespace {

// The glyphs' outlines, from the faces compiled in.
using Outlines = std::vector<GlyphOutline>;

// Where a glyph's font units land in the picture's pixels, y down from the top-left corner, at
// the pen position the plan worked out and by the plan's own factor.
OutlinePlacement PixelPlacement(const GraphicPlan& plan, const PlacedGlyph& glyph) {
    // x26 counts 1/64 pixels, hence the division. The origin is the pen on the baseline, and the
    // negative y factor turns the font's upward y downward.
    return {static_cast<double>(glyph.x26) / 64.0, static_cast<double>(plan.baseline),
            plan.pixelsPerUnit, -plan.pixelsPerUnit};
}

std::string Svg(const GraphicPlan& plan, int dotsPerInch, const Outlines& outlines) {
    const std::string width = std::to_string(plan.width);
    const std::string height = std::to_string(plan.height);
    // The size in inches makes a viewer show the picture at the chosen resolution: 2400 pixels at
    // 1200 dpi give "2in".
    const auto inches = [dotsPerInch](int pixels) {
        std::string text;
        AppendNumber(text, static_cast<double>(pixels) / dotsPerInch, 6);
        return text + "in";
    };
    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      inches(plan.width) + "\" height=\"" + inches(plan.height) +
                      "\" viewBox=\"0 0 " + width + ' ' + height + "\">\n";
    // A white rectangle under everything, so the background is never transparent.
    svg += "<rect width=\"" + width + "\" height=\"" + height + "\" fill=\"#fff\"/>\n";
    svg += "<g fill=\"#000\" fill-rule=\"nonzero\">\n";
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        // A glyph with no outline, such as a space, writes no path. outlines and plan.glyphs share
        // their indexes.
        if (outlines[i].segments.empty()) {
            continue;
        }
        svg += "<path d=\"";
        AppendSvgPath(svg, outlines[i], PixelPlacement(plan, plan.glyphs[i]));
        svg += "\"/>\n";
    }
    svg += "</g>\n</svg>\n";
    return svg;
}

// The page's drawing in pixel units, scaled to points by its first operator; PDF's y runs up
// from the bottom of the page, so each y is taken from the picture's height.
std::string PdfContent(const GraphicPlan& plan, int dotsPerInch, const Outlines& outlines) {
    std::string content;
    // At 1200 dpi this is 0.06 points per pixel. The cm operator scales everything after it, so
    // the rectangle and paths stay in pixels.
    const double pointsPerPixel = 72.0 / dotsPerInch;
    AppendNumber(content, pointsPerPixel, 6);
    content += " 0 0 ";
    AppendNumber(content, pointsPerPixel, 6);
    // 1 g fills the page rectangle white, then 0 g sets black for the glyphs.
    content += " 0 0 cm\n1 g\n0 0 " + std::to_string(plan.width) + ' ' +
               std::to_string(plan.height) + " re\nf\n0 g\n";
    for (std::size_t i = 0; i < outlines.size(); ++i) {
        if (outlines[i].segments.empty()) {
            continue;
        }
        OutlinePlacement place = PixelPlacement(plan, plan.glyphs[i]);
        // The pen's y becomes height minus the baseline, and the y factor turns positive again, so
        // the font's upward y stays upward on the page.
        place.y = plan.height - place.y;
        place.yScale = -place.yScale;
        AppendPdfPath(content, outlines[i], place);
        // f fills the closed contours with the nonzero rule.
        content += "f\n";
    }
    return content;
}

// A PDF of one page.
formats::OutputError Pdf(const GraphicPlan& plan, int dotsPerInch, const Outlines& outlines,
                         std::vector<unsigned char>& bytes) {
    std::string stream;
    if (formats::OutputError error =
            DeflateForPdf(PdfContent(plan, dotsPerInch, outlines), stream)) {
        return error;
    }
    std::string mediaBox = "[0 0 ";
    // The page size in points: 2400 pixels at 1200 dpi give 144.
    AppendNumber(mediaBox, plan.width * 72.0 / dotsPerInch, 4);
    mediaBox += ' ';
    AppendNumber(mediaBox, plan.height * 72.0 / dotsPerInch, 4);
    mediaBox += ']';
    // The references inside these objects assume they get numbers 1 to 4 in this order, and Finish
    // is given 1, the catalog's number.
    const std::string objects[] = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox " + mediaBox +
            " /Resources << >> /Contents 4 0 R >>",
        "<< /Length " + std::to_string(stream.size()) + " /Filter /FlateDecode >>\nstream\n" +
            stream + "\nendstream",
    };
    std::string pdf;
    formats::PdfWriter writer([&pdf](std::string_view piece) { pdf += piece; });
    for (const std::string& object : objects) {
        writer.Object(writer.Reserve(), object);
    }
    writer.Finish(1);
    bytes.assign(pdf.begin(), pdf.end());
    return {};
}

} // namespace

formats::OutputError EncodeVectorPicture(const GraphicPlan& plan, formats::PictureFormat format,
                                         int dotsPerInch, std::vector<unsigned char>& bytes) {
    // A plan that could not be laid out yields its own error, before plan.face, which may be null,
    // is touched.
    if (plan.error) {
        return plan.error;
    }
    if (!formats::FormatRow(format).vector) {
        return formats::OutputError("A " + std::string(formats::FormatRow(format).commandWord) +
                                    " picture is made of pixels, not of outlines");
    }
    // Allocations in BuiltInOutline, DeflateForPdf and the string building throw std::bad_alloc,
    // which becomes an error here.
    try {
        Outlines outlines(plan.glyphs.size());
        // The bar width reduction, exact here: half of it off each edge of every bar.
        const double edgeCut =
            plan.reduction.pixels > 0 ? plan.reduction.pixels / 2 / plan.pixelsPerUnit : 0;
        for (std::size_t i = 0; i < plan.glyphs.size(); ++i) {
            outlines[i] = BuiltInOutline(plan.face->glyphs[plan.glyphs[i].glyph], edgeCut);
        }
        if (format == formats::PictureFormat::Svg) {
            const std::string svg = Svg(plan, dotsPerInch, outlines);
            bytes.assign(svg.begin(), svg.end());
            return {};
        }
        // Any vector format other than SVG is written as PDF.
        return Pdf(plan, dotsPerInch, outlines, bytes);
    } catch (const std::bad_alloc&) {
        return formats::OutputError("Not enough memory to write the picture");
    }
}

formats::OutputError WriteVectorPicture(const GraphicInputs& inputs, formats::PictureFormat format,
                                        const std::string& path, const files::WriteCall& write,
                                        files::Sync sync) {
    // The plan is laid out from the compiled-in outlines, so no font file is opened on this path.
    const GraphicPlan plan = PlanGraphic(inputs);
    std::vector<unsigned char> bytes;
    if (formats::OutputError error = EncodeVectorPicture(
            plan, format, formats::Resolution(inputs.resolution).dotsPerInch, bytes)) {
        return error;
    }
    return formats::WritePictureFile(bytes, path, write, sync);
}

} // namespace stripewell::drawing
