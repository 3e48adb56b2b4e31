// SPDX-License-Identifier: MIT
#include "drawing/DrawGraphic.h"
#include "encoding/FontFamily.h"
#include "fonts/FontFiles.h"
#include "tests/support/Drawing.h"

#include <algorithm>
#include <ft2build.h>
#include <gtest/gtest.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

namespace stripewell {
namespace {

// The module patterns of the symbols, written out from the UPC and add-on tables so that the
// picture is held against the standard rather than against our fonts' own tables.
std::string Code(int digit, char set) {
    // Odd holds the left-hand (L) pattern of each digit. The R pattern is its complement and G is
    // R reversed: digit 0 is L 0001101, R 1110010, G 0100111.
    static constexpr const char* Odd[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                          "0110001", "0101111", "0111011", "0110111", "0001011"};
    std::string code = Odd[digit];
    if (set != 'L') {
        std::transform(code.begin(), code.end(), code.begin(),
                       [](char c) { return c == '1' ? '0' : '1'; }); // R
    }
    // G is reached only after the complement above, so reversing here turns R into G; an L code
    // skips both steps.
    if (set == 'G') {
        std::reverse(code.begin(), code.end());
    }
    return code;
}

// Needs twelve digits, check digit included. The result is the start guard, six L codes, the
// centre guard 01010 placed before digit 6, six R codes and the end guard: 3 + 42 + 5 + 42 + 3 =
// 95 modules.
std::string UpcAModules(const std::string& digits) {
    std::string modules = "101";
    for (int i = 0; i < 12; ++i) {
        modules += (i == 6 ? "01010" : "") + Code(digits[i] - '0', i < 6 ? 'L' : 'R');
    }
    return modules + "101";
}

// Takes eight digits. digits[0] is never read, digits[1..6] are encoded, and the check digit
// digits[7] picks the parity row. That gives 3 + 42 + 6 = 51 modules, the end guard being 010101.
std::string UpcEModules(const std::string& digits) { // number system 0
    static constexpr const char* Parity[] = {"GGGLLL", "GGLGLL", "GGLLGL", "GGLLLG", "GLGGLL",
                                             "GLLGGL", "GLLLGG", "GLGLGL", "GLGLLG", "GLLGLG"};
    std::string modules = "101";
    for (int i = 0; i < 6; ++i) {
        modules += Code(digits[i + 1] - '0', Parity[digits[7] - '0'][i]);
    }
    return modules + "010101";
}

std::string AddOnModules(const std::string& digits) {
    static constexpr const char* Parity5[] = {"GGLLL", "GLGLL", "GLLGL", "GLLLG", "LGGLL",
                                              "LLGGL", "LLLGG", "LGLGL", "LGLLG", "LLGLG"};
    static constexpr const char* Parity2[] = {"LL", "LG", "GL", "GG"};
    std::string parity;
    if (digits.size() == 2) {
        // A two-digit add-on picks parity by its value mod 4: "12" gives 0, so LL, and "05" gives
        // 1, so LG.
        parity = Parity2[std::stoi(digits) % 4];
    } else {
        // The digits are characters, so the subtracted multiples of '0' turn them into values. For
        // "54495": 3 × (5 + 4 + 5) + 9 × (4 + 9) = 159, and 159 % 10 = 9 selects LLGLG.
        const int t = 3 * (digits[0] + digits[2] + digits[4] - 3 * '0') +
                      9 * (digits[1] + digits[3] - 2 * '0');
        parity = Parity5[t % 10];
    }
    // Start guard 1011, then a 01 separator before every digit after the first. A two-digit add-on
    // is 20 modules and a five-digit one 47.
    std::string modules = "1011";
    for (std::size_t i = 0; i < digits.size(); ++i) {
        modules += (i > 0 ? "01" : "") + Code(digits[i] - '0', parity[i]);
    }
    return modules;
}

// A maximal stretch of one colour along a row, its length in pixels.
struct BarRun {
    bool black;
    int length;
};

// Merges equal neighbouring modules, each moduleWidth pixels wide: "1011" at 20 gives black 20,
// white 20, black 40.
std::vector<BarRun> Runs(const std::string& modules, int moduleWidth) {
    std::vector<BarRun> runs;
    for (const char m : modules) {
        const bool black = m == '1';
        if (runs.empty() || runs.back().black != black) {
            runs.push_back({black, 0});
        }
        runs.back().length += moduleWidth;
    }
    return runs;
}

// One pixel per column, so the white margins at both ends of the row become runs of their own.
std::vector<BarRun> Runs(const formats::Bitmap& picture, int y) {
    std::vector<BarRun> runs;
    for (int x = 0; x < picture.width; ++x) {
        const bool black = picture.isBlack(x, y);
        if (runs.empty() || runs.back().black != black) {
            runs.push_back({black, 0});
        }
        ++runs.back().length;
    }
    return runs;
}

// The advance of the leading space in whole pixels: the export leaves it out, but in a document
// it is part of the quiet zone in front of the symbol.
// The first and the last row that hold ink; (height, -1) when none does.
std::pair<int, int> InkRows(const formats::Bitmap& picture) {
    int top = picture.height;
    int bottom = -1;
    // Each row needs only its first black pixel, so the inner loop breaks there. A picture with no
    // ink leaves top above bottom, and the callers' ASSERT_LT catches that.
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.isBlack(x, y)) {
                top = std::min(top, y);
                bottom = y;
                break;
            }
        }
    }
    return {top, bottom};
}

