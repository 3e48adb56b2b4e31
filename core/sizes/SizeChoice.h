// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Types.h"

#include <optional>
#include <string>
#include <string_view>

namespace stripewell::sizes {

// What a command's options ask of a bar code's size: a point size, or a module width from which
// the point size is chosen.
struct SizeAsked {
    std::optional<int> pointSize;
    std::optional<double> moduleMillimetres;
    std::string moduleOption; // the option and value that asked for the module: "--module 0.33mm"
};

struct SizeChoice {
    std::optional<int> pointSize; // none: the default one
    std::string note;  // how a module asked for became a point size; empty when none was asked
    std::string error; // why the size cannot be chosen: a point size and a module both asked for
};

// The point size nearest to the module asked for at the bar height, or the point size asked
// for; every command that draws bar codes chooses their size here.
SizeChoice ChooseSize(const SizeAsked& asked, BarHeight height);

// "a 0.42 mm module (magnification 128%)": the exported picture's module at the point size.
std::string DescribeModule(int pointSize, BarHeight height);

// The warning for bar codes at the point size whose module is under GS1's least magnification,
// as "warning: at point size 20 the picture has ..."; empty when it is not.
std::string NarrowModuleWarning(int pointSize, BarHeight height);

// The warning for a picture whose bar modules are under ReliableModulePixels wide, as
// "warning: label.png: a bar module is 1.5 pixels wide; ..."; empty when they are not.
std::string NarrowPixelsWarning(std::string_view file, double modulePixels);

} // namespace stripewell::sizes
