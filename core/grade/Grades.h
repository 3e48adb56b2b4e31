// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stripewell::grade {

// Grades as verifiers give them: 4 (A), 3 (B), 2 (C), 1 (D) or 0 (F) for a parameter or a scan
// line; a symbol's grade is the mean of its lines' grades.
inline constexpr int GradeA = 4;
inline constexpr int GradeF = 0;

// The letter of a parameter's or a line's grade: 'A' to 'D', or 'F'.
char LetterOf(int grade);

// The letter of a symbol's grade: A from 3.5, B from 2.5, C from 1.5, D from 0.5, else F.
char LetterOfMean(double grade);

// The lowest symbol grade a letter allows ("C" is 1.5), or a number from 0 to 4 as given;
// nothing for anything else.
std::optional<double> ParseMinimumGrade(std::string_view text);

// The parameters' grading scales. Reflectances and contrasts are in per cent.
int SymbolContrastGrade(double percent);               // A from 70, B 55, C 40, D 20
int EdgeContrastGrade(double percent);                 // A from 15, else F
int MinimumReflectanceGrade(double rMin, double rMax); // A when Rmin is at most half of Rmax
int ModulationGrade(double ratio);                     // A from 0.70, B 0.60, C 0.50, D 0.40
int DefectsGrade(double ratio);                        // A up to 0.15, B 0.20, C 0.25, D 0.30
int DecodabilityGrade(double ratio);                   // A from 0.62, B 0.50, C 0.37, D 0.25

} // namespace stripewell::grade
