#pragma once

#include "grade/GradePicture.h"

#include <string>

namespace stripewell::grade {

// The report as a verifier prints it: the grade, the aperture, the reflectance scale, and for
// each symbol and add-on a table of its scan lines with each parameter's value and grade.
std::string GradeReportText(const GradeReport& report);

// The same as one JSON object, for scripts.
std::string GradeReportJson(const GradeReport& report);

// The name of a symbol kind as the report says it: "UPC-A", "UPC-E", "add-on".
std::string KindName(SymbolKind kind);

} // namespace stripewell::grade