// Reads the space's advance in font units (FT_LOAD_NO_SCALE) and scales it to pixelsPerEm,
// truncating by integer division. If FreeType or the face fails to load, the result is 0.
int SpaceWidth(std::string_view family, int pixelsPerEm) {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Fixed advance = 0;
    if (FT_Init_FreeType(&library) == 0) {
        if (FT_New_Face(library, fonts::FontFilePath(family).c_str(), 0, &face) == 0) {
            FT_Get_Advance(face, FT_Get_Char_Index(face, ' '), FT_LOAD_NO_SCALE, &advance);
            // Multiplying before dividing truncates only once: 512 units at 2048 per em and 1024
            // pixels per em give 256.
            advance = advance * pixelsPerEm / face->units_per_EM;
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
    }
    return static_cast<int>(advance);
}

TEST(Geometry, RowThroughTheBarsIsTheModulePatternAt20PixelsPerModule) {
    constexpr int Module = 20; // 48 points at 1200 dpi: 768 points, 1024 pixels per em
    const struct {
        MakeInputs inputs;
        std::string main;  // the main symbol's modules
        std::string addOn; // the add-on's modules, or empty
        // The allowed white between the main symbol's last bar and the add-on's first. A UPC-E may
        // come closer, from 7 modules.
        int minGap;        // modules of white between them
        int maxGap;
    } cases[] = {
        {testing::Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
         UpcAModules("712345678904"), AddOnModules("54495"), 9, 10},
        {testing::Inputs(SymbolType::UpcA, "03600029145", SupplementKind::TwoDigit, "12",
                         BarHeight::C, false),
         UpcAModules("036000291452"), AddOnModules("12"), 9, 10},
        {testing::Inputs(SymbolType::UpcA, "00000000000", SupplementKind::None, "", BarHeight::B),
         UpcAModules("000000000000"), "", 0, 0},
        {testing::Inputs(SymbolType::UpcE, "4252614", SupplementKind::TwoDigit, "05", BarHeight::E),
         UpcEModules("04252614"), AddOnModules("05"), 7, 10},
        {testing::Inputs(SymbolType::UpcE, "01234500007", SupplementKind::FiveDigit, "98765"),
         UpcEModules("01234572"), AddOnModules("98765"), 7, 10},
        {testing::Inputs(SymbolType::UpcE, "01200000345"), UpcEModules("01234505"), "", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inputs.NumberText + " " + c.inputs.SupplementText);
        const drawing::GraphicInputs inputs =
            testing::ExportInputs(c.inputs, formats::ExportResolution::Dpi1200);
        const drawing::DrawnGraphic drawn = drawing::DrawGraphic(inputs);
        ASSERT_FALSE(drawn.error) << drawn.error.message();
        const formats::Bitmap& picture = drawn.picture;

        // The middle of the ink crosses every bar, the add-on's included.
        const auto [top, bottom] = InkRows(picture);
        ASSERT_LT(top, bottom);
        // The middle row between the first and last ink rows.
        const std::vector<BarRun> row = Runs(picture, (top + bottom) / 2);

        std::vector<BarRun> expected = Runs(c.main, Module);
        const std::size_t mainRuns = expected.size();
        if (!c.addOn.empty()) {
            // A placeholder of length 0. Only its colour is compared exactly; its length is
            // checked against minGap and maxGap.
            expected.push_back({false, 0}); // the gap, checked against its range below
            for (const BarRun& run : Runs(c.addOn, Module)) {
                expected.push_back(run);
            }
        }
        // Every expected pattern starts and ends with black, because guards and L or G codes end
        // in 1. So the picture's row adds exactly one white run in front and one behind.
        ASSERT_EQ(row.size(), expected.size() + 2) << "runs along the row"; // white at both ends
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("run " + std::to_string(i));
            // Offset by one to skip the leading white run.
            const BarRun& seen = row[i + 1];
            EXPECT_EQ(seen.black, expected[i].black);
            if (i == mainRuns) {
                // One pixel of slack at each end of the gap range: 9 to 10 modules means 179 to
                // 201 pixels.
                EXPECT_GE(seen.length, c.minGap * Module - 1);
                EXPECT_LE(seen.length, c.maxGap * Module + 1);
            } else {
                // Each bar or space may be one pixel off from its exact module width.
                EXPECT_NEAR(seen.length, expected[i].length, 1);
            }
        }

        const std::string_view family = inputs.fontFamily;
        // The white the picture shows in front of the first bar, plus the space's advance, less
        // the layout's cellX. It must reach 9 modules, 180 pixels.
        const int quietZone = SpaceWidth(family, 1024) + row[0].length - drawn.layout.cellX;
        EXPECT_GE(quietZone, 9 * Module) << family;
    }
}

