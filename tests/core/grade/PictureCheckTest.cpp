// SPDX-License-Identifier: MIT
#include "grade/PictureCheck.h"

#include "grade/GradeReport.h"
#include "grade/Grades.h"
#include "grade/PictureCheckRun.h"
#include "grade/ProfilePlot.h"
#include "tests/core/grade/GradePictures.h"
#include "tests/support/Drawing.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace stripewell::grade {
namespace {

using testing::Inputs;

PictureCheckRequest Request(std::string file, GradeOptions options = {}) {
    return {std::move(file), options};
}

GradeOptions Options(int lines, std::optional<double> aperture, double black, double white) {
    GradeOptions options;
    options.lines = lines;
    options.apertureMm = aperture;
    options.reflectance = {black, white};
    return options;
}

// What the window asks for is what the helper is asked: every option, exactly, and any file name.
TEST(PictureCheck, TheArgumentsGiveTheRequestBack) {
    const PictureCheckRequest requests[] = {
        Request("label.png"),
        Request("/tmp/a b/label.png", Options(1, 0.15, 0, 100)),
        Request("--lines", Options(100, 2, 12.3, 87.65)),
        Request("-", Options(7, 0.1 + 0.2, 1.0 / 3, 99.9)),
        Request("", Options(10, std::nullopt, 0.05, 100)),
    };
    for (const PictureCheckRequest& request : requests) {
        SCOPED_TRACE(request.file);
        const std::vector<std::string> args = PictureCheckArguments(request);
        const auto parsed = ParsePictureCheckArguments(args);
        ASSERT_TRUE(std::holds_alternative<PictureCheckRequest>(parsed))
            << std::get<std::string>(parsed);
        EXPECT_TRUE(std::get<PictureCheckRequest>(parsed) == request);
    }

    const struct {
        std::vector<std::string> args;
        const char* reason;
    } refused[] = {
        {{}, "give one picture file after --"},
        {{"label.png"}, "label.png needs a value"},
        {{"--", "a.png", "b.png"}, "give one picture file after --"},
        {{"--lines", "ten", "--", "a.png"}, "--lines takes a whole number, not \"ten\""},
        {{"--lines", "10x", "--", "a.png"}, "--lines takes a whole number, not \"10x\""},
        {{"--aperture", "", "--", "a.png"}, "--aperture takes a number, not \"\""},
        {{"--reflectance-min", "nan", "--", "a.png"},
         "--reflectance-min takes a number, not \"nan\""},
        {{"--plot", "x.svg", "--", "a.png"}, "unknown option \"--plot\""},
        {{"--lines"}, "--lines needs a value"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.reason);
        const auto parsed = ParsePictureCheckArguments(c.args);
        ASSERT_TRUE(std::holds_alternative<std::string>(parsed));
        EXPECT_EQ(std::get<std::string>(parsed), c.reason);
    }
}

void ExpectSameValue(const GradedValue& read, const Parameter& graded, int places,
                     const char* name) {
    SCOPED_TRACE(name);
    EXPECT_NEAR(read.value, graded.value, 0.5 * std::pow(10.0, -places) + 1e-12);
    EXPECT_EQ(read.grade, LetterOf(graded.grade));
}

// The window reads from the helper's result line what the grade found: each line's parameters,
// the text report and each symbol's plot, and what each decoder read.
TEST(PictureCheck, TheResultLineCarriesTheGradeTheReportAndThePlots) {
    // Two symbols, the second with an add-on and blurred so that its grades differ.
    const scan::GreyPicture clean = Grey(Drawn(Inputs(SymbolType::UpcA, "71234567890")));
    const scan::GreyPicture blurred = Blurred(
        Grey(Drawn(Inputs(SymbolType::UpcE, "0425261", SupplementKind::TwoDigit, "12"))), 6);
    const scan::GreyPicture picture = Above(clean, blurred, 200);
    const GradeOptions options = Options(5, 0.25, 2, 95);
    const GradeReport report = GradePicture(picture, options, "two.png");
    ASSERT_FALSE(report.error) << report.error.message();
    ASSERT_EQ(report.symbols.size(), 2u);
    const scan::ScanReport scan = scan::ScanPicture(picture);

    const PictureCheckLine line = ReadPictureCheckLine(PictureCheckResultLine(scan, report));
    ASSERT_TRUE(std::holds_alternative<PictureCheck>(line)) << std::get<std::string>(line);
    const PictureCheck& check = std::get<PictureCheck>(line);
    EXPECT_EQ(check.notation, GradeNotation(report.grade, report));
    EXPECT_EQ(check.letter, LetterOfMean(report.grade));
    EXPECT_EQ(check.gradeError, "");
    EXPECT_EQ(check.report, GradeReportText(report));
    EXPECT_EQ(nlohmann::json::parse(check.gradeJson),
              nlohmann::json::parse(GradeReportJson(report)));
    ASSERT_EQ(check.symbols.size(), report.symbols.size());
    for (std::size_t s = 0; s < report.symbols.size(); ++s) {
        SCOPED_TRACE("symbol " + std::to_string(s));
        const GradedSymbol& graded = report.symbols[s];
        const CheckedSymbol& read = check.symbols[s];
        EXPECT_EQ(read.format, graded.format);
        EXPECT_EQ(read.digits, graded.main.digits);
        EXPECT_EQ(read.addOn, graded.addOn ? graded.addOn->digits : "");
        EXPECT_EQ(read.notation, GradeNotation(graded.grade, report));
        EXPECT_EQ(read.plot, ProfilePlotSvg(report, s));
        ASSERT_EQ(read.parts.size(), graded.addOn ? 2u : 1u);
        for (std::size_t p = 0; p < read.parts.size(); ++p) {
            const GradedPart& part = p == 0 ? graded.main : *graded.addOn;
            ASSERT_EQ(read.parts[p].lines.size(), 5u);
            EXPECT_EQ(read.parts[p].digits, part.digits);
            EXPECT_EQ(read.parts[p].letter, LetterOfMean(part.grade));
            for (std::size_t l = 0; l < part.lines.size(); ++l) {
                SCOPED_TRACE("part " + std::to_string(p) + " line " + std::to_string(l + 1));
                const ScanLineGrade& want = part.lines[l];
                const CheckedLine& got = read.parts[p].lines[l];
                EXPECT_EQ(got.grade, LetterOf(want.grade));
                EXPECT_EQ(got.decode, LetterOf(want.decode.grade));
                EXPECT_EQ(got.decodeFailure, want.failure);
                EXPECT_NEAR(got.rMax, want.rMax, 0.005 + 1e-12);
                ExpectSameValue(got.rMin, want.rMin, 2, "Rmin");
                ExpectSameValue(got.symbolContrast, want.symbolContrast, 2, "SC");
                ExpectSameValue(got.edgeContrast, want.edgeContrast, 2, "ECmin");
                ExpectSameValue(got.modulation, want.modulation, 3, "MOD");
                ExpectSameValue(got.defects, want.defects, 3, "Defects");
                ExpectSameValue(got.decodability, want.decodability, 3, "Decodability");
                EXPECT_NEAR(got.quietLeft, want.quietLeft, 0.005 + 1e-12);
                EXPECT_NEAR(got.quietRight, want.quietRight, 0.005 + 1e-12);
                EXPECT_EQ(got.quietLeftAtLeast, want.quietLeftOpen);
                EXPECT_EQ(got.quietRightAtLeast, want.quietRightOpen);
                EXPECT_EQ(got.quietZones, LetterOf(want.quietZones.grade));
            }
        }
    }
    // The blurred symbol grades lower than the clean one, so the table has grades to tell apart.
    EXPECT_LT(report.symbols[1].grade, report.symbols[0].grade);

    ASSERT_EQ(check.zxing.size(), scan.symbols.size());
    ASSERT_EQ(check.zbar.size(), scan.zbarSymbols.size());
    for (std::size_t i = 0; i < scan.symbols.size(); ++i) {
        EXPECT_EQ(check.zxing[i].digits, scan.symbols[i].digits);
        EXPECT_EQ(check.zxing[i].addOn, scan.symbols[i].addOn);
    }
    for (std::size_t i = 0; i < scan.zbarSymbols.size(); ++i) {
        EXPECT_EQ(check.zbar[i].format, scan.zbarSymbols[i].format);
        EXPECT_EQ(check.zbar[i].digits, scan.zbarSymbols[i].digits);
    }
    const formats::OutputError disagreement = scan::CompareDecoders(scan);
    EXPECT_EQ(check.decodersDisagree, disagreement ? disagreement.message() : "");
}

TEST(PictureCheck, APictureWithoutAGradeSaysWhy) {
    const struct {
        const char* name;
        scan::GreyPicture picture;
        const char* gradeError;
    } cases[] = {
        {"white", Grey(formats::Bitmap::White(400, 300)),
         "No UPC-A or UPC-E symbol was found in \"white.png\""},
        {"unread",
         [] {
             scan::GreyPicture unread;
             unread.error = formats::OutputError("Cannot read the picture \"unread.png\": no");
             return unread;
         }(),
         "Cannot read the picture \"unread.png\": no"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GradeReport report = GradePicture(c.picture, {}, std::string(c.name) + ".png");
        const scan::ScanReport scan = scan::ScanPicture(c.picture);
        const PictureCheckLine line = ReadPictureCheckLine(PictureCheckResultLine(scan, report));
        ASSERT_TRUE(std::holds_alternative<PictureCheck>(line)) << std::get<std::string>(line);
        const PictureCheck& check = std::get<PictureCheck>(line);
        EXPECT_EQ(check.gradeError, c.gradeError);
        EXPECT_EQ(check.notation, "");
        EXPECT_TRUE(check.symbols.empty());
        EXPECT_TRUE(check.zxing.empty());
        EXPECT_TRUE(check.zbar.empty());
        EXPECT_EQ(check.decodersDisagree, "");
        EXPECT_EQ(check.report, std::string(c.gradeError) + "\n");
    }
}

// The helper's steps come before its result, each on a line of its own; a line that is not one
// of them is told apart, never taken for a result.
TEST(PictureCheck, TheHelperWritesItsStepsThenItsResult) {
    std::ostringstream out;
    RunPictureCheck(Request("/nonexistent/label.png"), out);
    std::istringstream lines(out.str());
    std::string text;
    std::vector<PictureCheckLine> read;
    while (std::getline(lines, text)) {
        read.push_back(ReadPictureCheckLine(text));
    }
    ASSERT_EQ(read.size(), 3u) << out.str();
    for (int step = 1; step <= 2; ++step) {
        ASSERT_TRUE(std::holds_alternative<PictureCheckStep>(read[step - 1]));
        EXPECT_EQ(std::get<PictureCheckStep>(read[step - 1]).step, step);
        EXPECT_EQ(std::get<PictureCheckStep>(read[step - 1]).steps, PictureCheckSteps);
    }
    ASSERT_TRUE(std::holds_alternative<PictureCheck>(read[2]));
    EXPECT_EQ(std::get<PictureCheck>(read[2]).readError,
              "Cannot read the picture \"/nonexistent/label.png\": No such file or directory");

    const struct {
        const char* line;
        const char* reason;
    } garbled[] = {
        {"", "a line that is not JSON"},
        {"{\"result\": ", "a line that is not JSON"},
        {"[1, 2]", "a line that is not JSON"},
        {"{\"other\": 1}", "a line that is neither a step nor the result"},
        {"{\"step\": \"one\", \"steps\": 2, \"doing\": \"x\"}",
         "a line without what it should hold"},
        {"{\"result\": {\"decoders\": {}}}", "a line without what it should hold"},
    };
    for (const auto& c : garbled) {
        SCOPED_TRACE(c.line);
        const PictureCheckLine line = ReadPictureCheckLine(c.line);
        ASSERT_TRUE(std::holds_alternative<std::string>(line));
        EXPECT_TRUE(std::get<std::string>(line).starts_with(c.reason))
            << std::get<std::string>(line);
    }
}

} // namespace
} // namespace stripewell::grade
