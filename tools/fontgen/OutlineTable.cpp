// SPDX-License-Identifier: MIT
#include "fontgen/OutlineTable.h"

#include "fonts/BarModule.h"

namespace stripewell::fontgen {

// The text is built in two strings: `out` takes each glyph's arrays and then each face's glyph
// array, while `faces` gathers one row per design and is appended last, after every array it names
// has been defined.
std::string OutlineTableSource(const std::vector<FontDesign>& designs) {
    std::string out =
        "// Made by stripewell-fontgen from the designs it writes the font files from.\n"
        "#include \"drawing/BuiltInFaces.h\"\n\n"
        "namespace stripewell::drawing {\n\nnamespace {\n\n";
    std::string faces;
    for (std::size_t f = 0; f < designs.size(); ++f) {
        const FontDesign& design = designs[f];
        // Names come from indexes (face F0, F1, ... and glyph arrays F<f>_<g>), so they stay
        // unique within the generated file whatever the family names are.
        const std::string face = "F" + std::to_string(f);
        std::string glyphs = "constexpr BuiltInGlyph " + face + "[] = {\n";
        for (std::size_t g = 0; g < design.glyphs.size(); ++g) {
            const Glyph& glyph = design.glyphs[g];
            const std::string name = face + "_" + std::to_string(g);
            std::string ends;
            std::string points;
            int count = 0;
            for (const Contour& contour : glyph.contours) {
                for (const GlyphPoint& p : contour) {
                    points += "{" + std::to_string(p.x) + "," + std::to_string(p.y) + "," +
                              (p.onCurve ? "true" : "false") + "},";
                    ++count;
                }
                // `count` runs on across contours, so each entry is the index of the contour's
                // last point in the glyph's whole point list; contours of 4 and 4 points give
                // "3,7,".
                ends += std::to_string(count - 1) + ",";
            }
            glyphs += "    {" + std::to_string(static_cast<unsigned long>(glyph.code)) + ", " +
                      std::to_string(glyph.advance) + ", ";
            // A glyph without contours, such as a zero-width space, gets empty braces and no
            // arrays of its own.
            if (glyph.contours.empty()) {
                glyphs += "{}, {}},\n";
                continue;
            }
            out += "constexpr int " + name + "E[] = {" + ends + "};\n";
            out += "constexpr BuiltInPoint " + name + "P[] = {" + points + "};\n";
            glyphs += name + "E, " + name + "P},\n";
        }
        out += glyphs + "};\n\n";
        faces += "    {\"" + design.familyName + "\", " + std::to_string(fonts::UnitsPerEm) + ", " +
                 std::to_string(design.ascent) + ", " + std::to_string(design.descent) + ", " +
                 face + "},\n";
    }
    out += "constexpr BuiltInFace Faces[] = {\n" + faces + "};\n\n} // namespace\n\n";
    out += "std::span<const BuiltInFace> BuiltInFaces() {\n    return Faces;\n}\n\n"
           "} // namespace stripewell::drawing\n";
    return out;
}

} // namespace stripewell::fontgen
