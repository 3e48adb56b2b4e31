// SPDX-License-Identifier: MIT
#include "grade/GradePicture.h"

#include <cmath>
#include <cstdio>

namespace stripewell::grade {

namespace {

constexpr double MillimetresPerInch = 25.4;

} // namespace

std::string UnusableResolution(const GradeReport& report) {
    char text[200];
    std::snprintf(text, sizeof text,
                  report.statedDotsPerInch < 1000
                      ? "%.4g dpi, which no printer or scanner gives (a picture to grade states "
                        "%.0f to %.0f dpi)"
                      : "%.0f dpi, which no printer or scanner gives (a picture to grade states "
                        "%.0f to %.0f dpi)",
                  report.statedDotsPerInch, LeastDotsPerInch, MostDotsPerInch);
    return text;
}

std::string GradeNotation(double grade, const GradeReport& report) {
    char text[64];
    if (report.apertureMm > 0) {
        const int mils =
            static_cast<int>(std::lround(report.apertureMm / MillimetresPerInch * 1000));
        std::snprintf(text, sizeof text, "%.1f/%02d/%d", grade, mils, report.options.wavelengthNm);
    } else {
        std::snprintf(text, sizeof text, "%.1f/0.5X/%d", grade, report.options.wavelengthNm);
    }
    return text;
}

} // namespace stripewell::grade
