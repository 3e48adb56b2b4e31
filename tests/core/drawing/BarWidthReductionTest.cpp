// SPDX-License-Identifier: MIT
#include "sizes/BarWidthReduction.h"

#include "drawing/DrawGraphic.h"
#include "exports/ExportRequest.h"
#include "tests/support/Drawing.h"
#include "tests/support/PictureFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace stripewell::drawing {

using sizes::BarWidthReduction;
using sizes::DescribeBarWidthReduction;
namespace {

// Builds export inputs for one UPC-A symbol with a five-digit add-on at the given resolution, so
// within a test the pictures differ only in the reduction.
GraphicInputs UpcAInputs(formats::ExportResolution resolution, BarWidthReduction reduction) {
    GraphicInputs inputs = testing::ExportInputs(
        testing::Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
        resolution);
    inputs.barWidthReduction = reduction;
    return inputs;
}

// 48 points at 1200 dpi make a module of 20 pixels, at 300 dpi one of 5.
TEST(BarWidthReduction, ComesToPixelsAndStaysUnderHalfAModule) {
    const auto mm = units::Unit::Millimetres;
    const auto px = units::Unit::Pixels;
    // Each case gives the reduction in pixels before rounding and the whole pixels drawn, or, for
    // a reduction that cannot be used, zeros and the exact message.
    const struct {
        formats::ExportResolution resolution;
        BarWidthReduction reduction;
        double pixels;
        int wholePixels;
        std::string error;
    } cases[] = {
        {formats::ExportResolution::Dpi1200, {0.05, mm}, 0.05 / 25.4 * 1200, 2, ""},
        {formats::ExportResolution::Dpi1200, {2, units::Unit::Mils}, 2.4, 2, ""},
        {formats::ExportResolution::Dpi1200, {15, units::Unit::Percent}, 3, 3, ""},
        {formats::ExportResolution::Dpi1200, {9.9, px}, 9.9, 9, ""}, // 10 would be half a module
        {formats::ExportResolution::Dpi300, {1.5, px}, 1.5, 2, ""},
        {formats::ExportResolution::Dpi300, {0, mm}, 0, 0, ""},
        {formats::ExportResolution::Dpi1200,
         {10, px},
         0,
         0,
         "Cannot narrow the bars by 10 px: that is 10.00 pixels at 1200 dpi, and a bar module is "
         "20.00 pixels wide; the reduction must be under half a module"},
        {formats::ExportResolution::Dpi300,
         {0.25, mm},
         0,
         0,
         "Cannot narrow the bars by 0.25 mm: that is 2.95 pixels at 300 dpi, and a bar module is "
         "5.00 pixels wide; the reduction must be under half a module"},
        {formats::ExportResolution::Dpi300,
         {-1, px},
         0,
         0,
         "Cannot narrow the bars by -1 px: the reduction must not be negative"},
    };
    // Worked cases: 0.05 mm is 0.05 / 25.4 × 1200 = 2.36 pixels, rounded to 2; 2 mils is 0.002
    // inch × 1200 = 2.4, so 2; 15 % of the 20-pixel module is 3; 9.9 px gives 9 rather than the
    // nearest 10; at 300 dpi 1.5 px rounds up to 2, still under half of 5; and 0.25 mm is 2.95
    // pixels, over 2.5, so it fails.
    for (const auto& c : cases) {
        SCOPED_TRACE(DescribeBarWidthReduction(c.reduction) + " at " +
                     testing::ResolutionName(c.resolution));
        const GraphicInputs inputs = UpcAInputs(c.resolution, c.reduction);
        // The resolved reduction carries the exact pixels and the whole pixels together, and zeros
        // in both alongside an error.
        const ResolvedReduction resolved = ResolveBarWidthReduction(inputs);
        EXPECT_NEAR(resolved.pixels, c.pixels, 1e-9);
        EXPECT_EQ(resolved.wholePixels, c.wholePixels);
        EXPECT_EQ(resolved.error.message(), c.error);
        // Neither pictures nor outlines are made with a reduction that cannot be used.
        EXPECT_EQ(DrawGraphic(inputs).error.message(), c.error);
        // PlanGraphic must give the same message as DrawGraphic and ResolveBarWidthReduction for
        // each case.
        EXPECT_EQ(PlanGraphic(inputs).error.message(), c.error);
    }
    // The note explains the rounding: 2 whole pixels at 1200 dpi are 2 / 1200 × 25.4 = 0.042 mm,
    // against the 2.36 pixels asked for.
    EXPECT_EQ(BarWidthReductionNote(UpcAInputs(formats::ExportResolution::Dpi1200, {0.05, mm})),
              "The bars are narrowed by 2 pixels (0.042 mm at 1200 dpi), the whole number nearest "
              "to 0.05 mm (2.36 pixels)");
    // A reduction already given in whole pixels is expected to give an empty note.
    EXPECT_EQ(BarWidthReductionNote(UpcAInputs(formats::ExportResolution::Dpi1200, {3, px})), "");
}

// One horizontal stretch of dark pixels in a row, from left up to but not including right.
struct Run {
    double left = 0; // the first dark pixel, or where the rendering crosses half grey
    double right = 0;

