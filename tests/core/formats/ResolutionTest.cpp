// SPDX-License-Identifier: MIT
#include "formats/Resolution.h"

#include "drawing/DrawGraphic.h"
#include "formats/PictureFormat.h"
#include "tests/support/Drawing.h"

#include <gtest/gtest.h>
#include <limits>

namespace stripewell::formats {
namespace {

TEST(ExportSettings, GraphicFontSizeScalesAndHalvesForHeightA) {
    const struct {
        int pointSize;
        ExportResolution resolution;
        BarHeight height;
        int fontSize;
    } cases[] = {
        {48, ExportResolution::Dpi1200, BarHeight::D, 768},
        {48, ExportResolution::Dpi900, BarHeight::E, 576},
        {48, ExportResolution::Dpi600, BarHeight::B, 384},
        {48, ExportResolution::Dpi300, BarHeight::C, 192},
        {48, ExportResolution::Dpi1200, BarHeight::A, 384},
        {48, ExportResolution::Dpi900, BarHeight::A, 288},
        {48, ExportResolution::Dpi600, BarHeight::A, 192},
        {48, ExportResolution::Dpi300, BarHeight::A, 96},
        {50, ExportResolution::Dpi600, BarHeight::A, 200},
        {-3, ExportResolution::Dpi300, BarHeight::A, -6},
        {std::numeric_limits<int>::max(), ExportResolution::Dpi1200, BarHeight::D,
         std::numeric_limits<int>::max()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pointSize) + " points, factor " +
                     std::to_string(ResolutionFactor(c.resolution)));
        EXPECT_EQ(GraphicFontSize(c.pointSize, c.resolution, c.height), c.fontSize);
    }
}

// The white around the text grows with the resolution: the side margin is 10 pixels for every
// 300 dpi, the top margin is the side margin's width but half of it for height A, and the bottom
// margin is 10, 20, 40 and 60 pixels from 300 to 1200 dpi. The rows are written out from those
// statements, and the drawn picture must be as large as they make it: W + 3 W1 + 3 side pixels
// wide and top + H + bottom - g high, the text cell at (side + W1, top - g).
TEST(ExportSettings, MarginsAndThePictureSizeTheyMake) {
    const struct {
        ExportResolution resolution;
        int dotsPerInch;
        BarHeight height;
        int side;
        int top;
        int bottom;
    } rows[] = {
        {ExportResolution::Dpi300, 300, BarHeight::D, 10, 10, 10},
        {ExportResolution::Dpi300, 300, BarHeight::A, 10, 5, 10},
        {ExportResolution::Dpi600, 600, BarHeight::B, 20, 20, 20},
        {ExportResolution::Dpi600, 600, BarHeight::A, 20, 10, 20},
        {ExportResolution::Dpi900, 900, BarHeight::E, 30, 30, 40},
        {ExportResolution::Dpi900, 900, BarHeight::A, 30, 15, 40},
        {ExportResolution::Dpi1200, 1200, BarHeight::C, 40, 40, 60},
        {ExportResolution::Dpi1200, 1200, BarHeight::A, 40, 20, 60},
    };
    for (const auto& row : rows) {
        const bool heightA = row.height == BarHeight::A;
        SCOPED_TRACE(std::to_string(row.dotsPerInch) + " dpi, height " +
                     static_cast<char>('A' + static_cast<int>(row.height)));
        // The rows as the statements above make them.
        EXPECT_EQ(row.side * 30, row.dotsPerInch);
        EXPECT_EQ(row.top, heightA ? row.side / 2 : row.side);

        const Margins margins = ExportMargins(row.resolution, row.height);
        EXPECT_EQ(margins.side, row.side);
        EXPECT_EQ(margins.top, row.top);
        EXPECT_EQ(margins.bottom, row.bottom);

        const drawing::DrawnGraphic drawn = drawing::DrawGraphic(testing::ExportInputs(
            testing::Inputs(SymbolType::UpcA, "71234567890", SupplementKind::None, "", row.height),
            row.resolution));
        ASSERT_FALSE(drawn.error) << drawn.error.message();
        const drawing::GraphicLayout& layout = drawn.layout;
        EXPECT_EQ(layout.trim, heightA ? layout.textHeight / 4 : 0);
        EXPECT_EQ(drawn.picture.width, layout.textWidth + 3 * layout.firstWidth + 3 * row.side);
        EXPECT_EQ(drawn.picture.height, row.top + layout.textHeight + row.bottom - layout.trim);
        EXPECT_EQ(layout.cellX, row.side + layout.firstWidth);
        EXPECT_EQ(layout.cellY, row.top - layout.trim);
    }
}

TEST(PictureFormat, FilterIndexPicksTheFormatAndPngIsTheFallback) {
    const std::pair<int, PictureFormat> cases[] = {
        {1, PictureFormat::Bmp}, {2, PictureFormat::Gif}, {3, PictureFormat::Jpeg},
        {4, PictureFormat::Png}, {5, PictureFormat::Svg}, {6, PictureFormat::Pdf},
        {0, PictureFormat::Png}, {7, PictureFormat::Png}, {-1, PictureFormat::Png},
    };
    for (const auto& [index, format] : cases) {
        EXPECT_EQ(FormatForFilterIndex(index), format) << index;
    }
}

// Settings files written before svg and pdf existed keep their meaning; a text that names no
// format, in any letter case but the stored one, is PNG.
TEST(PictureFormat, StoredTextsNameTheirFormatExactly) {
    const std::pair<const char*, PictureFormat> cases[] = {
        {"bmp", PictureFormat::Bmp}, {"gif", PictureFormat::Gif},  {"jpg", PictureFormat::Jpeg},
        {"png", PictureFormat::Png}, {"svg", PictureFormat::Svg},  {"pdf", PictureFormat::Pdf},
        {"SVG", PictureFormat::Png}, {"jpeg", PictureFormat::Png}, {"", PictureFormat::Png},
    };
    for (const auto& [stored, format] : cases) {
        EXPECT_EQ(FormatFromStored(stored), format) << stored;
    }
}

TEST(PictureFormat, ForceExtensionReplacesTheFileNamesLastDotOn) {
    const struct {
        const char* path;
        PictureFormat format;
        const char* forced;
    } cases[] = {
        {"label", PictureFormat::Png, "label.png"},
        {"label.png", PictureFormat::Gif, "label.gif"},
        {"label.PNG", PictureFormat::Png, "label.png"},
        {"label.jpeg", PictureFormat::Jpeg, "label.jpg"},
        {"stock.tar.gz", PictureFormat::Bmp, "stock.tar.bmp"},
        {"label.", PictureFormat::Bmp, "label.bmp"},
        {".label", PictureFormat::Gif, ".gif"},
        {"/home/me/v1.2/label", PictureFormat::Jpeg, "/home/me/v1.2/label.jpg"},
        {"/home/me/v1.2/label.old", PictureFormat::Png, "/home/me/v1.2/label.png"},
        {"../labels/shelf", PictureFormat::Gif, "../labels/shelf.gif"},
        {"./shelf", PictureFormat::Bmp, "./shelf.bmp"},
        {"pictures/", PictureFormat::Png, "pictures/.png"},
        {"label.png", PictureFormat::Svg, "label.svg"},
        {"/home/me/v1.2/label", PictureFormat::Pdf, "/home/me/v1.2/label.pdf"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ForceExtension(c.path, c.format), c.forced) << c.path;
    }
}

} // namespace
} // namespace stripewell::formats
