// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Types.h"
#include "formats/Bitmap.h"

#include <gtest/gtest.h>

namespace stripewell::testing {

// The row that crosses the most bars: the one with the most edges in the upper two fifths of the
// ink, clear of the human-readable digits; -1 when the picture has no ink.
int RowThroughTheBars(const formats::Bitmap& picture);

// GS1's quiet zones along the row, in modules: at least 9 before the first bar, 9 after a UPC-A's
// last, 7 after a UPC-E's (an EAN-13's, ISBN's or ISSN's 11 before and 7 after, an EAN-8's 7 on
// each side) and 5 after an add-on's, which follows the symbol after a gap of 7 to
// 12. The symbol's bars are the first ones from the column barsFrom on; the white before them
// runs back to the ink before them or the picture's edge, the white after them to its edge. The
// module is the main symbol's width over its modules, the symbol ending where the widest white
// between the bars begins when an add-on follows; slack pixels of each zone may be missing, for
// the smoothed edges of a rendering.
::testing::AssertionResult KeepsQuietZones(const formats::Bitmap& picture, int row,
                                           SymbolType symbol, bool addOn, double slack = 0,
                                           int barsFrom = 0);

// The same for any symbol: its width in modules and the white it needs before and after it, in
// modules (after the add-on, when one follows).
struct QuietZoneNeeds {
    int symbolModules;
    double before;
    double after;
    double afterAddOn = 5;
};

::testing::AssertionResult KeepsQuietZones(const formats::Bitmap& picture, int row,
                                           const QuietZoneNeeds& needs, bool addOn,
                                           double slack = 0, int barsFrom = 0);

} // namespace stripewell::testing
