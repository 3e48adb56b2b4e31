// SPDX-License-Identifier: MIT
#include "fonts/FontFiles.h"

#include "encoding/FontFamily.h"

#include <ft2build.h>
#include <gtest/gtest.h>
#include <memory>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_FONT_FORMATS_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

namespace stripewell::fonts {
namespace {

// One family the tests expect to find, with the symbol kind that decides which characters it must
// draw and the bar height that decides how high its ink may reach.
struct Family {
    std::string_view name;
    SymbolType symbol;
    BarHeight height;
};

// The order matters: for each FontFamilyTable row it adds the human-readable UPC-A, plain UPC-A
// and UPC-E families, then EAN-13 and EAN-8 for each EAN row. The first test pairs this list with
// FontFiles() index by index, so both must list the families in the same order.
std::vector<Family> AllFamilies() {
    std::vector<Family> families;
    for (const FontFamilyRow& row : FontFamilyTable) {
        families.push_back({row.upcAHumanReadable, SymbolType::UpcA, row.height});
        families.push_back({row.upcAPlain, SymbolType::UpcA, row.height});
        families.push_back({row.upcE, SymbolType::UpcE, row.height});
    }
    for (const EanFontFamilyRow& row : EanFontFamilyTable) {
        families.push_back({row.ean13, SymbolType::Ean13, row.height});
        families.push_back({row.ean8, SymbolType::Ean8, row.height});
    }
    return families;
}

// The characters each kind of family draws.
std::string CharactersOf(SymbolType symbol) {
    std::string characters;
    // Appends every character from first to last, both ends included.
    const auto range = [&](char first, char last) {
        for (char c = first; c <= last; ++c) {
            characters += c;
        }
    };
    range('A', 'J');
    range('0', '9');
    // EAN-8 needs only A to J, the digits and "[|]", which is 23 characters.
    if (symbol == SymbolType::Ean8) {
        characters += "[|]";
        return characters;
    }
    characters += " /.";
    range('Q', 'Z');
    range('a', 'j');
    range('q', 'z');
    // UPC-A adds '!' to '*' and '|', EAN-13 adds the same range and "|]", and UPC-E adds only
    // "[]". For UPC-A that makes 20 + 3 + 30 + 10 + 1 = 64 characters.
    if (symbol == SymbolType::UpcA) {
        range('!', '*');
        characters += '|';
    } else if (symbol == SymbolType::Ean13) {
        range('!', '*');
        characters += "|]";
    } else {
        characters += "[]";
    }
    return characters;
}

// Each test gets its own FreeType library, and every face it opens comes from that library. open
// returns null rather than failing, so callers must assert on the result before using it.
class FreeTypeFonts : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FT_Init_FreeType(&m_library), 0); }
    void TearDown() override { FT_Done_FreeType(m_library); }

    FT_Face open(const std::filesystem::path& file) {
        FT_Face face = nullptr;
        return FT_New_Face(m_library, file.c_str(), 0, &face) == 0 ? face : nullptr;
    }

private:
    FT_Library m_library = nullptr;
};

TEST_F(FreeTypeFonts, AllTwentyFiveFamiliesAreBuiltUnderTheirNames) {
    const std::vector<std::filesystem::path> files = FontFiles();
    ASSERT_EQ(files.size(), 25u) << "fonts not found beside " << FontDirectory();
    const std::vector<Family> families = AllFamilies();
    for (std::size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].string());
        EXPECT_EQ(files[i], FontFilePath(families[i].name));
        FT_Face face = open(files[i]);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(std::string_view(face->family_name), families[i].name);
        EXPECT_STREQ(face->style_name, "Regular");
        EXPECT_STREQ(FT_Get_Font_Format(face), "TrueType");
        EXPECT_EQ(face->units_per_EM, 2048);
        for (const char c : CharactersOf(families[i].symbol)) {
            // A zero index means the font maps the character to the missing glyph.
            EXPECT_NE(FT_Get_Char_Index(face, static_cast<unsigned char>(c)), 0u)
                << "no glyph for '" << c << "'";
        }
        FT_Done_Face(face);
    }
}

// Screens, printers and the picture export size the text cell from these metrics, and Windows
// clips what lies outside the win values: every glyph's ink must be inside all of them.
TEST_F(FreeTypeFonts, VerticalMetricsAgreeAndHoldAllInk) {
    for (const Family& family : AllFamilies()) {
        SCOPED_TRACE(family.name);
        FT_Face face = open(FontFilePath(family.name));
        ASSERT_NE(face, nullptr);
        // Either table can be absent from a font, which yields null, so both are checked before
        // use.
        const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
        const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        ASSERT_TRUE(hhea != nullptr && os2 != nullptr);
        EXPECT_EQ(os2->fsType, 0) << "embedding must be allowed";
        EXPECT_EQ(os2->sTypoAscender, hhea->Ascender);
        EXPECT_EQ(os2->sTypoDescender, hhea->Descender);
        EXPECT_EQ(os2->usWinAscent, hhea->Ascender);
        // usWinDescent counts downward as a positive number, while hhea's Descender is negative.
        EXPECT_EQ(-static_cast<int>(os2->usWinDescent), hhea->Descender);
        EXPECT_EQ(hhea->Line_Gap, 0);
        EXPECT_EQ(os2->sTypoLineGap, 0);

        const int ascent = hhea->Ascender;
        const int descent = -hhea->Descender;
        // Height A pictures lose the top quarter of the cell.
        const int inkCeiling =
            family.height == BarHeight::A ? ascent - (ascent + descent) / 4 : ascent;
        FT_Pos highest = 0;
        for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
            // FT_LOAD_NO_SCALE keeps the outline in font units, the same units as the hhea and
            // OS/2 values it is compared with.
            ASSERT_EQ(FT_Load_Glyph(face, static_cast<FT_UInt>(glyph), FT_LOAD_NO_SCALE), 0);
            FT_BBox box{};
            FT_Outline_Get_BBox(&face->glyph->outline, &box);
            // A glyph without points, such as the space, has no ink to bound.
            if (face->glyph->outline.n_points == 0) {
                continue;
            }
            EXPECT_LE(box.yMax, inkCeiling) << "glyph " << glyph;
            EXPECT_GE(box.yMin, -descent) << "glyph " << glyph;
            EXPECT_GE(box.xMin, 0) << "glyph " << glyph;
            EXPECT_LE(box.xMax, face->glyph->metrics.horiAdvance) << "glyph " << glyph;
            highest = std::max(highest, box.yMax);
        }
        // The tallest ink found across all glyphs must reach above half the ceiling.
        EXPECT_GT(highest, inkCeiling / 2) << "the cell is far taller than the ink";
        FT_Done_Face(face);
    }
}

} // namespace
} // namespace stripewell::fonts
