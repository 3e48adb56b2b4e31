// SPDX-License-Identifier: MIT
#include "cli/Verify.h"
#include "drawing/DrawGraphic.h"
#include "formats/PictureWriters.h"
#include "tests/programs/cli/CliOutput.h"
#include "tests/support/Drawing.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QString>
#include <QTransform>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>

namespace stripewell {
namespace {

using testing::RunProcess;
using testing::WithoutMagnificationWarnings;

// A UPC-A picture drawn by ZXing-cpp's writer with modules of the given width in pixels.
std::string OtherToolsPicture(const std::filesystem::path& folder, const std::string& digits,
                              int modulePixels) {
    const ZXing::BitMatrix bits =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::UPCA).setMargin(10).encode(digits, 0, 0);
    formats::Bitmap picture = formats::Bitmap::White(bits.width() * modulePixels, 80);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (bits.get(x / modulePixels, 0)) {
                picture.setBlack(x, y);
            }
        }
    }
    const std::string file = (folder / ("other" + std::to_string(modulePixels) + ".png")).string();
    EXPECT_FALSE(formats::WritePicture(picture, formats::PictureFormat::Png, 300, file));
    return file;
}

TEST(CliVerify, PrintsWhatAScannerReads) {
    const testing::TempDir folder;
    const std::string ours = (folder.path() / "ours.gif").string();
    ASSERT_EQ(RunProcess(STRIPEWELL_CLI, {"export", "--sup5", "54495", "--resolution", "300",
                                          "--format", "gif", "-o", ours, "71234567890"})
                  .exitCode,
              0);
    const std::string blank = (folder.path() / "blank.png").string();
    const formats::Bitmap white = formats::Bitmap::White(200, 100);
    ASSERT_FALSE(formats::WritePicture(white, formats::PictureFormat::Png, 300, blank));
    const std::string notAPicture = (folder.path() / "notes.png").string();
    ASSERT_EQ(RunProcess("/bin/sh", {"-c", "echo hello > \"$0\"", notAPicture}).exitCode, 0);
    const std::string other3 = OtherToolsPicture(folder.path(), "03600029145", 3);
    const std::string other1 = OtherToolsPicture(folder.path(), "03600029145", 1);

    const struct {
        std::vector<std::string> args;
        int code;
        std::string out;
        std::string err;
    } cases[] = {
        {{"verify", ours}, 0, "UPC-A 712345678904 54495\n", ""},
        {{"verify", "--json", ours},
         0,
         R"({"file":")" + ours +
             R"(","exit":0,"error":null,"symbols":[{"format":"UPC-A","digits":"712345678904","add_on":"54495","module_pixels":5.0}]})"
             "\n",
         ""},
        {{"verify", other3}, 0, "UPC-A 036000291452\n", ""},
        {{"verify", other1},
         0,
         "UPC-A 036000291452\n",
         "stripewell-cli: warning: " + other1 +
             ": a bar module is 1.0 pixels wide; under 2 pixels it prints unreliably\n"
             "stripewell-cli: warning: " +
             other1 +
             ": the decoders disagree: ZXing-cpp reads UPC-A 036000291452, zbar reads nothing\n"},
        {{"verify", blank},
         1,
         "",
         "stripewell-cli: no bar code found in \"" + blank +
             "\": a picture of a UPC or EAN symbol, as export writes, is what verify reads\n"},
        {{"verify", notAPicture},
         1,
         "",
         "stripewell-cli: cannot read the picture \"" + notAPicture +
             "\": it is no PNG, BMP, GIF or JPEG picture\n"},
        {{"verify"},
         64,
         "",
         "stripewell-cli: missing FILE\nTry 'stripewell-cli verify --help' for more "
         "information.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto run = RunProcess(STRIPEWELL_CLI, c.args);
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(WithoutMagnificationWarnings(run.err), c.err);
    }
}

// Our own export, turned any way, reads as upright: the same number and the same module.
TEST(CliVerify, ReadsOurExportTurnedAnyWay) {
    const testing::TempDir folder;
    const std::string upright = (folder.path() / "upright.png").string();
    ASSERT_EQ(RunProcess(STRIPEWELL_CLI, {"export", "--type", "E", "--sup2", "05", "--resolution",
                                          "300", "-o", upright, "4252614"})
                  .exitCode,
              0);
    const QImage picture(QString::fromStdString(upright));
    ASSERT_FALSE(picture.isNull());
    for (const int degrees : {0, 90, 180, 270}) {
        SCOPED_TRACE(degrees);
        const std::string file =
            (folder.path() / ("turned" + std::to_string(degrees) + ".png")).string();
        ASSERT_TRUE(picture.transformed(QTransform().rotate(degrees))
                        .save(QString::fromStdString(file), "PNG"));
        const auto run = RunProcess(STRIPEWELL_CLI, {"verify", "--json", file});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(
            run.out,
            R"({"file":")" + file +
                R"(","exit":0,"error":null,"symbols":[{"format":"UPC-E","digits":"04252614","add_on":"05","module_pixels":5.0,"module_mm":0.423,"magnification":128}]})"
                "\n");
        EXPECT_EQ(run.err, "");
    }
}

