// SPDX-License-Identifier: MIT
#include "drawing/DrawGraphic.h"

#include "tests/support/Drawing.h"

#include <gtest/gtest.h>

namespace stripewell::drawing {
namespace {

// The bounding box of every black pixel of a picture, with right and bottom exclusive; all fields
// stay -1 when the picture has no ink.
struct InkBox {
    int left = -1;
    int top = -1;
    int right = -1; // exclusive
    int bottom = -1;
};

// Scans rows top to bottom, so top is fixed by the first black pixel and bottom follows the last
// inked row, while left and right widen as needed.
InkBox Ink(const formats::Bitmap& picture) {
    InkBox box;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!picture.isBlack(x, y)) {
                continue;
            }
            if (box.left < 0) {
                box = {x, y, x + 1, y + 1};
            }
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x + 1);
            box.bottom = y + 1;
        }
    }
    return box;
}

// Leading spaces, a tab and a control character before the data must leave the layout and picture
// identical to those of the data without them.
TEST(DrawGraphic, LeadingSpacesAndControlCharactersAreNotDrawn) {
    GraphicInputs inputs;
    inputs.resolution = formats::ExportResolution::Dpi300;
    inputs.data = "(BCDEF|67890U";
    const DrawnGraphic plain = DrawGraphic(inputs);
    ASSERT_FALSE(plain.error) << plain.error.message();
    for (const char* data : {" (BCDEF|67890U", "\t\x01   (BCDEF|67890U"}) {
        SCOPED_TRACE(data);
        inputs.data = data;
        const DrawnGraphic drawn = DrawGraphic(inputs);
        ASSERT_FALSE(drawn.error) << drawn.error.message();
        EXPECT_EQ(drawn.layout.firstWidth, plain.layout.firstWidth);
        EXPECT_EQ(drawn.picture.width, plain.picture.width);
        // The whole bitmap must match, not just its size.
        EXPECT_TRUE(drawn.picture == plain.picture);
    }
}

// In every family the whole symbol lies in the text cell, inside the margins: for height A also
// after the top quarter of the cell is cut off.
TEST(DrawGraphic, EveryFamilyKeepsItsInkInsideTheMargins) {
    const struct {
        SymbolType symbol;
        const char* number;
        bool humanReadable;
    } kinds[] = {
        {SymbolType::UpcA, "71234567890", true},
        {SymbolType::UpcA, "71234567890", false},
        {SymbolType::UpcE, "4252614", true},
    };
    // Covers both ends of the resolutions, both symbols, UPC-A with and without digits and every
    // height, all with a five-digit add-on.
    for (const formats::ExportResolution resolution :
         {formats::ExportResolution::Dpi300, formats::ExportResolution::Dpi1200}) {
        for (const auto& kind : kinds) {
            for (const BarHeight height :
                 {BarHeight::A, BarHeight::B, BarHeight::C, BarHeight::D, BarHeight::E}) {
                const MakeInputs made =
                    testing::Inputs(kind.symbol, kind.number, SupplementKind::FiveDigit, "54495",
                                    height, kind.humanReadable);
                const GraphicInputs inputs = testing::ExportInputs(made, resolution);
                SCOPED_TRACE(inputs.data + " height " +
                             static_cast<char>('A' + static_cast<int>(height)) + " " +
                             testing::ResolutionName(resolution));
                const DrawnGraphic drawn = DrawGraphic(inputs);
                ASSERT_FALSE(drawn.error) << drawn.error.message();
                const GraphicLayout& layout = drawn.layout;
                // The margins depend on resolution and height, so each combination is checked
                // against its own.
                const formats::Margins margins = formats::ExportMargins(resolution, height);
                const InkBox ink = Ink(drawn.picture);

                // Height A cuts a quarter of the text height off the top of the cell, e.g. 50
                // pixels of a 200-pixel cell, and other heights cut nothing.
                EXPECT_EQ(layout.trim, height == BarHeight::A ? layout.textHeight / 4 : 0);
                EXPECT_GE(ink.top, margins.top);
                EXPECT_LE(ink.bottom, drawn.picture.height - margins.bottom);
                // The ink must start after the side margin plus the first width.
                EXPECT_GE(ink.left, margins.side + layout.firstWidth);
                EXPECT_LE(ink.right, drawn.picture.width - 2 * (margins.side + layout.firstWidth));
            }
        }
    }
}

