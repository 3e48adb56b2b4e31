// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Types.h"
#include "formats/Resolution.h"

namespace stripewell::sizes {

// GS1's nominal UPC module, the 100 % magnification, and the range of magnifications it allows.
inline constexpr double NominalModuleMillimetres = 0.33;
inline constexpr double LeastMagnification = 0.80;
inline constexpr double GreatestMagnification = 2.00;

// Bar modules of a picture narrower than this many pixels print unreliably.
inline constexpr double ReliableModulePixels = 2.0;

// The width of one bar module on a picture, in pixels: the fonts give a module a fixed share of
// the em, and the picture sets the text at GraphicFontSize on a 96 dpi grid.
double ModulePixels(int pointSize, formats::ExportResolution resolution, BarHeight height);

// The width of a bar module on the exported picture at its printed size, which is the same at
// every resolution: the fonts' module grid at GraphicFontSize, so height A's module is half
// another height's at the same point size.
double ModuleMillimetres(int pointSize, BarHeight height);

// The module's share of the nominal module: 1.0 is 100 %.
double Magnification(double moduleMillimetres);

// The point size whose module comes nearest to the width asked for; at least 1.
int PointSizeForModule(double moduleMillimetres, BarHeight height);

} // namespace stripewell::sizes
