#pragma once

#include "encoding/Types.h"

namespace stripewell::output {

// The nominal resolutions of the export dialog; 1200 is the one selected when it opens.
enum class ExportResolution { Dpi300, Dpi600, Dpi900, Dpi1200 };

struct Margins {
    int side = 0;
    int top = 0;
    int bottom = 0;
};

// The factor that scales the point size: 4, 8, 12 or 16.
int ResolutionFactor(ExportResolution resolution);

// The white around the text, in pixels.
Margins ExportMargins(ExportResolution resolution, BarHeight height);

// The point size of the bar code font on the picture: the window's point size times the
// resolution factor, halved (in whole-number division) for height A.
int GraphicFontSize(int pointSize, ExportResolution resolution, BarHeight height);

} // namespace stripewell::output