    double width() const { return right - left; }
    double centre() const { return (left + right) / 2; }
};

// Scans one row left to right: a black pixel in the first column, or one whose left neighbour is
// white, opens a run, and each black pixel moves that run's right edge past itself.
std::vector<Run> DarkRuns(const formats::Bitmap& picture, int y) {
    std::vector<Run> runs;
    for (int x = 0; x < picture.width; ++x) {
        if (picture.isBlack(x, y) && (x == 0 || !picture.isBlack(x - 1, y))) {
            runs.push_back({static_cast<double>(x), static_cast<double>(x)});
        }
        if (picture.isBlack(x, y)) {
            // A black pixel either opened a run or follows one, so back() never sees an empty
            // vector here.
            runs.back().right = x + 1;
        }
    }
    return runs;
}

// A row through the bars of the main symbol and the add-on: a few modules under the bars' top.
int BarRow(const formats::Bitmap& picture, double module) {
    // The first row with any ink is the top of the tallest bars, and 12 modules below it lies
    // among the bars, e.g. 240 pixels down at a 20-pixel module. A blank picture gives row 0.
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (picture.isBlack(x, y)) {
                return y + static_cast<int>(std::lround(12 * module));
            }
        }
    }
    return 0;
}

// Each bar of the reduced picture is the nominal bar less the reduction, around the same centre
// (up to the odd pixel, which comes off the right edge); bars of 1 to 4 modules are all there.
::testing::AssertionResult NarrowedBy(const std::vector<Run>& nominal,
                                      const std::vector<Run>& reduced, double reduction,
                                      double module, double tolerance) {
    // Bars are matched by position, so a bar lost or split by the reduction shows up as a
    // different count.
    if (nominal.size() != reduced.size()) {
        return ::testing::AssertionFailure()
               << reduced.size() << " bars, not " << nominal.size() << " as drawn";
    }
    // Indexed by a bar's width in whole modules, and slot 0 is never set; a width counts only
    // within 0.15 module of a whole number.
    bool widths[5] = {};
    for (std::size_t i = 0; i < nominal.size(); ++i) {
        const double modules = nominal[i].width() / module;
        const int whole = static_cast<int>(std::lround(modules));
        if (whole >= 1 && whole <= 4 && std::abs(modules - whole) < 0.15) {
            widths[whole] = true;
        }
        // A reduction of r pixels must shrink each bar by r, within tolerance, and may move its
        // centre by half a pixel: 3 pixels taken as 1 off the left and 2 off the right shift the
        // centre by 0.5.
        if (std::abs(reduced[i].width() - (nominal[i].width() - reduction)) > tolerance ||
            std::abs(reduced[i].centre() - nominal[i].centre()) > 0.5 + tolerance) {
            return ::testing::AssertionFailure()
                   << "bar " << i << " is " << reduced[i].left << " to " << reduced[i].right
                   << ", drawn " << nominal[i].left << " to " << nominal[i].right;
        }
    }
    // Requiring every width from 1 to 4 modules makes sure the row crosses bars of each size.
    if (!(widths[1] && widths[2] && widths[3] && widths[4])) {
        return ::testing::AssertionFailure() << "not every bar width from 1 to 4 modules is drawn";
    }
    return ::testing::AssertionSuccess();
}

