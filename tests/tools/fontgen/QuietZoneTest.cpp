// SPDX-License-Identifier: MIT
#include "encoding/Ean.h"
#include "encoding/FontFamily.h"
#include "encoding/Supplement.h"
#include "encoding/UpcA.h"
#include "encoding/UpcE.h"
#include "fonts/FontFiles.h"

#include <algorithm>
#include <cstdlib>
#include <ft2build.h>
#include <gtest/gtest.h>
#include <iostream>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

namespace stripewell::fontgen {
namespace {

// A bar of a data string as the font lays it out, in font units from the pen's start.
struct Bar {
    long left;
    long right;
    bool addOn; // drawn by a character of the add-on piece
};

class FontFace {
public:
    explicit FontFace(std::string_view family) {
        if (FT_Init_FreeType(&m_library) == 0) {
            FT_New_Face(m_library, fonts::FontFilePath(family).c_str(), 0, &m_face);
        }
    }
    ~FontFace() {
        if (m_face != nullptr) {
            FT_Done_Face(m_face);
        }
        FT_Done_FreeType(m_library);
    }
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    bool open() const { return m_face != nullptr; }

    FT_GlyphSlot load(char c) const {
        const FT_UInt glyph = FT_Get_Char_Index(m_face, static_cast<unsigned char>(c));
        if (glyph == 0 || FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE) != 0) {
            return nullptr;
        }
        return m_face->glyph;
    }

private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// A bar is a rectangle of four on-curve points; the digits are curves.
bool IsBar(const FT_Outline& outline, int first, int last, FT_BBox& box) {
    if (last - first != 3) {
        return false;
    }
    box = {outline.points[first].x, outline.points[first].y, outline.points[first].x,
           outline.points[first].y};
    for (int i = first; i <= last; ++i) {
        if (FT_CURVE_TAG(outline.tags[i]) != FT_CURVE_TAG_ON) {
            return false;
        }
        const FT_Vector p = outline.points[i];
        if ((p.x != box.xMin && p.x != box.xMax && box.xMin != box.xMax) ||
            (p.y != box.yMin && p.y != box.yMax && box.yMin != box.yMax)) {
            return false;
        }
        box.xMin = std::min(box.xMin, p.x);
        box.xMax = std::max(box.xMax, p.x);
        box.yMin = std::min(box.yMin, p.y);
        box.yMax = std::max(box.yMax, p.y);
    }
    return true;
}

struct Layout {
    std::vector<Bar> bars; // left to right, touching bars joined
    long advance = 0;      // of the whole data string
};

// The bars that a line across the add-on's bars meets: it runs below the add-on's digits and
// above the main symbol's, so it meets every bar and no digit. A family without add-ons (EAN-8)
// takes the line across its centre guard.
Layout LayOut(const FontFace& face, const std::string& data, std::size_t addOnStart) {
    Layout layout;
    FT_GlyphSlot start = face.load('/');
    if (start == nullptr) {
        start = face.load('|');
    }
    if (start == nullptr) {
        return layout;
    }
    FT_BBox startBox{};
    FT_Outline_Get_CBox(&start->outline, &startBox);
    const FT_Pos line = (startBox.yMin + startBox.yMax) / 2;

    std::vector<Bar> bars;
    for (std::size_t i = 0; i < data.size(); ++i) {
        const FT_GlyphSlot slot = face.load(data[i]);
        if (slot == nullptr) {
            return {};
        }
        const FT_Outline& outline = slot->outline;
        int first = 0;
        for (int c = 0; c < outline.n_contours; ++c) {
            FT_BBox box{};
            if (IsBar(outline, first, outline.contours[c], box) && box.yMin <= line &&
                box.yMax >= line) {
                bars.push_back(
                    {layout.advance + box.xMin, layout.advance + box.xMax, i >= addOnStart});
            }
            first = outline.contours[c] + 1;
        }
        layout.advance += slot->advance.x;
    }
    std::sort(bars.begin(), bars.end(), [](const Bar& a, const Bar& b) { return a.left < b.left; });
    for (const Bar& bar : bars) {
        if (!layout.bars.empty() && bar.left <= layout.bars.back().right) {
            layout.bars.back().right = std::max(layout.bars.back().right, bar.right);
        } else {
            layout.bars.push_back(bar);
        }
    }
    return layout;
}

enum class Column { UpcAHumanReadable, UpcAPlain, UpcE };

std::string_view FamilyOf(const FontFamilyRow& row, Column column) {
    switch (column) {
    case Column::UpcAHumanReadable:
        return row.upcAHumanReadable;
    case Column::UpcAPlain:
        return row.upcAPlain;
    case Column::UpcE:
        break;
    }
    return row.upcE;
}

std::string SymbolPiece(Column column, const std::string& number, SupplementKind supplement) {
    if (column != Column::UpcE) {
        return EncodeUpcA(number).piece();
    }
    return number.size() == 7 ? EncodeUpcEShort(number, supplement).piece()
                              : EncodeUpcEFromUpcA(number, supplement).piece();
}

// Quiet zones and the add-on gap in modules, measured from the glyph outlines and advances of
// every family. GS1 asks for 9 modules of white before the symbol and 9 (UPC-A) or 7 (UPC-E)
// after it, and puts the add-on 7 to 12 modules after the symbol; ZXing joins the add-on to the
// symbol only within about 10 modules, and the UPC-A add-on gap must not fall below 9.
TEST(QuietZones, BeforeAfterAndAddOnGapInEveryFamily) {
    const struct {
        Column column;
        std::string number;
        std::string supplement; // empty, 2 or 5 digits
        int mainBars;
        double minAfter; // white after the symbol when no add-on follows
        double minGap;
        double maxGap;
    } cases[] = {
        {Column::UpcAHumanReadable, "71234567890", "", 30, 9, 0, 0},
        {Column::UpcAHumanReadable, "03600029145", "12", 30, 9, 9, 10},
        {Column::UpcAHumanReadable, "71234567890", "54495", 30, 9, 9, 10},
        {Column::UpcAPlain, "00000000000", "", 30, 9, 0, 0},
        {Column::UpcAPlain, "99999999999", "99", 30, 9, 9, 10},
        {Column::UpcAPlain, "71234567890", "00000", 30, 9, 9, 10},
        {Column::UpcE, "4252614", "", 17, 7, 0, 0},
        {Column::UpcE, "4252614", "05", 17, 7, 7, 10},
        {Column::UpcE, "4252614", "12345", 17, 7, 7, 10},
        {Column::UpcE, "01200000345", "", 17, 7, 0, 0},
        {Column::UpcE, "04210000526", "34", 17, 7, 7, 10},
        {Column::UpcE, "01234500007", "98765", 17, 7, 7, 10},
    };
    constexpr double MinBefore = 9;

    for (const FontFamilyRow& row : FontFamilyTable) {
        for (const auto& c : cases) {
            const std::string_view family = FamilyOf(row, c.column);
            const SupplementKind supplement = c.supplement.empty() ? SupplementKind::None
                                              : c.supplement.size() == 2
                                                  ? SupplementKind::TwoDigit
                                                  : SupplementKind::FiveDigit;
            std::string data = SymbolPiece(c.column, c.number, supplement);
            const std::size_t addOnStart = data.size();
            if (supplement == SupplementKind::TwoDigit) {
                data += EncodeSupplement2(c.supplement);
            } else if (supplement == SupplementKind::FiveDigit) {
                data += EncodeSupplement5(c.supplement);
            }
            SCOPED_TRACE(std::string(family) + " \"" + data + "\"");

            const FontFace face(family);
            ASSERT_TRUE(face.open());
            const Layout layout = LayOut(face, data, addOnStart);
            const auto mainEnd = std::find_if(layout.bars.begin(), layout.bars.end(),
                                              [](const Bar& bar) { return bar.addOn; });
            const int addOnBars = supplement == SupplementKind::None       ? 0
                                  : supplement == SupplementKind::TwoDigit ? 7
                                                                           : 16;
            ASSERT_EQ(mainEnd - layout.bars.begin(), c.mainBars) << "bars of the symbol";
            ASSERT_EQ(layout.bars.end() - mainEnd, addOnBars) << "bars of the add-on";

            // The guards' bars are one module wide, and no bar is narrower.
            long module = layout.bars.front().right - layout.bars.front().left;
            for (const Bar& bar : layout.bars) {
                module = std::min(module, bar.right - bar.left);
            }
            ASSERT_GT(module, 0);
            const auto modules = [&](long units) { return static_cast<double>(units) / module; };

            const Bar& lastOfSymbol = *(mainEnd - 1);
            EXPECT_GE(modules(layout.bars.front().left), MinBefore) << "quiet zone before";
            if (supplement == SupplementKind::None) {
                EXPECT_GE(modules(layout.advance - lastOfSymbol.right), c.minAfter)
                    << "quiet zone after";
            } else {
                const double gap = modules(mainEnd->left - lastOfSymbol.right);
                EXPECT_GE(gap, c.minGap) << "add-on gap";
                EXPECT_LE(gap, c.maxGap) << "add-on gap";
            }
        }
    }
}

// GS1 asks for 11 modules of white before an EAN-13 and 7 after it, 7 on each side of an EAN-8;
// the add-on gap is UPC-A's 9 modules.
TEST(QuietZones, EanGuardsCarryGs1sZonesInEveryFamily) {
    const struct {
        EanSymbol symbol;
        std::string number;
        SupplementKind supplement;
        std::string addOn;
        int mainBars;
        double minBefore;
    } cases[] = {
        {EanSymbol::Ean13, "4006381333931", SupplementKind::None, "", 30, 11},
        {EanSymbol::Ean13, "0000000000000", SupplementKind::None, "", 30, 11},
        {EanSymbol::Ean13, "9999999999994", SupplementKind::TwoDigit, "99", 30, 11},
        {EanSymbol::Ean13, "9783161484100", SupplementKind::FiveDigit, "54495", 30, 11},
        {EanSymbol::Ean8, "96385074", SupplementKind::None, "", 22, 7},
        {EanSymbol::Ean8, "00000000", SupplementKind::None, "", 22, 7},
    };
    constexpr double MinAfter = 7;
    for (const EanFontFamilyRow& row : EanFontFamilyTable) {
        for (const auto& c : cases) {
            const std::string_view family = c.symbol == EanSymbol::Ean13 ? row.ean13 : row.ean8;
            const AddOn addOn{c.supplement, c.addOn};
            const EanResult made = c.symbol == EanSymbol::Ean13 ? EncodeEan13(c.number, addOn)
                                                                : EncodeEan8(c.number, addOn);
            ASSERT_TRUE(made) << c.number;
            const std::string& data = made.code.data;
            const std::size_t addOnStart = data.find(' ');
            SCOPED_TRACE(std::string(family) + " \"" + data + "\"");

            const FontFace face(family);
            ASSERT_TRUE(face.open());
            const Layout layout = LayOut(face, data, addOnStart);
            const auto mainEnd = std::find_if(layout.bars.begin(), layout.bars.end(),
                                              [](const Bar& bar) { return bar.addOn; });
            ASSERT_EQ(mainEnd - layout.bars.begin(), c.mainBars) << "bars of the symbol";
            ASSERT_EQ(layout.bars.end() - mainEnd, c.addOn.empty()       ? 0
                                                   : c.addOn.size() == 2 ? 7
                                                                         : 16)
                << "bars of the add-on";

            long module = layout.bars.front().right - layout.bars.front().left;
            for (const Bar& bar : layout.bars) {
                module = std::min(module, bar.right - bar.left);
            }
            ASSERT_GT(module, 0);
            const auto modules = [&](long units) { return static_cast<double>(units) / module; };
            const Bar& lastOfSymbol = *(mainEnd - 1);
            EXPECT_GE(modules(layout.bars.front().left), c.minBefore) << "quiet zone before";
            if (c.addOn.empty()) {
                EXPECT_GE(modules(layout.advance - lastOfSymbol.right), MinAfter)
                    << "quiet zone after";
            } else {
                EXPECT_DOUBLE_EQ(modules(mainEnd->left - lastOfSymbol.right), 9) << "add-on gap";
            }
        }
    }
}

// The contours of a glyph that are not bars, its printed digits: their points, moved so that
// their box starts at the origin, and that box in the glyph.
struct Print {
    std::vector<std::pair<long, long>> points;
    FT_BBox box{};
};

Print PrintOf(const FontFace& face, char c) {
    Print print;
    const FT_GlyphSlot slot = face.load(c);
    if (slot == nullptr) {
        return print;
    }
    const FT_Outline& outline = slot->outline;
    bool any = false;
    int first = 0;
    for (int contour = 0; contour < outline.n_contours; ++contour) {
        FT_BBox bar{};
        if (!IsBar(outline, first, outline.contours[contour], bar)) {
            for (int i = first; i <= outline.contours[contour]; ++i) {
                const FT_Vector p = outline.points[i];
                print.box =
                    any ? FT_BBox{std::min(print.box.xMin, p.x), std::min(print.box.yMin, p.y),
                                  std::max(print.box.xMax, p.x), std::max(print.box.yMax, p.y)}
                        : FT_BBox{p.x, p.y, p.x, p.y};
                any = true;
                print.points.emplace_back(p.x, p.y);
            }
        }
        first = outline.contours[contour] + 1;
    }
    for (auto& [x, y] : print.points) {
        x -= print.box.xMin;
        y -= print.box.yMin;
    }
    return print;
}

// The same outline to within a font unit: a digit placed at a fraction of a unit has its points
// rounded the other way.
::testing::AssertionResult SameOutline(const Print& a, const Print& b) {
    if (a.points.size() != b.points.size()) {
        return ::testing::AssertionFailure()
               << a.points.size() << " points against " << b.points.size();
    }
    for (std::size_t i = 0; i < a.points.size(); ++i) {
        if (std::abs(a.points[i].first - b.points[i].first) > 1 ||
            std::abs(a.points[i].second - b.points[i].second) > 1) {
            return ::testing::AssertionFailure() << "point " << i << " differs";
        }
    }
    return ::testing::AssertionSuccess();
}

// Every digit character of an EAN family prints its digit where UPC-A's right-hand digit of the
// same value prints it, under the bars; an EAN-13's first digit, on the same line, stands before
// the left guard, inside its quiet zone.
TEST(QuietZones, EanDigitsPrintTheirValueAndTheFirstStandsBeforeTheGuard) {
    for (std::size_t h = 0; h < EanFontFamilyTable.size(); ++h) {
        const FontFace upcA(FontFamilyTable[h].upcAHumanReadable);
        const FontFace ean13(EanFontFamilyTable[h].ean13);
        const FontFace ean8(EanFontFamilyTable[h].ean8);
        ASSERT_TRUE(upcA.open() && ean13.open() && ean8.open());
        for (int d = 0; d < 10; ++d) {
            SCOPED_TRACE(std::string(EanFontFamilyTable[h].ean13) + " digit " + std::to_string(d));
            const Print digit = PrintOf(upcA, static_cast<char>('0' + d));
            ASSERT_FALSE(digit.points.empty());
            const struct {
                const FontFace& face;
                char c;
            } printed[] = {
                {ean13, static_cast<char>('A' + d)}, {ean13, static_cast<char>('Q' + d)},
                {ean13, static_cast<char>('0' + d)}, {ean8, static_cast<char>('A' + d)},
                {ean8, static_cast<char>('0' + d)},
            };
            for (const auto& p : printed) {
                const Print print = PrintOf(p.face, p.c);
                EXPECT_EQ(print.points, digit.points) << "character " << p.c;
                EXPECT_EQ(print.box.xMin, digit.box.xMin) << "character " << p.c;
                EXPECT_EQ(print.box.yMin, digit.box.yMin) << "character " << p.c;
            }

            const char opening = static_cast<char>('!' + d);
            const Print first = PrintOf(ean13, opening);
            EXPECT_TRUE(SameOutline(first, digit)) << "the first digit";
            const Layout guard = LayOut(ean13, std::string(1, opening), 1);
            ASSERT_EQ(guard.bars.size(), 2u) << "the left guard";
            EXPECT_GE(first.box.xMin, 0) << "the first digit stays in its glyph";
            EXPECT_LT(first.box.xMax, guard.bars.front().left)
                << "the first digit stands before the guard";
            EXPECT_EQ(first.box.yMin, digit.box.yMin) << "on the line of the other digits";
        }
    }
}

// The bars of a digit in modules: their height over the width of the narrowest.
double BarHeightInModules(const FontFace& face, char c) {
    const FT_GlyphSlot slot = face.load(c);
    if (slot == nullptr) {
        return 0;
    }
    const FT_Outline& outline = slot->outline;
    long narrowest = 0;
    long height = 0;
    int first = 0;
    for (int contour = 0; contour < outline.n_contours; ++contour) {
        FT_BBox bar{};
        if (IsBar(outline, first, outline.contours[contour], bar)) {
            const long width = bar.xMax - bar.xMin;
            narrowest = narrowest == 0 ? width : std::min(narrowest, width);
            height = std::max(height, bar.yMax - bar.yMin);
        }
        first = outline.contours[contour] + 1;
    }
    return narrowest == 0 ? 0 : static_cast<double>(height) / narrowest;
}

// At the standard height GS1's bars at a 0.33 mm module: 22.85 mm for an EAN-13 (a UPC-A's
// too), 18.23 mm for an EAN-8; the other heights in the same proportion.
TEST(BarHeights, EanBarsStandAsTallAsGs1AsksAtTheStandardHeight) {
    constexpr double Ean13Modules = 22.85 / 0.33;
    constexpr double Ean8Modules = 18.23 / 0.33;
    for (std::size_t h = 0; h < EanFontFamilyTable.size(); ++h) {
        SCOPED_TRACE(EanFontFamilyTable[h].ean13);
        const FontFace upcA(FontFamilyTable[h].upcAHumanReadable);
        const FontFace ean13(EanFontFamilyTable[h].ean13);
        const FontFace ean8(EanFontFamilyTable[h].ean8);
        const double upcABars = BarHeightInModules(upcA, 'A');
        const double ean13Bars = BarHeightInModules(ean13, 'A');
        const double ean8Bars = BarHeightInModules(ean8, 'A');
        ASSERT_GT(upcABars, 0);
        EXPECT_EQ(ean13Bars, upcABars);
        EXPECT_NEAR(ean8Bars / ean13Bars, Ean8Modules / Ean13Modules, 0.01);
        if (EanFontFamilyTable[h].height == BarHeight::D) {
            EXPECT_NEAR(ean13Bars, Ean13Modules, 0.5);
            EXPECT_NEAR(ean8Bars, Ean8Modules, 0.5);
        }
    }
}

} // namespace
} // namespace stripewell::fontgen
