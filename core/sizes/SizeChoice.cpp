// SPDX-License-Identifier: MIT
#include "sizes/SizeChoice.h"

#include "sizes/ModuleWidth.h"
#include "text/SingleLine.h"

#include <cmath>
#include <cstdio>

namespace stripewell::sizes {

SizeChoice ChooseSize(const SizeAsked& asked, BarHeight height) {
    SizeChoice choice;
    choice.pointSize = asked.pointSize;
    if (!asked.moduleMillimetres) {
        return choice;
    }
    if (asked.pointSize) {
        choice.error = "give --point-size or " +
                       asked.moduleOption.substr(0, asked.moduleOption.find(' ')) + ", not both";
        return choice;
    }
    const int pointSize = PointSizeForModule(*asked.moduleMillimetres, height);
    choice.pointSize = pointSize;
    choice.note = asked.moduleOption + ": point size " + std::to_string(pointSize) + ", " +
                  DescribeModule(pointSize, height);
    return choice;
}

std::string DescribeModule(int pointSize, BarHeight height) {
    const double millimetres = ModuleMillimetres(pointSize, height);
    char text[64];
    std::snprintf(text, sizeof text, "a %.2f mm module (magnification %ld%%)", millimetres,
                  std::lround(Magnification(millimetres) * 100));
    return text;
}

std::string NarrowModuleWarning(int pointSize, BarHeight height) {
    const double millimetres = ModuleMillimetres(pointSize, height);
    if (Magnification(millimetres) >= LeastMagnification) {
        return {};
    }
    return "warning: at point size " + std::to_string(pointSize) +
           (height == BarHeight::A ? " and height A" : "") + " the picture has " +
           DescribeModule(pointSize, height) +
           "; under 80% scanners may not read it: --magnification 100% gives point size " +
           std::to_string(PointSizeForModule(NominalModuleMillimetres, height));
}

std::string NarrowPixelsWarning(std::string_view file, double modulePixels) {
    if (modulePixels >= ReliableModulePixels) {
        return {};
    }
    char width[32];
    std::snprintf(width, sizeof width, "%.1f", modulePixels);
    return "warning: " + SingleLine(file) + ": a bar module is " + width +
           " pixels wide; under 2 pixels it prints unreliably";
}

} // namespace stripewell::sizes
