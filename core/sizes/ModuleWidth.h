#pragma once

#include "encoding/Types.h"

namespace stripewell::sizes {

// GS1's nominal UPC module, the 100 % magnification, and the range of magnifications it allows.
inline constexpr double NominalModuleMillimetres = 0.33;
inline constexpr double LeastMagnification = 0.80;
inline constexpr double GreatestMagnification = 2.00;

// The width of a bar module on the exported picture at its printed size, which is the same at
// every resolution: the fonts' module grid at GraphicFontSize, so height A's module is half
// another height's at the same point size.
double ModuleMillimetres(int pointSize, BarHeight height);

// The module's share of the nominal module: 1.0 is 100 %.
double Magnification(double moduleMillimetres);

// The point size whose module comes nearest to the width asked for; at least 1.
int PointSizeForModule(double moduleMillimetres, BarHeight height);

} // namespace stripewell::sizes
