// SPDX-License-Identifier: MIT
#include "tests/support/QuietZones.h"

#include <string>

namespace stripewell::testing {

namespace {

// Counts the colour changes between neighbouring pixels along row y; a row that is all white or
// all black gives 0.
int EdgesOf(const formats::Bitmap& picture, int y) {
    int edges = 0;
    for (int x = 1; x < picture.width; ++x) {
        edges += picture.isBlack(x, y) != picture.isBlack(x - 1, y) ? 1 : 0;
    }
    return edges;
}

} // namespace

// The first pass finds the highest and lowest rows with any edge; only the rows from the top
// through two fifths of that span are then searched. For example, top 10 and bottom 60 search rows
// 10 to 30.
int RowThroughTheBars(const formats::Bitmap& picture) {
    int top = -1;
    int bottom = -1;
    for (int y = 0; y < picture.height; ++y) {
        if (EdgesOf(picture, y) > 0) {
            top = top < 0 ? y : top;
            bottom = y;
        }
    }
    int best = -1;
    int mostEdges = 0;
    // With no ink, top stays -1, so y >= 0 fails at once and -1 is returned. Because best is taken
    // only on strictly more edges, the earliest of equally busy rows wins.
    for (int y = top; y >= 0 && y <= top + (bottom - top) * 2 / 5; ++y) {
        if (const int edges = EdgesOf(picture, y); edges > mostEdges) {
            mostEdges = edges;
            best = y;
        }
    }
    return best;
}

::testing::AssertionResult KeepsQuietZones(const formats::Bitmap& picture, int row,
                                           SymbolType symbol, bool addOn, double slack,
                                           int barsFrom) {
    // Any symbol other than UPC-A, UPC-E and EAN-8 takes the EAN-13 figures.
    const QuietZoneNeeds needs = symbol == SymbolType::UpcA   ? QuietZoneNeeds{95, 9, 9}
                                 : symbol == SymbolType::UpcE ? QuietZoneNeeds{51, 9, 7}
                                 : symbol == SymbolType::Ean8 ? QuietZoneNeeds{67, 7, 7}
                                                              : QuietZoneNeeds{95, 11, 7};
    return KeepsQuietZones(picture, row, needs, addOn, slack, barsFrom);
}

::testing::AssertionResult KeepsQuietZones(const formats::Bitmap& picture, int row,
                                           const QuietZoneNeeds& needs, bool addOn, double slack,
                                           int barsFrom) {
    if (row < 0 || row >= picture.height) {
        return ::testing::AssertionFailure() << "no row through the bars";
    }
    int inkBefore = -1;
    int first = -1;
    int last = -1;
    int gapStart = -1;
    int widestGap = 0;
    // whiteFrom marks where the current white run began and is reset by every black pixel, so x -
    // whiteFrom is the width of the white just before x.
    for (int x = 0, whiteFrom = -1; x < picture.width; ++x) {
        if (!picture.isBlack(x, row)) {
            whiteFrom = whiteFrom < 0 ? x : whiteFrom;
            continue;
        }
        // Ink left of barsFrom is not part of the symbol; the last such pixel bounds the white
        // before the bars.
        if (x < barsFrom) {
            inkBefore = x;
        } else {
            // Only white between two bars counts, which is why first must already be set.
            if (first >= 0 && whiteFrom >= 0 && x - whiteFrom > widestGap) {
                widestGap = x - whiteFrom;
                gapStart = whiteFrom;
            }
            first = first < 0 ? x : first;
            last = x;
        }
        whiteFrom = -1;
    }
    if (first < 0) {
        return ::testing::AssertionFailure() << "no bars on row " << row;
    }
    // With an add-on but no white between bars, gapStart stays -1 and the check below fails.
    const int mainEnd = addOn ? gapStart : last + 1;
    if (mainEnd <= first) {
        return ::testing::AssertionFailure() << "no white between the bars on row " << row;
    }
    // For example, bars from 20 to 210 over 95 modules give 2 pixels a module.
    const double module = (mainEnd - first) / static_cast<double>(needs.symbolModules);
    // With no ink before, inkBefore is -1 and the white is first pixels: first 20 and slack 0 give
    // 10 modules.
    const double before = (first - inkBefore - 1 + slack) / module;
    // When an add-on follows, last is its final bar, so this is the white after the add-on.
    const double after = (picture.width - 1 - last + slack) / module;
    const double gap = addOn ? widestGap / module : 0;
    const double afterNeeded = addOn ? needs.afterAddOn : needs.after;
    // The gap is the font's, a whole number of modules give or take the pixel grid.
    const double gapSlack = (1 + slack) / module;
    // The add-on's gap must lie within 7 to 12 modules, widened on both sides by gapSlack.
    if (before >= needs.before && after >= afterNeeded &&
        (!addOn || (gap >= 7 - gapSlack && gap <= 12 + gapSlack))) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "row " << row << ": " << before << " modules of white before the bars ("
           << needs.before << " needed), " << after << " after them (" << afterNeeded << " needed)"
           << (addOn ? ", a gap of " + std::to_string(gap) + " before the add-on" : "")
           << "; a module is " << module << " pixels, " << slack << " of slack";
}

} // namespace stripewell::testing
