// SPDX-License-Identifier: MIT
#pragma once

#include "grade/PictureCheck.h"
#include "scan/ScanCheck.h"

#include <iosfwd>
#include <string>

namespace stripewell::grade {

// The result line of a check: what each decoder read and whether they agree, and the grade
// report as JSON, as text and as the plot of each symbol.
std::string PictureCheckResultLine(const scan::ScanReport& scan, const GradeReport& report);

// Checks the picture as the request asks: reads it with both decoders as verify does, then
// grades it as grade does, writing each step's line before it starts and the result's at the end.
void RunPictureCheck(const PictureCheckRequest& request, std::ostream& out);

} // namespace stripewell::grade
