// SPDX-License-Identifier: MIT
#include "grade/Grades.h"

#include "grade/GradePicture.h"

#include <gtest/gtest.h>

namespace stripewell::grade {
namespace {

// Each scale at its limits: a value on a limit takes the better grade.
TEST(Grades, ScalesTakeTheBetterGradeOnTheirLimits) {
    const struct {
        const char* name;
        int (*scale)(double);
        double value;
        char letter;
    } cases[] = {
        {"SC", SymbolContrastGrade, 70, 'A'},  {"SC", SymbolContrastGrade, 69.9, 'B'},
        {"SC", SymbolContrastGrade, 55, 'B'},  {"SC", SymbolContrastGrade, 40, 'C'},
        {"SC", SymbolContrastGrade, 20, 'D'},  {"SC", SymbolContrastGrade, 19.9, 'F'},
        {"ECmin", EdgeContrastGrade, 15, 'A'}, {"ECmin", EdgeContrastGrade, 14.9, 'F'},
        {"MOD", ModulationGrade, 0.70, 'A'},   {"MOD", ModulationGrade, 0.69, 'B'},
        {"MOD", ModulationGrade, 0.50, 'C'},   {"MOD", ModulationGrade, 0.39, 'F'},
        {"Defects", DefectsGrade, 0.15, 'A'},  {"Defects", DefectsGrade, 0.151, 'B'},
        {"Defects", DefectsGrade, 0.25, 'C'},  {"Defects", DefectsGrade, 0.30, 'D'},
        {"Defects", DefectsGrade, 0.301, 'F'}, {"V", DecodabilityGrade, 0.62, 'A'},
        {"V", DecodabilityGrade, 0.61, 'B'},   {"V", DecodabilityGrade, 0.37, 'C'},
        {"V", DecodabilityGrade, 0.25, 'D'},   {"V", DecodabilityGrade, 0.24, 'F'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        EXPECT_EQ(LetterOf(c.scale(c.value)), c.letter);
    }
    EXPECT_EQ(LetterOf(MinimumReflectanceGrade(40, 80)), 'A');
    EXPECT_EQ(LetterOf(MinimumReflectanceGrade(40.1, 80)), 'F');
}

TEST(Grades, SymbolGradesReadAsVerifiersPrintThem) {
    const struct {
        double grade;
        char letter;
    } means[] = {{4, 'A'},    {3.5, 'A'}, {3.49, 'B'}, {2.5, 'B'}, {1.5, 'C'},
                 {1.49, 'D'}, {0.5, 'D'}, {0.4, 'F'},  {0, 'F'}};
    for (const auto& m : means) {
        EXPECT_EQ(LetterOfMean(m.grade), m.letter) << m.grade;
    }
    GradeReport report;
    report.apertureMm = UpcApertureMm;
    EXPECT_EQ(GradeNotation(3.44, report), "3.4/06/670");
    report.apertureMm = 0.250;
    report.options.wavelengthNm = 660;
    EXPECT_EQ(GradeNotation(4, report), "4.0/10/660");
    report.apertureMm = 0;
    EXPECT_EQ(GradeNotation(1.5, report), "1.5/0.5X/660");

    const struct {
        const char* text;
        std::optional<double> minimum;
    } minima[] = {{"A", 3.5},          {"c", 1.5},
                  {"D", 0.5},          {"F", 0},
                  {"2.5", 2.5},        {"0", 0},
                  {"E", std::nullopt}, {"4.5", std::nullopt},
                  {"", std::nullopt},  {"C+", std::nullopt},
                  {"-1", std::nullopt}};
    for (const auto& m : minima) {
        EXPECT_EQ(ParseMinimumGrade(m.text), m.minimum) << m.text;
    }
}

} // namespace
} // namespace stripewell::grade