// Two symbols of the same digits, side by side or one above the other, as a sheet of labels
// shows them: both are read, where ZXing-cpp 1.4 aborted when it compared the second with the
// first; zbar gives the same digits once, and that is no disagreement. Two different symbols
// are read as well.
TEST(CliVerify, ReadsEverySymbolOfAPictureTheSameOrNot) {
    const testing::TempDir folder;
    const formats::Bitmap a =
        drawing::DrawGraphic(
            testing::ExportInputs(testing::Inputs(SymbolType::UpcA, "71234567890",
                                                  SupplementKind::FiveDigit, "54495"),
                                  formats::ExportResolution::Dpi300))
            .picture;
    const formats::Bitmap b =
        drawing::DrawGraphic(testing::ExportInputs(testing::Inputs(SymbolType::UpcA, "03600029145"),
                                                   formats::ExportResolution::Dpi300))
            .picture;
    const std::string same = "UPC-A 712345678904 54495\n";
    const struct {
        const char* name;
        formats::Bitmap picture;
        std::string out;
    } cases[] = {
        {"beside", testing::Beside(a, a), same + same},
        {"above", testing::Above(a, a), same + same},
        {"different", testing::Beside(a, b), "UPC-A 036000291452\n" + same},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (folder.path() / (std::string(c.name) + ".png")).string();
        ASSERT_FALSE(formats::WritePicture(c.picture, formats::PictureFormat::Png, 300, file));
        const auto run = RunProcess(STRIPEWELL_CLI, {"verify", file});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<std::string> lines = testing::Lines(run.out);
        std::sort(lines.begin(), lines.end());
        std::string sorted;
        for (const std::string& line : lines) {
            sorted += line + "\n";
        }
        EXPECT_EQ(sorted, c.out);
        EXPECT_EQ(WithoutMagnificationWarnings(run.err), "");
    }
}

// The fuzz target's seeds, among them pictures on which ZXing-cpp 1.4 asserted: verify and grade
// end each with a report or a message of ours, never an abort.
TEST(CliVerify, NoPictureAbortsVerifyOrGrade) {
    std::size_t seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(GRADE_FUZZ_SEEDS)) {
        ++seeds;
        for (const char* command : {"verify", "grade"}) {
            SCOPED_TRACE(std::string(command) + " " + entry.path().filename().string());
            const auto run = RunProcess(STRIPEWELL_CLI, {command, entry.path().string()});
            EXPECT_TRUE(run.exitCode == 0 || run.exitCode == 1) << run.exitCode << run.err;
            for (const std::string& line : testing::Lines(run.err)) {
                EXPECT_TRUE(line.starts_with("stripewell-cli: ")) << line;
            }
        }
    }
    EXPECT_GE(seeds, 3u);
}

// With --json every run prints one JSON object with the fields of a success: its exit status, its
// error as standard error says it (null on success) and the symbols read.
TEST(CliVerify, JsonSaysEveryFailureWithTheFieldsOfASuccess) {
    const testing::TempDir folder;
    const std::string ours = (folder.path() / "ours.png").string();
    ASSERT_EQ(RunProcess(STRIPEWELL_CLI, {"export", "-o", ours, "71234567890"}).exitCode, 0);
    const std::string blank = (folder.path() / "blank.png").string();
    ASSERT_FALSE(formats::WritePicture(formats::Bitmap::White(200, 100),
                                       formats::PictureFormat::Png, 300, blank));
    const std::vector<std::string> keys = {"file", "exit", "error", "symbols"};
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"verify", "--json", ours}, 0},
        {{"verify", "--json", blank}, 1},
        {{"verify", "--json", (folder.path() / "missing.png").string()}, 1},
        {{"verify", "--json", "--shade", ours}, 64},
        {{"verify", "--json"}, 64},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const auto run = RunProcess(STRIPEWELL_CLI, c.args);
        EXPECT_EQ(run.exitCode, c.code);
        const auto json = nlohmann::ordered_json::parse(run.out);
        std::vector<std::string> seen;
        for (const auto& [key, value] : json.items()) {
            seen.push_back(key);
        }
        EXPECT_EQ(seen, keys);
        EXPECT_EQ(json["exit"], c.code);
        EXPECT_EQ(json["symbols"].size(), c.code == 0 ? 1u : 0u);
        if (c.code == 0) {
            EXPECT_TRUE(json["error"].is_null());
            continue;
        }
        ASSERT_TRUE(json["error"].is_string());
        EXPECT_TRUE(
            run.err.starts_with("stripewell-cli: " + json["error"].get<std::string>() + "\n"))
            << run.err;
    }
}

