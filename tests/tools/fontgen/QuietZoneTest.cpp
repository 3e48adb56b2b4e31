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
// above the main symbol's, so it meets every bar and no digit.
Layout LayOut(const FontFace& face, const std::string& data, std::size_t addOnStart) {
    Layout layout;
    const FT_GlyphSlot start = face.load('/');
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

} // namespace
} // namespace stripewell::fontgen
