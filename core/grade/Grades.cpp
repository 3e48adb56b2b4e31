// SPDX-License-Identifier: MIT
#include "grade/Grades.h"

#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace stripewell::grade {

namespace {

// The grade of a value that must reach the A, B, C and D limits, in that order.
int AtLeast(double value, const std::array<double, 4>& limits) {
    // Limits must fall from A to D. The first one met gives GradeA - i: a symbol contrast of 60
    // misses 70, meets 55 at i = 1 and grades 3 (B). NaN meets none and grades F.
    for (int i = 0; i < 4; ++i) {
        if (value >= limits[static_cast<std::size_t>(i)]) {
            return GradeA - i;
        }
    }
    return GradeF;
}

// The grade of a value that must stay within the A, B, C and D limits.
int AtMost(double value, const std::array<double, 4>& limits) {
    // Limits rise from A to D. Defects of 0.22 miss 0.15 and 0.20, meet 0.25 at i = 2 and grade 2
    // (C).
    for (int i = 0; i < 4; ++i) {
        if (value <= limits[static_cast<std::size_t>(i)]) {
            return GradeA - i;
        }
    }
    return GradeF;
}

} // namespace

char LetterOf(int grade) {
    static constexpr char Letters[] = {'F', 'D', 'C', 'B', 'A'};
    // Grades 0 to 4 index the letters directly; anything outside that range reads as 'F'.
    return grade >= GradeF && grade <= GradeA ? Letters[grade] : 'F';
}

char LetterOfMean(double grade) {
    // A mean is cut at the half points, so 3.4 is a B and 0.4 an F.
    return LetterOf(AtLeast(grade, {3.5, 2.5, 1.5, 0.5}));
}

std::optional<double> ParseMinimumGrade(std::string_view text) {
    // A single letter is taken in either case. A single digit such as "4" is no letter and falls
    // through to be parsed as a number.
    if (text.size() == 1) {
        switch (std::toupper(static_cast<unsigned char>(text[0]))) {
        case 'A':
            return 3.5;
        case 'B':
            return 2.5;
        case 'C':
            return 1.5;
        case 'D':
            return 0.5;
        case 'F':
            return 0.0;
        default:
            break;
        }
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be one number from 0 to 4: "2.5x" leaves characters unread and fails,
    // and NaN fails the range test.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !(value >= 0 && value <= 4)) {
        return std::nullopt;
    }
    return value;
}

int SymbolContrastGrade(double percent) {
    return AtLeast(percent, {70, 55, 40, 20});
}

int EdgeContrastGrade(double percent) {
    return percent >= 15 ? GradeA : GradeF;
}

int MinimumReflectanceGrade(double rMin, double rMax) {
    // Pass or fail only. With Rmax at 80, an Rmin of 40 is an A and 41 an F.
    return rMin <= 0.5 * rMax ? GradeA : GradeF;
}

int ModulationGrade(double ratio) {
    return AtLeast(ratio, {0.70, 0.60, 0.50, 0.40});
}

int DefectsGrade(double ratio) {
    return AtMost(ratio, {0.15, 0.20, 0.25, 0.30});
}

int DecodabilityGrade(double ratio) {
    return AtLeast(ratio, {0.62, 0.50, 0.37, 0.25});
}

} // namespace stripewell::grade
