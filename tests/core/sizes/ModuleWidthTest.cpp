// SPDX-License-Identifier: MIT
#include "sizes/ModuleWidth.h"

#include "drawing/DrawGraphic.h"
#include "formats/Resolution.h"

#include <cmath>
#include <gtest/gtest.h>

namespace stripewell::sizes {
namespace {

// The printed module is the drawn one: its pixels at the picture's resolution, whatever the
// resolution, halved for height A.
TEST(ModuleWidth, IsTheDrawnModuleAtThePrintedSize) {
    // Every resolution row, four heights and six point sizes are checked, so any drift between the
    // printed size and the drawing shows up for the combination named in the trace.
    for (const formats::ResolutionRow& row : formats::ResolutionTable) {
        for (const BarHeight height : {BarHeight::A, BarHeight::B, BarHeight::D, BarHeight::E}) {
            for (const int pointSize : {1, 7, 37, 48, 75, 150}) {
                SCOPED_TRACE(std::to_string(row.dotsPerInch) + " dpi, " +
                             std::to_string(pointSize) + " pt, height " +
                             std::to_string(static_cast<int>(height)));
                drawing::GraphicInputs inputs;
                inputs.pointSize = pointSize;
                inputs.resolution = row.resolution;
                inputs.height = height;
                // The drawn module's pixels over dots per inch give inches, and multiplying by
                // 25.4 gives millimetres; the tolerance allows only for rounding.
                EXPECT_NEAR(ModuleMillimetres(pointSize, height),
                            drawing::ModulePixels(inputs) / row.dotsPerInch * 25.4, 1e-9);
            }
        }
    }
    // Fixed values: 48 pt at height D is 48 × 25.4 / 72 / 40 = 0.42333 mm, and height A halves it
    // to 0.21167 mm.
    const struct {
        int pointSize;
        BarHeight height;
        double millimetres;
        int percent;
    } anchors[] = {
        {48, BarHeight::D, 0.42333, 128},
        {48, BarHeight::A, 0.21167, 64},
        {37, BarHeight::D, 0.32632, 99},
        {75, BarHeight::A, 0.33073, 100},
    };
    for (const auto& a : anchors) {
        SCOPED_TRACE(a.pointSize);
        EXPECT_NEAR(ModuleMillimetres(a.pointSize, a.height), a.millimetres, 0.00001);
        // The rounded percentages fit a 100% module of 0.33 mm: 0.42333 / 0.33 ≈ 1.283 gives 128,
        // and 0.32632 / 0.33 ≈ 0.989 gives 99.
        EXPECT_EQ(std::lround(Magnification(ModuleMillimetres(a.pointSize, a.height)) * 100),
                  a.percent);
    }
}

// Worked case: 0.33 mm at height D lies between 37 pt (0.32632 mm) and 38 pt (0.33514 mm), and 37
// is nearer; 0.001 mm gives 1, the smallest point size.
TEST(ModuleWidth, ThePointSizeForAModuleIsTheNearest) {
    const struct {
        double millimetres;
        BarHeight height;
        int pointSize;
    } cases[] = {
        {0.33, BarHeight::D, 37}, {0.33, BarHeight::A, 75},        {0.264, BarHeight::D, 30},
        {0.66, BarHeight::C, 75}, {13 * 0.0254, BarHeight::D, 37}, {0.001, BarHeight::D, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.millimetres);
        const int pointSize = PointSizeForModule(c.millimetres, c.height);
        EXPECT_EQ(pointSize, c.pointSize);
        // No other point size comes nearer.
        for (const int other : {pointSize - 1, pointSize + 1}) {
            // Point sizes below 1 are not compared, so for a result of 1 only the size above it is
            // checked.
            if (other >= 1) {
                EXPECT_GE(std::abs(ModuleMillimetres(other, c.height) - c.millimetres),
                          std::abs(ModuleMillimetres(pointSize, c.height) - c.millimetres));
            }
        }
    }
}

} // namespace
} // namespace stripewell::sizes
