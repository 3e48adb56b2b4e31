// SPDX-License-Identifier: MIT
#include "grade/GradePicture.h"

#include "drawing/DrawGraphic.h"
#include "formats/PictureWriters.h"
#include "grade/GradeReport.h"
#include "grade/Grades.h"
#include "tests/core/grade/GradePictures.h"
#include "tests/support/Drawing.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <gtest/gtest.h>

namespace stripewell::grade {
namespace {

using testing::Inputs;

// Every line of every part graded as the letter says.
::testing::AssertionResult EveryLineGrades(const GradeReport& report, char letter) {
    if (report.error) {
        return ::testing::AssertionFailure() << report.error.message();
    }
    for (const GradedSymbol& symbol : report.symbols) {
        for (const GradedPart* part : {&symbol.main, symbol.addOn ? &*symbol.addOn : nullptr}) {
            if (part == nullptr) {
                continue;
            }
            if (!part->failure.empty() || part->lines.empty()) {
                return ::testing::AssertionFailure() << part->digits << ": " << part->failure;
            }
            for (std::size_t i = 0; i < part->lines.size(); ++i) {
                const ScanLineGrade& line = part->lines[i];
                if (LetterOf(line.grade) != letter) {
                    return ::testing::AssertionFailure()
                           << part->digits << " line " << i + 1 << " grades "
                           << LetterOf(line.grade) << " (" << line.failure << ")";
                }
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// Our export at 1200 dpi and 48 points (96 for height A, which halves the size) has modules of 20
// pixels; each file format reads back with the resolution its header states, in which an
// aperture of 0.150 mm is 7.09 pixels (47244 pixels per metre are 1199.998 dpi). A GIF states
// none: the aperture is half a module.
TEST(GradePicture, OurExportGradesAOnEveryLine) {
    const testing::TempDir folder;
    const struct {
        MakeInputs inputs;
        formats::PictureFormat format;
        const char* format_name;
        const char* digits;
        const char* addOn;
        double aperturePixels;
        const char* notation;
    } cases[] = {
        {Inputs(SymbolType::UpcA, "71234567890"), formats::PictureFormat::Png, "UPC-A",
         "712345678904", "", 0.150 / 25.4 * 1200, "4.0/06/670"},
        {Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
         formats::PictureFormat::Bmp, "UPC-A", "712345678904", "54495", 0.150 / 25.4 * 1200,
         "4.0/06/670"},
        {Inputs(SymbolType::UpcE, "4252614", SupplementKind::TwoDigit, "05"),
         formats::PictureFormat::Png, "UPC-E", "04252614", "05", 0.150 / 25.4 * 1200, "4.0/06/670"},
        {Inputs(SymbolType::UpcA, "03600029145", SupplementKind::None, "", BarHeight::A, false),
         formats::PictureFormat::Gif, "UPC-A", "036000291452", "", 10, "4.0/0.5X/670"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        drawing::GraphicInputs graphic =
            testing::ExportInputs(c.inputs, formats::ExportResolution::Dpi1200);
        graphic.pointSize = c.inputs.Height == BarHeight::A ? 96 : 48;
        const std::string file =
            (folder.path() / formats::ForceExtension(c.digits, c.format)).string();
        ASSERT_DOUBLE_EQ(drawing::ModulePixels(graphic), 20);
        ASSERT_FALSE(
            formats::WritePicture(drawing::DrawGraphic(graphic).picture, c.format, 1200, file));
        const GradeReport report = GradePictureFile(file, {});
        ASSERT_TRUE(EveryLineGrades(report, 'A'));
        ASSERT_EQ(report.symbols.size(), 1u);
        const GradedSymbol& symbol = report.symbols.front();
        EXPECT_EQ(symbol.format, c.format_name);
        EXPECT_EQ(symbol.main.digits, c.digits);
        EXPECT_EQ(symbol.main.lines.size(), 10u);
        EXPECT_NEAR(symbol.main.module, 20, 0.01);
        EXPECT_EQ(symbol.addOn ? symbol.addOn->digits : "", c.addOn);
        EXPECT_NEAR(symbol.aperturePixels, c.aperturePixels, 1e-4);
        EXPECT_EQ(report.grade, 4);
        EXPECT_EQ(GradeNotation(report.grade, report), c.notation);
        for (const ScanLineGrade& line : symbol.main.lines) {
            EXPECT_EQ(line.digits, c.digits);
            EXPECT_NEAR(line.symbolContrast.value, 100, 1e-9);
            EXPECT_NEAR(line.decodability.value, 1, 0.01);
        }
    }
}

// Bars and spaces of chosen greys, and 1-module bars and spaces of greys nearer each other, as
// ink spread and a wide aperture make them: the profile reaches each grey in full through the
// 7-pixel aperture, so SC is the wide spaces' reflectance less the wide bars', Rmin the wide
// bars', and the modulation the narrow bars' and spaces' edge contrast over SC. Each case lies
// well inside its band.
TEST(GradePicture, GreyLevelsGiveTheGradesTheirThresholdsSay) {
    const formats::Bitmap drawn = Drawn(Inputs(SymbolType::UpcA, "71234567890"));
    const struct {
        double bar; // per cent
        double space;
        double narrowBar; // 0: as the other bars and spaces
        double narrowSpace;
        char symbolContrast;
        char rMin;
        char modulation;
    } cases[] = {
        {5, 90, 0, 0, 'A', 'A', 'A'},   // SC 85
        {10, 72, 0, 0, 'B', 'A', 'A'},  // SC 62
        {15, 62, 0, 0, 'C', 'A', 'A'},  // SC 47
        {20, 50, 0, 0, 'D', 'A', 'A'},  // SC 30
        {55, 100, 0, 0, 'C', 'F', 'A'}, // Rmin 55, over half of Rmax
        {5, 90, 10, 80, 'A', 'A', 'A'}, // MOD 70 / 85 = 0.82
        {5, 90, 20, 75, 'A', 'A', 'B'}, // MOD 0.65
        {5, 90, 23, 70, 'A', 'A', 'C'}, // MOD 0.55
        {5, 90, 25, 62, 'A', 'A', 'D'}, // MOD 0.44
        {5, 90, 30, 58, 'A', 'A', 'F'}, // MOD 0.33
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bar) + " " + std::to_string(c.space) + " " +
                     std::to_string(c.narrowBar) + " " + std::to_string(c.narrowSpace));
        const std::uint8_t bar = Level(c.bar);
        const std::uint8_t space = Level(c.space);
        const std::uint8_t narrowBar = c.narrowBar > 0 ? Level(c.narrowBar) : bar;
        const std::uint8_t narrowSpace = c.narrowSpace > 0 ? Level(c.narrowSpace) : space;
        const GradeReport report =
            GradePicture(Painted(drawn, bar, space, narrowBar, narrowSpace, 20), {}, "grey");
        ASSERT_FALSE(report.error) << report.error.message();
        ASSERT_EQ(report.symbols.size(), 1u);
        const GradedPart& part = report.symbols.front().main;
        ASSERT_EQ(part.lines.size(), 10u) << part.failure;
        const double contrast = (space - bar) / 2.55;
        for (const ScanLineGrade& line : part.lines) {
            EXPECT_EQ(line.digits, "712345678904") << line.failure;
            EXPECT_NEAR(line.symbolContrast.value, contrast, 1e-6);
            EXPECT_NEAR(line.rMin.value, bar / 2.55, 1e-6);
            EXPECT_NEAR(line.edgeContrast.value, (narrowSpace - narrowBar) / 2.55, 1e-6);
            EXPECT_NEAR(line.modulation.value, (narrowSpace - narrowBar) / 2.55 / contrast, 1e-6);
            EXPECT_EQ(LetterOf(line.symbolContrast.grade), c.symbolContrast);
            EXPECT_EQ(LetterOf(line.rMin.grade), c.rMin);
            EXPECT_EQ(LetterOf(line.modulation.grade), c.modulation);
            EXPECT_EQ(LetterOf(line.grade), std::max({c.symbolContrast, c.rMin, c.modulation}));
        }
    }
}

// Calibrated, pixel value 0 stands for 5 % and 255 for 85 %: SC 80 %.
TEST(GradePicture, ACalibratedScaleSetsTheReflectances) {
    GradeOptions options;
    options.reflectance = {5, 85};
    const GradeReport report =
        GradePicture(Grey(Drawn(Inputs(SymbolType::UpcA, "71234567890"))), options, "calibrated");
    ASSERT_FALSE(report.error) << report.error.message();
    for (const ScanLineGrade& line : report.symbols.front().main.lines) {
        EXPECT_NEAR(line.rMax, 85, 1e-9);
        EXPECT_NEAR(line.rMin.value, 5, 1e-9);
        EXPECT_NEAR(line.symbolContrast.value, 80, 1e-9);
        EXPECT_EQ(line.grade, GradeA);
    }
}

// Symbol contrast under 20 % fails, however the symbol is found.
TEST(GradePicture, SymbolContrastUnderTwentyPerCentFails) {
    const formats::Bitmap drawn = Drawn(Inputs(SymbolType::UpcA, "71234567890"));
    const GradeReport report =
        GradePicture(Painted(drawn, Level(5), Level(17), Level(5), Level(17), 20), {}, "faint");
    ASSERT_FALSE(report.error) << report.error.message();
    const GradedPart& part = report.symbols.front().main;
    ASSERT_EQ(part.lines.size(), 10u) << part.failure;
    for (const ScanLineGrade& line : part.lines) {
        EXPECT_NEAR(line.symbolContrast.value, (Level(17) - Level(5)) / 2.55, 1e-6);
        EXPECT_EQ(LetterOf(line.symbolContrast.grade), 'F');
        EXPECT_EQ(LetterOf(line.edgeContrast.grade), 'F');
        EXPECT_EQ(line.grade, 0);
    }
    EXPECT_EQ(report.grade, 0);
}

// The quiet zones GS1 asks for: 9 modules each side of UPC-A. A picture cut 5 modules from the
// bars fails them on every line; one cut at 10 modules does not.
// A picture that ends at the symbol's last bar, or starts at its first, has no edge past it: the
// reference decode reads no symbol there, an F, and nothing is read past the edges found.
TEST(GradePicture, APictureThatEndsAtTheBarsIsNotDecoded) {
    const formats::Bitmap drawn = Drawn(Inputs(SymbolType::UpcA, "71234567890"));
    const auto [firstBar, lastBar] = BarsOnRow(drawn, drawn.height / 2);
    for (const auto& [left, right] :
         {std::pair{0, lastBar + 1}, std::pair{firstBar, drawn.width}}) {
        const GradeReport report = GradePicture(Grey(Cropped(drawn, left, right)), {}, "cut");
        ASSERT_FALSE(report.error) << report.error.message();
        ASSERT_EQ(report.symbols.size(), 1u);
        EXPECT_EQ(report.symbols.front().main.failure,
                  "the reference decode reads no UPC-A symbol where it was found: the line ends "
                  "inside the symbol");
        EXPECT_EQ(report.grade, 0);
    }
}

TEST(GradePicture, AQuietZoneCutShortFails) {
    const formats::Bitmap drawn = Drawn(Inputs(SymbolType::UpcA, "71234567890"));
    const auto [firstBar, lastBar] = BarsOnRow(drawn, drawn.height / 2);
    const struct {
        const char* name;
        int left;  // the picture's first column
        int right; // one past its last
        double quietLeft;
        double quietRight;
        char grade;
    } cases[] = {
        {"left 5", firstBar - 5 * 20, drawn.width, 5, 12, 'F'},
        {"left 10", firstBar - 10 * 20, drawn.width, 10, 12, 'A'},
        {"right 5", 0, lastBar + 5 * 20, 12, 5, 'F'},
        {"right 10", 0, lastBar + 10 * 20, 12, 10, 'A'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GradeReport report = GradePicture(Grey(Cropped(drawn, c.left, c.right)), {}, c.name);
        ASSERT_FALSE(report.error) << report.error.message();
        const GradedPart& part = report.symbols.front().main;
        ASSERT_EQ(part.lines.size(), 10u) << part.failure;
        for (const ScanLineGrade& line : part.lines) {
            EXPECT_EQ(line.digits, "712345678904") << line.failure;
            // Past 12 modules the profile ends: the quiet zone is at least that.
            EXPECT_NEAR(std::min(line.quietLeft, 12.0), c.quietLeft, 0.1);
            EXPECT_NEAR(std::min(line.quietRight, 12.0), c.quietRight, 0.1);
            EXPECT_EQ(LetterOf(line.quietZones.grade), c.grade);
            EXPECT_EQ(LetterOf(line.grade), c.grade);
        }
    }
}

// A light spot a module wide down the middle of a 4-module bar: every line sees the bar dip to
// black on both sides of it and rise to the spot's grey inside, an ERN of the spot's reflectance
// over a symbol contrast of 100 %.
TEST(GradePicture, ASpotInABarGivesTheDefectsGradeItsNonUniformityImplies) {
    const formats::Bitmap drawn = Drawn(Inputs(SymbolType::UpcA, "71234567890"));
    const struct {
        double spot; // per cent
        char defects;
    } cases[] = {{10, 'A'}, {17.5, 'B'}, {22.5, 'C'}, {27.5, 'D'}, {35, 'F'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spot);
        const std::uint8_t spot = Level(c.spot);
        const GradeReport report =
            GradePicture(WithSpotInWidestBar(drawn, spot, 20), {}, "spotted");
        ASSERT_FALSE(report.error) << report.error.message();
        const GradedPart& part = report.symbols.front().main;
        ASSERT_EQ(part.lines.size(), 10u) << part.failure;
        for (const ScanLineGrade& line : part.lines) {
            EXPECT_EQ(line.digits, "712345678904") << line.failure;
            EXPECT_NEAR(line.ernMax, spot / 2.55, 1e-6);
            EXPECT_NEAR(line.defects.value, spot / 255.0, 1e-6);
            EXPECT_EQ(LetterOf(line.defects.grade), c.defects);
            EXPECT_EQ(LetterOf(line.grade), c.defects);
        }
    }
}

// A picture turned a quarter, a half and three quarters grades as it does upright: the same
// lines through the same bars, read the other way through the picture.
TEST(GradePicture, TurnedPicturesGradeAsUpright) {
    const scan::GreyPicture upright =
        Grey(Drawn(Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495")));
    const GradeReport expected = GradePicture(upright, {}, "upright");
    ASSERT_TRUE(EveryLineGrades(expected, 'A'));
    scan::GreyPicture turned = upright;
    for (const int degrees : {90, 180, 270}) {
        SCOPED_TRACE(degrees);
        turned = TurnedClockwise(turned);
        const GradeReport report = GradePicture(turned, {}, "turned");
        ASSERT_FALSE(report.error) << report.error.message();
        ASSERT_EQ(report.symbols.size(), 1u);
        const GradedSymbol& symbol = report.symbols.front();
        const GradedSymbol& reference = expected.symbols.front();
        ASSERT_TRUE(symbol.addOn.has_value());
        EXPECT_NEAR(symbol.addOnGap, reference.addOnGap, 1e-9);
        for (const auto& [part, want] : {std::pair{&symbol.main, &reference.main},
                                         std::pair{&*symbol.addOn, &*reference.addOn}}) {
            ASSERT_EQ(part->lines.size(), want->lines.size()) << part->failure;
            EXPECT_NEAR(part->barBottom - part->barTop, want->barBottom - want->barTop, 1e-9);
            for (std::size_t i = 0; i < part->lines.size(); ++i) {
                const ScanLineGrade& line = part->lines[i];
                const ScanLineGrade& same = want->lines[i];
                EXPECT_EQ(line.digits, same.digits);
                EXPECT_EQ(line.grade, same.grade);
                EXPECT_NEAR(line.symbolContrast.value, same.symbolContrast.value, 1e-9);
                EXPECT_NEAR(line.edgeContrast.value, same.edgeContrast.value, 1e-9);
                EXPECT_NEAR(line.defects.value, same.defects.value, 1e-9);
                EXPECT_NEAR(line.decodability.value, same.decodability.value, 1e-9);
                EXPECT_NEAR(line.quietLeft, same.quietLeft, 1e-9);
                EXPECT_NEAR(line.quietRight, same.quietRight, 1e-9);
                ASSERT_EQ(line.edges.size(), same.edges.size());
                for (std::size_t e = 0; e < line.edges.size(); ++e) {
                    EXPECT_NEAR(line.edges[e] - line.edges.front(),
                                same.edges[e] - same.edges.front(), 1e-9);
                }
            }
        }
    }
}

// A label stuck on a little askew: the scan lines still cross the bars square, through the
// same bar height, and grade as upright but for the pixels' interpolation at the edges.
TEST(GradePicture, ASkewedPictureIsScannedAcrossItsBars) {
    const scan::GreyPicture upright = Grey(Drawn(Inputs(SymbolType::UpcA, "71234567890")));
    const GradeReport expected = GradePicture(upright, {}, "upright");
    ASSERT_TRUE(EveryLineGrades(expected, 'A'));
    const GradedPart& reference = expected.symbols.front().main;
    for (const double degrees : {-6.0, 3.0, 8.0}) {
        SCOPED_TRACE(degrees);
        const GradeReport report = GradePicture(Skewed(upright, degrees), {}, "skewed");
        ASSERT_TRUE(EveryLineGrades(report, 'A'));
        const GradedSymbol& symbol = report.symbols.front();
        const double turned = std::atan2(symbol.frame.along.y, symbol.frame.along.x);
        EXPECT_NEAR(turned * 180 / 3.14159265358979323846, degrees, 0.1);
        EXPECT_NEAR(symbol.main.barBottom - symbol.main.barTop,
                    reference.barBottom - reference.barTop, 3);
        EXPECT_NEAR(symbol.main.module, 20, 0.05);
        for (const ScanLineGrade& line : symbol.main.lines) {
            EXPECT_EQ(line.digits, "712345678904");
            EXPECT_GT(line.decodability.value, 0.9);
        }
    }
}

// Narrowed bars leave the similar-edge distances alone but bring the bars of 1, 2, 7 and 8
// towards the threshold between them: a reduction of r pixels of a 20-pixel module leaves a
// decodability of 1 - 2 r / 20. The same picture with its bars grown by r again, as a press
// spreads ink, grades as the bars were drawn.
TEST(GradePicture, ReducedBarsGrownBackByInkSpreadGradeAsDrawn) {
    const MakeInputs inputs = Inputs(SymbolType::UpcA, "71234567890");
    const GradeReport drawn = GradePicture(Grey(Drawn(inputs)), {}, "drawn");
    ASSERT_TRUE(EveryLineGrades(drawn, 'A'));
    const ScanLineGrade& nominal = drawn.symbols.front().main.lines.front();
    for (const int pixels : {2, 4, 6}) {
        SCOPED_TRACE(pixels);
        const formats::Bitmap reduced =
            Drawn(inputs, {static_cast<double>(pixels), units::Unit::Pixels});
        const GradeReport narrow = GradePicture(Grey(reduced), {}, "reduced");
        const GradeReport spread = GradePicture(Grey(Grown(reduced, pixels)), {}, "spread");
        ASSERT_FALSE(narrow.error) << narrow.error.message();
        ASSERT_FALSE(spread.error) << spread.error.message();
        const GradedPart& narrowPart = narrow.symbols.front().main;
        const GradedPart& spreadPart = spread.symbols.front().main;
        ASSERT_EQ(narrowPart.lines.size(), 10u) << narrowPart.failure;
        ASSERT_EQ(spreadPart.lines.size(), 10u) << spreadPart.failure;
        for (std::size_t i = 0; i < 10; ++i) {
            EXPECT_NEAR(narrowPart.lines[i].decodability.value, 1 - 2.0 * pixels / 20, 1e-6);
            EXPECT_NEAR(spreadPart.lines[i].decodability.value, nominal.decodability.value, 1e-6);
            EXPECT_EQ(spreadPart.lines[i].decodability.grade, nominal.decodability.grade);
        }
        EXPECT_EQ(spread.grade, drawn.grade);
    }
}

// zint draws its own bars and quiet zones: its pictures grade A as well. Its PNG states no
// resolution, so the aperture is half a module.
TEST(GradePicture, ZintPicturesGradeA) {
    if (std::string(ZINT).empty()) {
        GTEST_SKIP() << "zint is not installed (apt-get install zint): no zint picture to grade";
    }
    const testing::TempDir folder;
    const struct {
        const char* symbology;
        const char* data;
        const char* digits;
        const char* addOn;
    } cases[] = {
        {"UPCA", "71234567890", "712345678904", ""},
        {"UPCA", "71234567890+54495", "712345678904", "54495"},
        {"UPCE", "0425261", "04252614", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        const std::string file = (folder.path() / (std::string(c.symbology) + ".png")).string();
        const testing::ProcessResult made = testing::RunProcess(
            ZINT, {"-b", c.symbology, "-d", c.data, "--scale=4", "--quietzones", "-o", file});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const GradeReport report = GradePictureFile(file, {});
        ASSERT_TRUE(EveryLineGrades(report, 'A'));
        ASSERT_EQ(report.symbols.size(), 1u);
        EXPECT_EQ(report.symbols.front().main.digits, c.digits);
        EXPECT_EQ(report.symbols.front().addOn ? report.symbols.front().addOn->digits : "",
                  c.addOn);
        EXPECT_EQ(report.apertureMm, 0);
        EXPECT_NEAR(report.symbols.front().aperturePixels, report.symbols.front().main.module / 2,
                    0.1);
        EXPECT_EQ(LetterOfMean(report.grade), 'A');
    }
}

// A header may state any resolution; one that no printer or scanner gives is not used, and the
// picture is graded as one that states none, with an aperture of half a module: 1 pixel a metre,
// the 2^31 - 1 and 2^32 - 1 pixels a metre of a BMP's and a PNG's largest fields, and either side
// of the bounds. Inside them the aperture is 0.150 mm at the stated resolution, wide or narrow.
TEST(GradePicture, AResolutionNoPrinterOrScannerGivesIsNotUsed) {
    const scan::GreyPicture drawn = Grey(Drawn(Inputs(SymbolType::UpcA, "71234567890")));
    const struct {
        double x;
        double y;
        bool used;
        const char* stated; // as the report says it, when it is not used
    } cases[] = {
        {0.0254, 0.0254, false, "0.0254"},
        {19.4, 19.4, false, "19.4"},
        {19.6, 19.6, true, ""},
        {20, 20, true, ""},
        {1200, 1200, true, ""},
        {20000, 20000, true, ""},
        {20000.4, 20000.4, true, ""},
        {20001, 20001, false, "20001"},
        {100000, 100000, false, "100000"},
        {2147483647 * 0.0254, 2147483647 * 0.0254, false, "54546085"},
        {4294967295 * 0.0254, 4294967295 * 0.0254, false, "109092169"},
        {1200, 0.0254, false, "5.521"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " by " + std::to_string(c.y));
        scan::GreyPicture picture = drawn;
        picture.dotsPerInchX = c.x;
        picture.dotsPerInchY = c.y;
        const GradeReport report = GradePicture(picture, {}, "label.png");
        ASSERT_FALSE(report.error) << report.error.message();
        ASSERT_EQ(report.symbols.size(), 1u);
        EXPECT_NEAR(report.statedDotsPerInch, std::sqrt(c.x * c.y), 1e-6);
        const double aperture = report.symbols.front().aperturePixels;
        const std::string text = GradeReportText(report);
        if (c.used) {
            EXPECT_EQ(report.dotsPerInch, c.x);
            EXPECT_EQ(report.apertureMm, UpcApertureMm);
            EXPECT_NEAR(aperture, 0.150 / 25.4 * c.x, 1e-9);
            EXPECT_NE(text.find("Aperture 0.150 mm at the picture's "), std::string::npos) << text;
            continue;
        }
        EXPECT_EQ(report.dotsPerInch, 0);
        EXPECT_EQ(report.apertureMm, 0);
        EXPECT_NEAR(aperture, 10, 0.01);
        EXPECT_EQ(LetterOfMean(report.grade), 'A');
        EXPECT_NE(text.find(std::string("\nAperture half a module: the picture states ") +
                            c.stated +
                            " dpi, which no printer or scanner gives (a picture to grade states "
                            "20 to 20000 dpi), so its resolution is not used.\n"),
                  std::string::npos)
            << text;
    }
}

TEST(GradePicture, RefusesWhatItCannotGradeWithTheReason) {
    const scan::GreyPicture upright = Grey(Drawn(Inputs(SymbolType::UpcA, "71234567890")));
    scan::GreyPicture noResolution = upright;
    noResolution.dotsPerInchX = noResolution.dotsPerInchY = 0;
    scan::GreyPicture blank = upright;
    std::fill(blank.pixels.begin(), blank.pixels.end(), 255);
    GradeOptions noLines;
    noLines.lines = 0;
    GradeOptions aperture;
    aperture.apertureMm = 0.25;
    GradeOptions inverted;
    inverted.reflectance = {80, 10};
    scan::GreyPicture wrongResolution = upright;
    wrongResolution.dotsPerInchX = wrongResolution.dotsPerInchY = 0.0254;
    // 120 by 100 pixels at 20000 dpi, in which 0.150 mm is 118 pixels.
    scan::GreyPicture small;
    small.width = 120;
    small.height = 100;
    small.pixels.assign(120 * 100, 255);
    small.dotsPerInchX = small.dotsPerInchY = 20000;
    const struct {
        const scan::GreyPicture& picture;
        GradeOptions options;
        std::string error;
    } cases[] = {
        {blank, {}, "No UPC-A or UPC-E symbol was found in \"label\""},
        {upright, noLines, "The number of scan lines must be from 1 to 100, not 0"},
        {noResolution, aperture,
         "The picture \"label\" states no resolution, so an aperture in millimetres cannot be "
         "used; without one the aperture is half a module"},
        {upright, inverted,
         "The reflectances of black and white must be from 0 to 100 %, black the lower"},
        {wrongResolution, aperture,
         "The picture \"label\" states 0.0254 dpi, which no printer or scanner gives (a picture "
         "to grade states 20 to 20000 dpi), so an aperture in millimetres cannot be used; without "
         "one the aperture is half a module"},
        {small,
         {},
         "The aperture, 0.150 mm, is 118 pixels wide at the 20000 dpi the picture states: wider "
         "than the picture, 120 by 100 pixels"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GradePicture(c.picture, c.options, "label").error.message(), c.error);
    }
    EXPECT_EQ(GradePictureFile("/nonexistent/label.png", {}).error.message(),
              "Cannot read the picture \"/nonexistent/label.png\": No such file or directory");
}

} // namespace
} // namespace stripewell::grade