// A file that cannot be read gives its reason and exit code 1, whatever the reader met: never an
// abort, never a wait on a pipe that nobody writes to.
TEST(CliVerify, SaysWhyAFileCannotBeRead) {
    const testing::TempDir folder;
    // A GIF whose one frame is 10 pixels wide and none high; giflib has no text for what follows.
    const std::string flatGif = (folder.path() / "flat.gif").string();
    std::ofstream(flatGif, std::ios::binary)
        << std::string("GIF89a\x0A\x00\x0A\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF"
                       "\x2C\x00\x00\x00\x00\x0A\x00\x00\x00\x00\x02\x02\x4C\x01\x00\x3B",
                       35);
    const std::string fifo = (folder.path() / "label.png").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string file;
        std::string reason;
    } cases[] = {
        {flatGif, "its first image is empty"},
        {fifo, "it is a named pipe, not a regular file"},
        {"/dev/zero", "it is a device, not a regular file"},
        {folder.path().string(), "it is a folder, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto run = RunProcess(STRIPEWELL_CLI, {"verify", c.file});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "stripewell-cli: cannot read the picture \"" + c.file + "\": " + c.reason + "\n");
    }
}

// --verify passes a picture that reads back right; a picture too small to scan fails, read by
// neither decoder.
TEST(CliVerify, ExportVerifiesWhatItWrote) {
    const testing::TempDir folder;
    const std::string file = (folder.path() / "label.png").string();
    const auto good = RunProcess(STRIPEWELL_CLI, {"export", "--verify", "--type", "E", "--sup2",
                                                  "05", "-o", file, "4252614"});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(good.out, file + "\n");
    EXPECT_EQ(good.err, "");

    // At point size 4 and 300 dpi the bars are too narrow for any scanner, as the warning
    // from the drawing says.
    const auto tiny =
        RunProcess(STRIPEWELL_CLI, {"export", "--verify", "--point-size", "4", "--resolution",
                                    "300", "-o", file, "71234567890"});
    EXPECT_EQ(tiny.exitCode, 1);
    EXPECT_EQ(tiny.out, "");
    EXPECT_EQ(WithoutMagnificationWarnings(tiny.err),
              "stripewell-cli: warning: " + file +
                  ": a bar module is 0.4 pixels wide; under 2 pixels it prints "
                  "unreliably\nstripewell-cli: neither decoder reads the picture: ZXing-cpp "
                  "and zbar find no bar code\n");
}

// The read-back takes a picture only when both decoders read it as asked. Below our bar code,
// a second one with bars narrowed to a sliver, which zbar reads and ZXing-cpp does not: ZXing-cpp
// alone reads the picture right, the two disagree, and the picture fails.
TEST(CliVerify, AReadBackNeedsBothDecodersToReadTheNumberAsked) {
    const MakeInputs asked = testing::Inputs(SymbolType::UpcA, "71234567890");
    const drawing::DrawnGraphic ours =
        drawing::DrawGraphic(testing::ExportInputs(asked, formats::ExportResolution::Dpi1200));
    drawing::GraphicInputs slivers = testing::ExportInputs(
        testing::Inputs(SymbolType::UpcA, "03600029145"), formats::ExportResolution::Dpi1200);
    slivers.barWidthReduction = {40, units::Unit::Percent};
    const drawing::DrawnGraphic other = drawing::DrawGraphic(slivers);
    ASSERT_FALSE(ours.error);
    ASSERT_FALSE(other.error);
    formats::Bitmap both = formats::Bitmap::White(std::max(ours.picture.width, other.picture.width),
                                                  ours.picture.height + other.picture.height);
    for (const auto& [picture, top] :
         {std::pair{&ours.picture, 0}, std::pair{&other.picture, ours.picture.height}}) {
        for (int y = 0; y < picture->height; ++y) {
            for (int x = 0; x < picture->width; ++x) {
                if (picture->isBlack(x, y)) {
                    both.setBlack(x, top + y);
                }
            }
        }
    }
    const testing::TempDir folder;
    const std::string file = (folder.path() / "two.png").string();
    ASSERT_FALSE(formats::WritePicture(both, formats::PictureFormat::Png, 1200, file));

    EXPECT_EQ(cli::VerifyWritten(file, asked, MakeBarCode(asked)),
              "The decoders disagree: ZXing-cpp reads UPC-A 712345678904, zbar reads UPC-A "
              "036000291452 and UPC-A 712345678904");
}

} // namespace
} // namespace stripewell
