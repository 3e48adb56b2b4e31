// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Options.h"
#include "grade/GradePicture.h"
#include "grade/Grades.h"

#include <iosfwd>
#include <string>
#include <variant>

namespace stripewell::cli {

struct GradeArguments {
    std::string file;
    bool json = false;
    std::string plot; // the profile plot's SVG file; empty for none
    grade::GradeOptions options;
    std::string minimumGradeText = std::string(DefaultMinimumGrade); // as given, for messages
    double minimumGrade = grade::ParseMinimumGrade(DefaultMinimumGrade).value_or(0);
};

// grade's values as its arguments; the usage error of a value it cannot take.
std::variant<GradeArguments, UsageError> ReadGradeValues(const GradeValues& values);

// grade FILE: prints the print-quality grade report of the bar codes in a picture; exit 1 when
// the grade is under --min-grade.
int RunGrade(const GradeValues& values, std::ostream& out, std::ostream& err);

} // namespace stripewell::cli