TEST(DrawGraphic, FourTimesTheResolutionIsFourTimesTheSize) {
    GraphicInputs inputs = testing::ExportInputs(testing::Inputs(SymbolType::UpcA, "71234567890"),
                                                 formats::ExportResolution::Dpi300);
    const DrawnGraphic small = DrawGraphic(inputs);
    inputs.resolution = formats::ExportResolution::Dpi1200;
    const DrawnGraphic large = DrawGraphic(inputs);
    ASSERT_FALSE(small.error || large.error);
    EXPECT_EQ(large.layout.fontSize, 4 * small.layout.fontSize);
    EXPECT_EQ(large.layout.textWidth, 4 * small.layout.textWidth);
    EXPECT_EQ(large.layout.firstWidth, 4 * small.layout.firstWidth);
    // The text height only has to come within 4 pixels of four times the small one.
    EXPECT_NEAR(large.layout.textHeight, 4 * small.layout.textHeight, 4);
    // The subtracted 120 and 30 pixels are themselves in a ratio of four, so this amounts to the
    // picture width scaling by four.
    EXPECT_EQ(large.picture.width - 3 * 40, 4 * (small.picture.width - 3 * 10));
}

TEST(DrawGraphic, PointSizesThatCannotBeDrawnGiveAMessage) {
    const struct {
        int pointSize;
        const char* message; // the end of it
    } cases[] = {
        {0, "Cannot draw the bar code at point size 0: the size must be at least 1"},
        {-12, "Cannot draw the bar code at point size -12: the size must be at least 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pointSize);
        GraphicInputs inputs;
        inputs.data = " (BCDEF|67890U";
        inputs.pointSize = c.pointSize;
        const DrawnGraphic drawn = DrawGraphic(inputs);
        // A size below 1 is refused: an error whose message ends with the size and the rule, and
        // no picture bits.
        ASSERT_TRUE(drawn.error);
        EXPECT_TRUE(drawn.error.message().ends_with(c.message)) << drawn.error.message();
        EXPECT_TRUE(drawn.picture.bits.empty());
    }
}

// The message names the point size as given and the range that can be drawn at the resolution,
// both in the user's points: the picture's own font size is 4 to 16 times larger, halved for
// height A.
TEST(DrawGraphic, ATooLargePointSizeIsReportedWithTheRangeThatFits) {
    // Two sizes far too large, 4000 and one near the top of int's range, must both be refused
    // naming the same largest size; then that largest must plan and one more must fail.
    for (const formats::ExportResolution resolution :
         {formats::ExportResolution::Dpi300, formats::ExportResolution::Dpi600,
          formats::ExportResolution::Dpi900, formats::ExportResolution::Dpi1200}) {
        for (const BarHeight height : {BarHeight::A, BarHeight::D}) {
            GraphicInputs inputs = testing::ExportInputs(
                testing::Inputs(SymbolType::UpcA, "71234567890", SupplementKind::None, {}, height),
                resolution);
            const std::string prefix = "Cannot draw the bar code at point size ";
            const std::string range = ": at " +
                                      std::to_string(formats::Resolution(resolution).dotsPerInch) +
                                      " dpi the size must be from 1 to ";
            // Zero marks the first pass, before any largest size is known.
            int largest = 0;
            for (const int pointSize : {4000, 2000000000}) {
                SCOPED_TRACE(testing::ResolutionName(resolution) + " height " +
                             static_cast<char>('A' + static_cast<int>(height)) + " point size " +
                             std::to_string(pointSize));
                inputs.pointSize = pointSize;
                const GraphicPlan plan = PlanGraphic(inputs);
                ASSERT_TRUE(plan.error);
                const std::string& message = plan.error.message();
                const std::string start = prefix + std::to_string(pointSize) + range;
                ASSERT_TRUE(message.starts_with(start)) << message;
                // stoi reads the largest size after the fixed text, and comparing the rebuilt
                // message then shows nothing follows the number.
                const int named = std::stoi(message.substr(start.size()));
                EXPECT_EQ(message, start + std::to_string(named));
                EXPECT_TRUE(largest == 0 || named == largest) << message;
                largest = named;
            }
            SCOPED_TRACE("largest " + std::to_string(largest));
            // The range must hold 48 and stay below 4000, so the first case really is too large.
            ASSERT_GT(largest, 48);
            ASSERT_LT(largest, 4000);
            // Planning alone checks the limit: the largest size fits, and the next one gets the
            // full message naming the range.
            inputs.pointSize = largest;
            EXPECT_FALSE(PlanGraphic(inputs).error);
            inputs.pointSize = largest + 1;
            EXPECT_EQ(PlanGraphic(inputs).error.message(),
                      prefix + std::to_string(largest + 1) + range + std::to_string(largest));
        }
    }
}

} // namespace
} // namespace stripewell::drawing
