// SPDX-License-Identifier: MIT
#pragma once

#include "grade/GradePicture.h"

#include <string>

namespace stripewell::grade {

// The report as a verifier prints it: the grade, the aperture, the reflectance scale, and for
// each symbol and add-on a table of its scan lines with each parameter's value and grade.
std::string GradeReportText(const GradeReport& report);

// The same as one JSON object, for scripts, with the exit status of the run and why it failed
// (null when it did not): the report's error, or else failure. A failed report has every field
// of one that did not fail, each value it could not give null and no symbols.
std::string GradeReportJson(const GradeReport& report, int exit = 0,
                            const std::string& failure = {});

// The name of a symbol kind as the report says it: "UPC-A", "UPC-E", "add-on".
std::string KindName(SymbolKind kind);

} // namespace stripewell::grade
