// SPDX-License-Identifier: MIT
#include "grade/GradeReport.h"

#include "grade/ProfilePlot.h"
#include "tests/core/grade/GradePictures.h"
#include "tests/support/Drawing.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>

namespace stripewell::grade {
namespace {

using testing::Inputs;

std::size_t Count(const std::string& text, const std::string& what) {
    std::size_t count = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

GradeReport WithAddOn() {
    return GradePicture(
        Grey(Drawn(Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"))),
        {}, "label.png");
}

TEST(GradeReport, TextSaysTheGradeTheApertureAndEveryLine) {
    const std::string text = GradeReportText(WithAddOn());
    EXPECT_TRUE(text.starts_with("Grade of \"label.png\": 4.0/06/670 (A)\n"
                                 "Aperture 0.150 mm at the picture's 1200 dpi (GS1's 06 for UPC "
                                 "symbols).\n"
                                 "Reflectance: pixel value 0 (black) stands for 0.0 %, 255 (white) "
                                 "for 100.0 % (not calibrated); a picture has no light, 670 nm is "
                                 "stated.\n"))
        << text;
    EXPECT_NE(text.find("UPC-A 712345678904 with add-on 54495: 4.0/06/670 (A)\n"),
              std::string::npos);
    EXPECT_NE(text.find("  Add-on 54495: 4.0/06/670 (A)\n"), std::string::npos);
    EXPECT_NE(text.find("gap 9.0 modules (7 to 12)"), std::string::npos);
    // Ten lines for the symbol and ten for the add-on, every parameter graded A.
    EXPECT_EQ(
        Count(text, "     1  A       100.0  0.0 A    100.0 A  100.0 A  1.00 A  0.00 A   1.00 A"),
        2u)
        << text;
    EXPECT_EQ(Count(text, "\n    10  A"), 2u) << text;

    // A printhead dot that fails leaves a white streak across the bars, narrower than half a
    // module: the bars stand as high, and the line through it finds no bar; the nine others
    // grade A, 36 / 10 in all.
    const formats::Bitmap drawn = Drawn(Inputs(SymbolType::UpcA, "71234567890"));
    const GradeReport clean = GradePicture(Grey(drawn), {}, "clean.png");
    ASSERT_FALSE(clean.error) << clean.error.message();
    const GradedSymbol& symbol = clean.symbols.front();
    const int row = static_cast<int>(symbol.frame.origin.y + symbol.main.lines[4].t);
    scan::GreyPicture streaked = Grey(drawn);
    std::fill_n(streaked.pixels.begin() + static_cast<long>(row - 4) * streaked.width,
                9 * streaked.width, 255);
    const GradeReport streak = GradePicture(streaked, {}, "streak.png");
    ASSERT_FALSE(streak.error) << streak.error.message();
    EXPECT_EQ(streak.symbols.front().main.barTop, symbol.main.barTop);
    EXPECT_EQ(streak.symbols.front().main.barBottom, symbol.main.barBottom);
    const std::string failed = GradeReportText(streak);
    EXPECT_TRUE(failed.starts_with("Grade of \"streak.png\": 3.6/06/670 (A)\n")) << failed;
    EXPECT_EQ(Count(failed, "  line 5 does not decode: no bar starts where the symbol should\n"),
              1u)
        << failed;
    EXPECT_EQ(Count(failed, " does not decode: "), 1u) << failed;
}

TEST(GradeReport, JsonHoldsEveryValueAndGrade) {
    const nlohmann::json json = nlohmann::json::parse(GradeReportJson(WithAddOn()));
    EXPECT_EQ(json["file"], "label.png");
    EXPECT_EQ(json["grade"], 4.0);
    EXPECT_EQ(json["letter"], "A");
    EXPECT_EQ(json["notation"], "4.0/06/670");
    EXPECT_NEAR(json["dots_per_inch"].get<double>(), 1200, 1e-9);
    EXPECT_EQ(json["aperture_mm"], 0.15);
    EXPECT_EQ(json["reflectance"]["calibrated"], false);
    ASSERT_EQ(json["symbols"].size(), 1u);
    const nlohmann::json& symbol = json["symbols"][0];
    EXPECT_EQ(symbol["format"], "UPC-A");
    EXPECT_EQ(symbol["digits"], "712345678904");
    EXPECT_EQ(symbol["add_on"], "54495");
    EXPECT_EQ(symbol["add_on_gap_modules"], 9.0);
    for (const char* part : {"main", "add_on_part"}) {
        SCOPED_TRACE(part);
        ASSERT_EQ(symbol[part]["lines"].size(), 10u);
        const nlohmann::json& line = symbol[part]["lines"][0];
        EXPECT_EQ(line["grade"], "A");
        EXPECT_EQ(line["symbol_contrast"]["value"], 100.0);
        EXPECT_EQ(line["symbol_contrast"]["grade"], "A");
        EXPECT_EQ(line["modulation"]["value"], 1.0);
        EXPECT_EQ(line["decodability"]["grade"], "A");
        EXPECT_EQ(line["quiet_zones"]["grade"], "A");
    }
    EXPECT_EQ(symbol["main"]["lines"][0]["decode"]["digits"], "712345678904");
    EXPECT_EQ(symbol["add_on_part"]["lines"][0]["decode"]["digits"], "54495");

    EXPECT_EQ(json["exit"], 0);
    EXPECT_TRUE(json["error"].is_null());

    // A failure has the same fields, each value it could not measure null.
    const nlohmann::json failed =
        nlohmann::json::parse(GradeReportJson(GradePictureFile("/nonexistent/label.png", {}), 1));
    EXPECT_EQ(failed, nlohmann::json::parse(R"({"file": "/nonexistent/label.png", "exit": 1,
        "error": "Cannot read the picture \"/nonexistent/label.png\": No such file or directory",
        "grade": null, "letter": null, "notation": null, "dots_per_inch": null,
        "stated_dots_per_inch": null, "aperture_mm": null, "reflectance": null,
        "wavelength_nm": null, "colour_read_as": null, "symbols": []})"));
    // A report that failed afterwards, under --min-grade, keeps its values and says why.
    const nlohmann::json under =
        nlohmann::json::parse(GradeReportJson(WithAddOn(), 1, "the grade is under B"));
    EXPECT_EQ(under["exit"], 1);
    EXPECT_EQ(under["error"], "the grade is under B");
    EXPECT_EQ(under["letter"], "A");
    EXPECT_EQ(under["symbols"].size(), 1u);
}

// The plot is an SVG that a renderer draws: one profile for each line, the thresholds named, the
// table beside them.
TEST(ProfilePlot, ShowsEveryLinesProfileTheThresholdsAndTheTable) {
    const testing::TempDir folder;
    const GradeReport report = WithAddOn();
    const std::string svg = ProfilePlotSvg(report);
    EXPECT_EQ(Count(svg, "<polyline"), 10u);
    const struct {
        const char* text;
        std::size_t count;
    } labels[] = {{">GT<", 1},
                  {">Rmax<", 2}, // the line's label and the table's row
                  {">Rmin<", 1},
                  {">Line 5<", 1},
                  {">Decodability V<", 1},
                  {">712345678904<", 1},
                  {">quiet zone<", 2},
                  {"the element edges, where it crosses halfway between the two elements' "
                   "reflectances, (Rs + Rb) / 2.<",
                   1}};
    for (const auto& label : labels) {
        EXPECT_EQ(Count(svg, label.text), label.count) << label.text;
    }
    // An edge for each of the 59 elements' boundaries, 60 in all.
    EXPECT_EQ(Count(svg, "stroke=\"#9ab8e0\""), 60u);

    const std::filesystem::path file = folder.path() / "profile.svg";
    ASSERT_FALSE(WriteProfilePlot(report, file.string()));
    EXPECT_EQ(FileText(file), svg);
    const testing::ProcessResult rendered = testing::RunProcess(
        RSVG_CONVERT, {"-o", (folder.path() / "profile.png").string(), file.string()});
    EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
    EXPECT_EQ(rendered.err, "");
}

TEST(ProfilePlot, AWriteThatFailsLeavesTheOldFile) {
    const testing::TempDir folder;
    const std::filesystem::path file = folder.path() / "profile.svg";
    std::ofstream(file) << "old";
    const files::WriteCall full = [](int, const void*, std::size_t) -> ssize_t {
        errno = ENOSPC;
        return -1;
    };
    const formats::OutputError error = WriteProfilePlot(WithAddOn(), file.string(), 0, full);
    ASSERT_TRUE(error);
    EXPECT_EQ(error.message(), "Cannot write the profile plot to \"" + file.string() +
                                   "\": No space left on device");
    EXPECT_EQ(FileText(file), "old");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);

    GradeReport nothing;
    EXPECT_EQ(WriteProfilePlot(nothing, file.string()).message(),
              "There is no graded scan line to plot");
}

} // namespace
} // namespace stripewell::grade
