// SPDX-License-Identifier: MIT
#include "sizes/ModuleWidth.h"

#include "fonts/BarModule.h"
#include "formats/Resolution.h"

#include <algorithm>
#include <cmath>

namespace stripewell::sizes {

namespace {

// The picture sets its text on a 96 dpi grid scaled to the resolution.
constexpr double GridPixelsPerPoint = 96.0 / 72.0;
constexpr double MillimetresPerInch = 25.4;

} // namespace

double ModulePixels(int pointSize, formats::ExportResolution resolution, BarHeight height) {
    const double pixelsPerEm =
        formats::GraphicFontSize(pointSize, resolution, height) * GridPixelsPerPoint;
    return pixelsPerEm * fonts::Module / fonts::UnitsPerEm;
}

double ModuleMillimetres(int pointSize, BarHeight height) {
    const formats::ResolutionRow& row = formats::Resolution(formats::ExportResolution::Dpi1200);
    return ModulePixels(pointSize, row.resolution, height) / row.dotsPerInch * MillimetresPerInch;
}

double Magnification(double moduleMillimetres) {
    return moduleMillimetres / NominalModuleMillimetres;
}

int PointSizeForModule(double moduleMillimetres, BarHeight height) {
    const double perPoint = ModuleMillimetres(48, height) / 48;
    return std::max(1, static_cast<int>(std::lround(moduleMillimetres / perPoint)));
}

} // namespace stripewell::sizes
