// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Types.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace stripewell::formats {

// The nominal resolutions of the export dialog.
enum class ExportResolution { Dpi300, Dpi600, Dpi900, Dpi1200 };

// The one selected when the export dialog opens, and the command line's.
inline constexpr ExportResolution DefaultExportResolution = ExportResolution::Dpi1200;

struct Margins {
    int side = 0;
    int top = 0;
    int bottom = 0;
};

// Everything the program says about one resolution, lowest first.
struct ResolutionRow {
    ExportResolution resolution;
    int dotsPerInch;         // written into the picture's header
    std::string_view stored; // the settings file's "Resolution" text and the command line's value
    int factor;              // scales the point size
    int side;                // margins in pixels
    int topHeightA;
    int topOtherHeights;
    int bottom;
};

inline constexpr std::array<ResolutionRow, 4> ResolutionTable = {{
    {ExportResolution::Dpi300, 300, "300", 4, 10, 5, 10, 10},
    {ExportResolution::Dpi600, 600, "600", 8, 20, 10, 20, 20},
    {ExportResolution::Dpi900, 900, "900", 12, 30, 15, 30, 40},
    {ExportResolution::Dpi1200, 1200, "1200", 16, 40, 20, 40, 60},
}};

const ResolutionRow& Resolution(ExportResolution resolution);

// The resolution a stored or typed text names exactly; nothing when it names none.
std::optional<ExportResolution> ResolutionFromText(std::string_view text);

// The resolutions' texts, as the messages list them: "300, 600, 900 or 1200".
std::string ResolutionChoices();

// The factor that scales the point size: 4, 8, 12 or 16.
int ResolutionFactor(ExportResolution resolution);

// The white around the text, in pixels.
Margins ExportMargins(ExportResolution resolution, BarHeight height);

// The point size of the bar code font on the picture: the window's point size times the
// resolution factor, halved (in whole-number division) for height A.
int GraphicFontSize(int pointSize, ExportResolution resolution, BarHeight height);

} // namespace stripewell::formats