// The module width the export warns by is the one drawn: from the first bar to the last, a UPC-A
// is 95 modules and a UPC-E 51, at every size, the smallest included.
TEST(Geometry, ModulePixelsIsTheDrawnModule) {
    const struct {
        SymbolType symbol;
        const char* number;
        int modules;
        int pointSize;
        formats::ExportResolution resolution;
        BarHeight height;
        double modulePixels;
    } cases[] = {
        {SymbolType::UpcA, "71234567890", 95, 48, formats::ExportResolution::Dpi1200, BarHeight::D,
         20},
        {SymbolType::UpcA, "71234567890", 95, 18, formats::ExportResolution::Dpi300, BarHeight::A,
         0.9375},
        {SymbolType::UpcA, "03600029145", 95, 25, formats::ExportResolution::Dpi600, BarHeight::B,
         5.2083},
        {SymbolType::UpcE, "4252614", 51, 19, formats::ExportResolution::Dpi300, BarHeight::A,
         0.9896},
        {SymbolType::UpcE, "4252614", 51, 72, formats::ExportResolution::Dpi900, BarHeight::E,
         22.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pointSize) + " points at " +
                     testing::ResolutionName(c.resolution));
        MakeInputs made =
            testing::Inputs(c.symbol, c.number, SupplementKind::None, "", c.height, false);
        // The point size is set as text after Inputs, so each case draws at its own size.
        made.PointSizeText = std::to_string(c.pointSize);
        const drawing::GraphicInputs inputs = testing::ExportInputs(made, c.resolution);
        EXPECT_NEAR(drawing::ModulePixels(inputs), c.modulePixels, 0.0001);

        const drawing::DrawnGraphic drawn = drawing::DrawGraphic(inputs);
        ASSERT_FALSE(drawn.error) << drawn.error.message();
        const formats::Bitmap& picture = drawn.picture;
        // High in the bars, above the digits that UPC-E prints beside its guards.
        const auto [top, bottom] = InkRows(picture);
        ASSERT_LT(top, bottom);
        // A quarter of the way down the ink, so only bars are crossed.
        const int y = top + (bottom - top) / 4;
        // Searches the whole row for the leftmost and rightmost black pixels. The span last + 1 −
        // first counts both end pixels.
        int first = picture.width;
        int last = -1;
        for (int x = 0; x < picture.width; ++x) {
            if (picture.isBlack(x, y)) {
                first = std::min(first, x);
                last = x;
            }
        }
        // Dividing by the module count turns a 1.5-pixel slack on the whole span into a per-module
        // tolerance. A 95-module UPC-A at 20 pixels spans 1900 pixels.
        EXPECT_NEAR((last + 1 - first) / static_cast<double>(c.modules),
                    drawing::ModulePixels(inputs), 1.5 / c.modules);
    }
}

} // namespace
} // namespace stripewell
