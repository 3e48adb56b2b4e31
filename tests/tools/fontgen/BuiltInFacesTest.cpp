// SPDX-License-Identifier: MIT
// The outlines compiled into the program against the font files the same build wrote, read by
// FreeType: glyph for glyph, point for point, so that a vector picture drawn from the one and a
// picture of pixels rendered from the other can never drift apart.

#include "drawing/BuiltInFaces.h"

#include "drawing/GlyphOutline.h"
#include "fontgen/FamilyDesign.h"
#include "fontgen/TrueTypeWriter.h"
#include "fonts/FontFiles.h"

#include <ft2build.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace stripewell::drawing {
namespace {

class FontFile {
public:
    explicit FontFile(std::string_view family) {
        if (FT_Init_FreeType(&m_library) == 0) {
            FT_New_Face(m_library, fonts::FontFilePath(family).c_str(), 0, &m_face);
        }
    }
    ~FontFile() {
        if (m_face != nullptr) {
            FT_Done_Face(m_face);
        }
        FT_Done_FreeType(m_library);
    }
    FontFile(const FontFile&) = delete;
    FontFile& operator=(const FontFile&) = delete;

    FT_Face face() const { return m_face; }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

std::string Described(const GlyphOutline& outline) {
    std::string text = "box " + std::to_string(outline.xMin) + ' ' + std::to_string(outline.yMin) +
                       ' ' + std::to_string(outline.xMax) + ' ' + std::to_string(outline.yMax) +
                       '\n';
    for (const OutlineSegment& s : outline.segments) {
        text += "MLQC"[s.kind];
        for (int p = 0; p < s.count(); ++p) {
            text += ' ';
            AppendNumber(text, s.points[p].x, 6);
            text += ',';
            AppendNumber(text, s.points[p].y, 6);
        }
        text += '\n';
    }
    return text;
}

TEST(BuiltInFaces, AreTheFamiliesTheGeneratorMakes) {
    std::vector<std::string> made;
    for (const fontgen::FamilyPlan& plan : fontgen::FamilyPlans()) {
        made.emplace_back(plan.name);
    }
    std::vector<std::string> compiled;
    for (const BuiltInFace& face : BuiltInFaces()) {
        compiled.emplace_back(face.family);
        EXPECT_EQ(FindBuiltInFace(face.family), &face);
    }
    EXPECT_EQ(compiled, made);
    EXPECT_EQ(FindBuiltInFace("UPCA d"), nullptr);
    EXPECT_EQ(fonts::FontFiles().size(), made.size());
}

// Every glyph of every family: its character, advance, contours with their on-curve flags, and
// the outline and box the vector pictures are made of, with and without narrowed bars.
TEST(BuiltInFaces, HoldEveryGlyphOfTheFontFiles) {
    for (const BuiltInFace& face : BuiltInFaces()) {
        SCOPED_TRACE(std::string(face.family));
        const FontFile file(face.family);
        const FT_Face ft = file.face();
        ASSERT_NE(ft, nullptr);
        EXPECT_EQ(face.unitsPerEm, ft->units_per_EM);
        EXPECT_EQ(face.ascent, ft->ascender);
        EXPECT_EQ(-face.descent, ft->descender);
        ASSERT_EQ(face.glyphs.size(), static_cast<std::size_t>(ft->num_glyphs));
        for (unsigned code = 0; code < 0x110; ++code) {
            EXPECT_EQ(GlyphIndex(face, code), FT_Get_Char_Index(ft, code)) << "character " << code;
        }
        for (unsigned g = 0; g < face.glyphs.size(); ++g) {
            SCOPED_TRACE("glyph " + std::to_string(g));
            const BuiltInGlyph& glyph = face.glyphs[g];
            if (g > 0) {
                EXPECT_EQ(FT_Get_Char_Index(ft, glyph.code), g);
            }
            FT_Fixed advance = 0;
            ASSERT_EQ(FT_Get_Advance(ft, g, FT_LOAD_NO_SCALE, &advance), 0);
            EXPECT_EQ(glyph.advance, advance);

            ASSERT_EQ(FT_Load_Glyph(ft, g, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0);
            const FT_Outline& outline = ft->glyph->outline;
            ASSERT_EQ(glyph.contourEnds.size(), static_cast<std::size_t>(outline.n_contours));
            for (int c = 0; c < outline.n_contours; ++c) {
                EXPECT_EQ(glyph.contourEnds[static_cast<std::size_t>(c)], outline.contours[c]);
            }
            ASSERT_EQ(glyph.points.size(), static_cast<std::size_t>(outline.n_points));
            for (int p = 0; p < outline.n_points; ++p) {
                const BuiltInPoint& point = glyph.points[static_cast<std::size_t>(p)];
                EXPECT_EQ(point.x, outline.points[p].x) << "point " << p;
                EXPECT_EQ(point.y, outline.points[p].y) << "point " << p;
                EXPECT_EQ(point.onCurve, FT_CURVE_TAG(outline.tags[p]) == FT_CURVE_TAG_ON)
                    << "point " << p;
            }

            for (const double cut : {0.0, 7.25, 19.5}) {
                GlyphOutline read;
                ASSERT_FALSE(LoadGlyphOutline(ft, g, read, cut));
                EXPECT_EQ(Described(BuiltInOutline(glyph, cut)), Described(read)) << "cut " << cut;
            }
        }
    }
}

// Contours our families do not draw today, but a family added to the generator may: a contour
// that starts at a control point, two control points in a row whose implied point falls between
// font units (FreeType truncates toward zero), controls outside the box of the on-curve points,
// and a bar beside curves. Each glyph is written into a font by the generator's own writer, read
// back by FreeType and compared with the outline walked from its points.
TEST(BuiltInFaces, WalkContoursAsFreeTypeDoes) {
    using fontgen::GlyphPoint;
    struct Case {
        const char* what;
        std::vector<fontgen::Contour> contours;
    };
    const std::vector<Case> cases = {
        {"starts at a control point, ends on the curve",
         {{{300, 0, false}, {600, 0, true}, {600, 500, true}, {0, 500, true}, {0, 0, true}}}},
        {"starts and ends at control points, their middle between units",
         {{{-301, -3, false}, {500, -200, true}, {700, 400, true}, {-40, 600, false}}}},
        {"two controls in a row below the baseline, odd sums",
         {{{0, -100, true},
           {101, -401, false},
           {302, -398, false},
           {503, -77, false},
           {600, 300, true},
           {0, 300, true}}}},
        {"controls outside the box in x and y",
         {{{100, 100, true},
           {-257, 333, false},
           {100, 600, true},
           {455, 1003, false},
           {800, 600, true},
           {1111, 351, false},
           {800, 100, true},
           {450, -299, false}}}},
        {"a bar beside a curve",
         {{{40, 0, true}, {40, 1000, true}, {120, 1000, true}, {120, 0, true}},
          {{200, 0, true}, {333, 505, false}, {200, 1000, true}, {500, 500, true}}}},
    };
    fontgen::FontDesign design;
    design.familyName = "Contour Cases";
    design.ascent = 1200;
    design.descent = 500;
    design.glyphs.push_back({0, 600, {}});
    for (std::size_t i = 0; i < cases.size(); ++i) {
        design.glyphs.push_back({static_cast<char32_t>('A' + i), 1200, cases[i].contours});
    }
    const std::vector<std::uint8_t> bytes = fontgen::WriteTrueType(design);
    FT_Library library = nullptr;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face = nullptr;
    ASSERT_EQ(
        FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face), 0);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        std::vector<int> ends;
        std::vector<BuiltInPoint> points;
        for (const fontgen::Contour& contour : cases[i].contours) {
            for (const GlyphPoint& p : contour) {
                points.push_back({p.x, p.y, p.onCurve});
            }
            ends.push_back(static_cast<int>(points.size()) - 1);
        }
        const BuiltInGlyph glyph{static_cast<char32_t>('A' + i), 1200, ends, points};
        for (const double cut : {0.0, 10.0}) {
            GlyphOutline read;
            ASSERT_FALSE(LoadGlyphOutline(face, static_cast<unsigned>(i + 1), read, cut));
            EXPECT_EQ(Described(BuiltInOutline(glyph, cut)), Described(read)) << "cut " << cut;
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// The text cell the layout takes from the compiled-in metrics is the one FreeType sets the font
// file at, over every size a picture can be drawn at and both resolutions a size is asked in.
TEST(BuiltInFaces, GiveTheCellFreeTypeGivesAtEverySize) {
    for (const BuiltInFace& face : BuiltInFaces()) {
        SCOPED_TRACE(std::string(face.family));
        const FontFile file(face.family);
        ASSERT_NE(file.face(), nullptr);
        for (const int pixelsPerInch : {72, 96}) {
            for (int points = 1; points <= 3000; ++points) {
                ASSERT_EQ(
                    FT_Set_Char_Size(file.face(), 0, points * 64, pixelsPerInch, pixelsPerInch), 0);
                const FT_Size_Metrics& metrics = file.face()->size->metrics;
                const CellPixels cell = CellAt(face, points, pixelsPerInch);
                ASSERT_EQ(cell.ascent, (metrics.ascender + 63) / 64)
                    << points << " points at " << pixelsPerInch << " ppi";
                ASSERT_EQ(cell.descent, (-metrics.descender + 63) / 64)
                    << points << " points at " << pixelsPerInch << " ppi";
            }
        }
    }
}

} // namespace
} // namespace stripewell::drawing