// The pixels of a box that holds digits only: under the data bars, between the left guard and
// the centre guard of a UPC-A symbol.
struct Box {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// Walks down the first left-digit bar from the bar row until it turns white, and that row is the
// top of the digits.
Box LeftDigitsBox(const formats::Bitmap& picture, int barRow) {
    const std::vector<Run> runs = DarkRuns(picture, barRow);
    // Bars 0 and 1 are the left guard, 2 and 3 the number-system digit's, 14 and 15 the centre
    // guard's; the left digits' bars (4 to 13) end above the digits.
    const int x = static_cast<int>(runs[4].centre());
    int y = barRow;
    while (y < picture.height && picture.isBlack(x, y)) {
        ++y;
    }
    // Run right edges are exclusive, so the box starts a pixel clear of bar 3, ends a pixel clear
    // of bar 14 and reaches the bottom of the picture.
    return {static_cast<int>(runs[3].right) + 1, y, static_cast<int>(runs[14].left) - 1,
            picture.height};
}

TEST(BarWidthReduction, NarrowsEveryBarOfAPictureByWholePixelsAndLeavesTheDigits) {
    const struct {
        formats::ExportResolution resolution;
        BarWidthReduction reduction;
        int pixels;
    } cases[] = {
        {formats::ExportResolution::Dpi1200, {1, units::Unit::Pixels}, 1},
        {formats::ExportResolution::Dpi1200, {0.05, units::Unit::Millimetres}, 2}, // 2.36 pixels
        {formats::ExportResolution::Dpi1200, {15, units::Unit::Percent}, 3},
        {formats::ExportResolution::Dpi1200, {9, units::Unit::Pixels}, 9},
        {formats::ExportResolution::Dpi600, {4, units::Unit::Pixels}, 4},
        {formats::ExportResolution::Dpi300, {2, units::Unit::Pixels}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(DescribeBarWidthReduction(c.reduction) + " at " +
                     testing::ResolutionName(c.resolution));
        // The nominal picture has no reduction; the reduced one must keep its size and lose
        // exactly the whole pixels, with zero tolerance since both are drawn on the same pixel
        // grid.
        const GraphicInputs nominalInputs = UpcAInputs(c.resolution, {});
        const GraphicInputs reducedInputs = UpcAInputs(c.resolution, c.reduction);
        const DrawnGraphic nominal = DrawGraphic(nominalInputs);
        const DrawnGraphic reduced = DrawGraphic(reducedInputs);
        ASSERT_FALSE(reduced.error) << reduced.error.message();
        EXPECT_EQ(reduced.barReductionPixels, c.pixels);
        EXPECT_EQ(reduced.picture.width, nominal.picture.width);
        EXPECT_EQ(reduced.picture.height, nominal.picture.height);
        // The module width in pixels is the unit that BarRow and NarrowedBy measure in.
        const double module = ModulePixels(nominalInputs);
        const int row = BarRow(nominal.picture, module);
        EXPECT_TRUE(NarrowedBy(DarkRuns(nominal.picture, row), DarkRuns(reduced.picture, row),
                               c.pixels, module, 0));

        // Every pixel of the digit box, inked or not, must match between the two pictures, and the
        // ink count makes sure the box is not empty.
        const Box box = LeftDigitsBox(nominal.picture, row);
        int ink = 0;
        int differ = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                ink += nominal.picture.isBlack(x, y) ? 1 : 0;
                differ += nominal.picture.isBlack(x, y) != reduced.picture.isBlack(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0) << "no digits under the bars";
        EXPECT_EQ(differ, 0) << "the digits changed";
    }
}

// SVG and PDF outlines take the reduction exactly: rendered at four times the picture's
// resolution, a reduction of 30 % of a 5-pixel module (1.5 pixels, no whole number) takes 6
// pixels off every bar, within the rendering's half pixel at each edge.
TEST(BarWidthReduction, NarrowsEveryBarOfTheOutlinesExactly) {
    const testing::TempDir folder;
    // At 300 dpi a module is 5 pixels, 20 after a zoom of 4, as the assert below checks; 30 % of
    // it is 1.5 pixels, which is 6 at the zoom.
    constexpr int Zoom = 4;
    const GraphicInputs nominalInputs = UpcAInputs(formats::ExportResolution::Dpi300, {});
    const GraphicInputs reducedInputs =
        UpcAInputs(formats::ExportResolution::Dpi300, {30, units::Unit::Percent});
    const double module = ModulePixels(nominalInputs) * Zoom;
    ASSERT_DOUBLE_EQ(module, 20);
    // The nominal picture is drawn only for its size, which sets the SVG rendering size and the
    // expected raster width.
    const DrawnGraphic drawn = DrawGraphic(nominalInputs);
    ASSERT_FALSE(drawn.error) << drawn.error.message();
    const auto render = [&](const GraphicInputs& inputs, formats::PictureFormat format,
                            const std::string& name) {
        const std::filesystem::path file = folder.path() / formats::ForceExtension(name, format);
        const formats::OutputError error = exports::RunExport({inputs, format, file.string()});
        EXPECT_FALSE(error) << error.message();
        const std::filesystem::path png = folder.path() / (name + "-rendered");
        // SVG is rendered to four times the picture's pixel size and PDF at four times 300 dpi.
        // With -singlefile, pdftoppm adds .png to the root name, so both outputs are read from the
        // same path.
        const testing::ProcessResult rendered =
            format == formats::PictureFormat::Svg
                ? testing::RunProcess(RSVG_CONVERT,
                                      {"--width", std::to_string(drawn.picture.width * Zoom),
                                       "--height", std::to_string(drawn.picture.height * Zoom),
                                       "-o", png.string() + ".png", file.string()})
                : testing::RunProcess(PDFTOPPM, {"-r", std::to_string(300 * Zoom), "-png",
                                                 "-singlefile", file.string(), png.string()});
        EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
        return testing::ReadPictureFile(png.string() + ".png");
    };
    for (const formats::PictureFormat format :
         {formats::PictureFormat::Svg, formats::PictureFormat::Pdf}) {
        SCOPED_TRACE(formats::FormatRow(format).commandWord);
        const formats::Bitmap nominal = render(nominalInputs, format, "nominal");
        const formats::Bitmap reduced = render(reducedInputs, format, "reduced");
        ASSERT_EQ(reduced.width, drawn.picture.width * Zoom);
        const int row = BarRow(nominal, module);
        // A tolerance of one pixel allows for the anti-aliased edges of a rendered bar.
        EXPECT_TRUE(
            NarrowedBy(DarkRuns(nominal, row), DarkRuns(reduced, row), 1.5 * Zoom, module, 1));
        // The digits must not change at all in the rendered outlines either.
        const Box box = LeftDigitsBox(nominal, row);
        int ink = 0;
        long differ = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                ink += nominal.isBlack(x, y) ? 1 : 0;
                differ += nominal.isBlack(x, y) != reduced.isBlack(x, y) ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 0) << "no digits under the bars";
        EXPECT_EQ(differ, 0) << "the digits changed";
    }
}

} // namespace
} // namespace stripewell::drawing
