// SPDX-License-Identifier: MIT
#include "labels/LabelStocks.h"
#include "tests/core/sheet/SheetFixtures.h"
#include "tests/programs/cli/LinkShapes.h"
#include "tests/support/Decoders.h"
#include "tests/support/PictureFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// grade, sheet and --bar-width-reduction through the real binary.
namespace stripewell {
namespace {

namespace fs = std::filesystem;
using testing::RunProcess;

// The picture with its black pixels at one grey and its white ones at another, stating 1200 dpi
// as our export does.
void Repaint(const fs::path& from, const fs::path& to, int bar, int space) {
    QImage picture =
        QImage(QString::fromStdString(from.string())).convertToFormat(QImage::Format_Grayscale8);
    ASSERT_FALSE(picture.isNull()) << from;
    for (int y = 0; y < picture.height(); ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < picture.width(); ++x) {
            row[x] = static_cast<uchar>(row[x] < 128 ? bar : space);
        }
    }
    const int dotsPerMetre = static_cast<int>(1200 / 0.0254 + 0.5);
    picture.setDotsPerMeterX(dotsPerMetre);
    picture.setDotsPerMeterY(dotsPerMetre);
    ASSERT_TRUE(picture.save(QString::fromStdString(to.string()), "PNG")) << to;
}

std::string Exported(const fs::path& folder, const std::string& name,
                     const std::vector<std::string>& options) {
    std::vector<std::string> args = {"export", "-o", (folder / name).string()};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("71234567890");
    const auto run = RunProcess(STRIPEWELL_CLI, args);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return run.out.empty() ? std::string() : run.out.substr(0, run.out.size() - 1);
}

std::string Lines(const std::string& text, std::size_t from, std::size_t count) {
    std::istringstream in(text);
    std::string line;
    std::string lines;
    for (std::size_t i = 0; std::getline(in, line) && i < from + count; ++i) {
        if (i >= from) {
            lines += line + "\n";
        }
    }
    return lines;
}

// The width of the first dark run along the middle row.
int FirstBarWidth(const formats::Bitmap& picture) {
    const int y = picture.height / 2;
    int x = 0;
    while (x < picture.width && !picture.isBlack(x, y)) {
        ++x;
    }
    const int start = x;
    while (x < picture.width && picture.isBlack(x, y)) {
        ++x;
    }
    return x - start;
}

// Each case in a folder of its own that holds label.png, our export of 71234567890, a white
// picture white.png, the list list.txt and the CSV file labels.csv.
TEST(CliGradeSheet, ExitCodesAndStreams) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char* out; // a prefix of standard output
        const char* err; // a prefix of standard error
    } cases[] = {
        {{"grade", "label.png"}, 0, "Grade of \"label.png\": 4.0/06/670 (A)\n", ""},
        {{"grade", "--json", "--lines=3", "label.png"}, 0, "{", ""},
        {{"grade", "--min-grade", "4", "--aperture", "0.25", "label.png"}, 0, "Grade of", ""},
        {{"grade", "white.png"}, 1, "", "stripewell-cli: no UPC-A or UPC-E symbol was found"},
        {{"grade", "missing.png"}, 1, "", "stripewell-cli: "},
        {{"grade"}, 64, "", "stripewell-cli: missing FILE\nTry 'stripewell-cli grade --help'"},
        {{"grade", "--lines", "0", "label.png"},
         64,
         "",
         "stripewell-cli: invalid value '0' for --lines (expected a whole number from 1 to 100)\n"},
        {{"grade", "--aperture", "wide", "label.png"},
         64,
         "",
         "stripewell-cli: invalid value 'wide' for --aperture"},
        {{"grade", "--min-grade", "E", "label.png"},
         64,
         "",
         "stripewell-cli: invalid value 'E' for --min-grade (expected A, B, C or D, or a number "
         "from 0 to 4)\n"},
        {{"grade", "--reflectance-min", "50", "--reflectance-max", "40", "label.png"},
         64,
         "",
         "stripewell-cli: --reflectance-min (50) must be under --reflectance-max (40)\n"},
        {{"grade", "--plot", "", "label.png"},
         64,
         "",
         "stripewell-cli: option --plot needs a value"},
        {{"sheet", "--stock", "list"}, 0, "stock  template  label (in)", ""},
        {{"sheet", "--stock", "LIST", "-o", "unused.pdf"}, 0, "stock  template", ""},
        {{"sheet", "--stock", "9999", "-o", "x.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: unknown label stock '9999' (known: 5167, 6570, 5160"},
        {{"sheet", "-o", "x.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: missing --stock STOCK\n"},
        {{"sheet", "--stock", "5160", "-o", "x.pdf"},
         64,
         "",
         "stripewell-cli: give the numbers: --csv FILE, --numbers FILE or a NUMBER\n"},
        {{"sheet", "--stock", "5160", "--csv", "labels.csv", "-o", "x.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: give only one of the numbers"},
        {{"sheet", "--stock", "5160", "71234567890"}, 64, "", "stripewell-cli: missing -o FILE\n"},
        {{"sheet", "--stock", "5160", "--copies", "0", "-o", "x.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: invalid value '0' for --copies (expected a whole number from 1)\n"},
        {{"sheet", "--stock", "5160", "--start-at", "31", "-o", "x.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: cannot start at label 31: a sheet of Avery 5160 has labels 1 to 30\n"},
        {{"sheet", "--stock", "5160", "--offset", "1", "-o", "x.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: invalid value '1' for --offset"},
        {{"sheet", "--stock", "5160", "--offset", "25.4,25.4", "-o", "x.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: cannot shift the labels by 25.4,25.4 mm: the labels of Avery 5160 stay "
         "on the page from -4.76 to 4.76 mm across and from -12.7 to 12.7 mm down\n"},
        {{"sheet", "--stock", "5160", "--text", "name", "-o", "x.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: --text names a column of the --csv file\n"},
        {{"sheet", "--stock", "5160", "--report", "labels.csv", "--csv", "labels.csv", "-o",
          "x.pdf"},
         64,
         "",
         "stripewell-cli: the report would replace \"labels.csv\""},
        {{"sheet", "--stock", "5160", "--point-size", "4x", "-o", "x.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: invalid value '4x' for --point-size (expected a whole number of points, "
         "at least 1, such as 48)\n"},
        {{"sheet", "--stock", "5160", "--point-size", "20", "--module", "0.33mm", "-o", "x.pdf",
          "71234567890"},
         64,
         "",
         "stripewell-cli: give --point-size or --module, not both\n"},
        {{"sheet", "--stock", "5160", "--magnification", "100%", "--point-size=20", "-o", "x.pdf",
          "71234567890"},
         64,
         "",
         "stripewell-cli: give --point-size or --magnification, not both\n"},
        {{"sheet", "--stock", "5160", "--module", "0.1mm", "-o", "x.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: invalid value '0.1mm' for --module (expected a width from 0.264mm to "
         "0.66mm"},
        {{"sheet", "--stock", "5160", "--point-size", "1", "-o", "x.pdf", "71234567890"},
         0,
         "x.pdf\n",
         "stripewell-cli: warning: at point size 1 the picture has a 0.01 mm module "
         "(magnification 3%); under 80% scanners may not read it: --magnification 100% gives "
         "point size 37\n"},
        {{"sheet", "--stock", "5160", "--copies", "1000000000", "-o", "x.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: cannot print 1000000000 copies of a label: on Avery 5160 they take "
         "33333334 sheets, and one PDF file holds at most 4194301\n"},
        {{"sheet", "--stock", "5160", "--numbers", "missing.txt", "-o", "x.pdf"},
         1,
         "",
         "stripewell-cli: cannot read the numbers file \"missing.txt\": No such file or "
         "directory\n"},
        {{"sheet", "--stock", "5160", "--no-shrink", "-o", "x.pdf", "71234567890"},
         1,
         "",
         "stripewell-cli: point size 48 does not fit an Avery 5160 label"},
        {{"sheet", "--stock", "kv161", "--numbers", "list.txt", "-o", "list.pdf"},
         0,
         "list.pdf\nlist.report.csv\n",
         ""},
        {{"export", "--bar-width-reduction", "50%", "-o", "x", "71234567890"},
         1,
         "",
         "stripewell-cli: cannot narrow the bars by 50 %: that is 10.00 pixels at 1200 dpi, and a "
         "bar module is 20.00 pixels wide; the reduction must be under half a module\n"},
        {{"export", "--bar-width-reduction", "2", "-o", "x", "71234567890"},
         64,
         "",
         "stripewell-cli: invalid value '2' for --bar-width-reduction (expected 0, or an amount "
         "with a unit, mm, mil, in, px or % of a bar module, such as 0.03mm or 2px)\nTry "
         "'stripewell-cli "
         "export --help'"},
        {{"export", "--bar-width-reduction", "0.05mm", "-o", "x", "71234567890"},
         0,
         "x.png\n",
         "stripewell-cli: the bars are narrowed by 2 pixels (0.042 mm at 1200 dpi), the whole "
         "number nearest to 0.05 mm (2.36 pixels)\n"},
        {{"export", "--bar-width-reduction", "0.05mm", "--format", "svg", "-o", "x", "71234567890"},
         0,
         "x.svg\n",
         ""},
        {{"sheet", "--stock", "5160", "--bar-width-reduction", "2px", "-o", "x.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: invalid value '2px' for --bar-width-reduction (expected mm, mil or %: a "
         "label sheet has no pixels)\n"},
        {{"sheet", "--stock", "5160", "--point-size", "32", "--bar-width-reduction", "50%", "-o",
          "x.pdf", "71234567890"},
         1,
         "",
         "stripewell-cli: cannot narrow the bars by 50 %"},
        {{"batch", "--bar-width-reduction", "wide", "--csv", "labels.csv", "--out-dir", "out"},
         64,
         "",
         "stripewell-cli: invalid value 'wide' for --bar-width-reduction"},
    };
    const testing::TempDir made;
    const std::string label = Exported(made.path(), "label", {});
    ASSERT_FALSE(label.empty());
    Repaint(label, made.path() / "white.png", 255, 255);
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) {
            shown += arg + " ";
        }
        SCOPED_TRACE(shown);
        const testing::TempDir folder;
        fs::copy_file(label, folder.path() / "label.png");
        fs::copy_file(made.path() / "white.png", folder.path() / "white.png");
        std::ofstream(folder.path() / "list.txt") << "71234567890\n036000291452\n";
        std::ofstream(folder.path() / "labels.csv") << "number,name\n71234567890,Widget\n";
        std::vector<std::string> args = {"-c", "cd \"$0\" && exec \"$@\"", folder.path().string(),
                                         STRIPEWELL_CLI};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunProcess("/bin/sh", args);
        EXPECT_EQ(run.exitCode, c.code) << run.err;
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        if (c.code == 64) {
            EXPECT_EQ(run.out, "");
            EXPECT_FALSE(fs::exists(folder.path() / "x.pdf"));
        }
    }
}

// The file's bytes with count bytes from at replaced by value, least significant first (a BMP's
// order) or most (a PNG's).
void Patch(const fs::path& file, std::size_t at, std::uint64_t value, int count, bool little) {
    std::string bytes = testing::FileText(file);
    ASSERT_LE(at + static_cast<std::size_t>(count), bytes.size());
    for (int i = 0; i < count; ++i) {
        const int shift = 8 * (little ? i : count - 1 - i);
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>((value >> shift) & 0xff);
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

std::uint32_t Crc32(std::string_view bytes) {
    std::uint32_t crc = 0xffffffff;
    for (const char byte : bytes) {
        crc ^= static_cast<unsigned char>(byte);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xedb88320 & (0 - (crc & 1)));
        }
    }
    return ~crc;
}

// A header may state any resolution: our export's BMP with 1 and 2^31 - 1 pixels a metre, and its
// PNG with 2^32 - 1, are graded as pictures that state none, and the report says why.
TEST(CliGradeSheet, GradeDoesNotUseAResolutionNoPrinterOrScannerGives) {
    const testing::TempDir folder;
    const fs::path bmp = Exported(folder.path(), "label", {"--format", "bmp"});
    const fs::path png = Exported(folder.path(), "label", {});
    ASSERT_FALSE(bmp.empty());
    ASSERT_FALSE(png.empty());
    const std::string pngBytes = testing::FileText(png);
    const std::size_t phys = pngBytes.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    const struct {
        const fs::path& picture;
        std::uint64_t perMetre;
        const char* stated;
    } cases[] = {
        {bmp, 1, "0.0254"},
        {bmp, 2147483647, "54546085"},
        {png, 4294967295, "109092169"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.perMetre);
        const fs::path file = folder.path() / ("stated" + c.picture.extension().string());
        fs::copy_file(c.picture, file, fs::copy_options::overwrite_existing);
        if (c.picture == bmp) {
            Patch(file, 38, c.perMetre, 4, true); // biXPelsPerMeter and biYPelsPerMeter
            Patch(file, 42, c.perMetre, 4, true);
        } else {
            Patch(file, phys + 4, c.perMetre, 4, false);
            Patch(file, phys + 8, c.perMetre, 4, false);
            const std::string chunk = testing::FileText(file).substr(phys, 13);
            Patch(file, phys + 13, Crc32(chunk), 4, false);
        }
        const auto run = RunProcess(STRIPEWELL_CLI, {"grade", file.string()});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Lines(run.out, 0, 2),
                  "Grade of \"" + file.string() + "\": 4.0/0.5X/670 (A)\n" +
                      "Aperture half a module: the picture states " + c.stated +
                      " dpi, which no printer or scanner gives (a picture to grade states 20 to "
                      "20000 dpi), so its resolution is not used.\n")
            << run.err;
    }
}

// The keys of a JSON object, in order.
std::vector<std::string> Keys(const nlohmann::ordered_json& json) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items()) {
        keys.push_back(key);
    }
    return keys;
}

// With --json every run prints one JSON object with the fields of a report, failed or not: its
// exit status, and its error as standard error says it, null on success; a failure has no
// grade and no symbols.
TEST(CliGradeSheet, GradeJsonSaysEveryFailureWithTheFieldsOfAReport) {
    const testing::TempDir folder;
    const std::string label = Exported(folder.path(), "label", {});
    ASSERT_FALSE(label.empty());
    Repaint(label, folder.path() / "white.png", 255, 255);
    Repaint(label, folder.path() / "grey.png", 102, 255);
    const auto success = RunProcess(STRIPEWELL_CLI, {"grade", "--json", label});
    ASSERT_EQ(success.exitCode, 0) << success.err;
    const auto report = nlohmann::ordered_json::parse(success.out);
    EXPECT_EQ(report["exit"], 0);
    EXPECT_TRUE(report["error"].is_null());
    EXPECT_EQ(report["letter"], "A");
    const std::vector<std::string> keys = Keys(report);
    const std::string folderName = folder.path().string();
    const struct {
        std::vector<std::string> args;
        int code;
        bool graded; // a report of the picture, failed afterwards
    } cases[] = {
        {{"grade", "--json", folderName + "/missing.png"}, 1, false},
        {{"grade", "--json", folderName + "/white.png"}, 1, false},
        {{"grade", "--json", "--lines", "0", label}, 64, false},
        {{"grade", "--lines=0", "--json", label}, 64, false},
        {{"grade", "--json", "--lines"}, 64, false},
        {{"grade", "--json", "--shade", label}, 64, false},
        {{"grade", "--json"}, 64, false},
        {{"grade", "--json", "--min-grade", "A", folderName + "/grey.png"}, 1, true},
        {{"grade", "--json", "--plot", folderName + "/no/such/folder/plot.svg", label}, 1, true},
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) {
            shown += arg + " ";
        }
        SCOPED_TRACE(shown);
        const auto run = RunProcess(STRIPEWELL_CLI, c.args);
        EXPECT_EQ(run.exitCode, c.code);
        ASSERT_TRUE(run.out.ends_with("}\n")) << run.out;
        const auto json = nlohmann::ordered_json::parse(run.out);
        EXPECT_EQ(Keys(json), keys);
        EXPECT_EQ(json["exit"], c.code);
        ASSERT_TRUE(json["error"].is_string());
        EXPECT_TRUE(
            run.err.starts_with("stripewell-cli: " + json["error"].get<std::string>() + "\n"))
            << run.err;
        EXPECT_EQ(json["letter"].is_string(), c.graded);
        EXPECT_EQ(json["symbols"].size(), c.graded ? 1u : 0u);
    }
}

// A colour picture is read in the red of 670 nm: our export with its bars red, RGB 200, 30, 30,
// fails Rmin, where their luminance would give a B; the report says what was read.
TEST(CliGradeSheet, GradeReadsAColourPicturesRed) {
    const testing::TempDir folder;
    const std::string label = Exported(folder.path(), "label", {});
    QImage picture = QImage(QString::fromStdString(label)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(picture.isNull());
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 128) {
                picture.setPixel(x, y, qRgb(200, 30, 30));
            }
        }
    }
    const fs::path red = folder.path() / "red.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(red.string()), "PNG"));
    const auto run = RunProcess(STRIPEWELL_CLI, {"grade", red.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.starts_with("Grade of \"" + red.string() + "\": 0.0/06/670 (F)\n"))
        << run.out;
    EXPECT_NE(run.out.find("670 nm is stated: the picture's colours are read as their red, as "
                           "red light shows them.\n"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("     1  A       100.0  78.4 F   21.6 D"), std::string::npos) << run.out;
}

// Our own export grades A; the same picture painted in greys, its bars at 40 % reflectance,
// has the symbol contrast of a B: under --min-grade A it exits 1 and says why, and --plot
// writes the profile plot either way.
TEST(CliGradeSheet, GradeExitsByTheMinimumGradeAndPlots) {
    const testing::TempDir folder;
    const std::string label = Exported(folder.path(), "label", {});
    const fs::path grey = folder.path() / "grey.png";
    Repaint(label, grey, 102, 255); // 40 % of 255
    const fs::path plot = folder.path() / "profile.svg";

    const auto ours = RunProcess(STRIPEWELL_CLI, {"grade", "--min-grade", "A", label});
    EXPECT_EQ(ours.exitCode, 0) << ours.err;
    EXPECT_TRUE(ours.out.starts_with("Grade of \"" + label + "\": 4.0/06/670 (A)\n")) << ours.out;

    const auto strict =
        RunProcess(STRIPEWELL_CLI, {"grade", "--min-grade", "A", "--plot", plot.string(), grey});
    EXPECT_EQ(strict.exitCode, 1);
    EXPECT_TRUE(strict.out.starts_with("Grade of \"" + grey.string() + "\": 3.0/06/670 (B)\n"))
        << strict.out;
    EXPECT_EQ(strict.err, "stripewell-cli: the grade 3.0/06/670 (B) is under --min-grade A\n");
    std::ifstream svg(plot);
    std::string start(5, '\0');
    svg.read(start.data(), 5);
    EXPECT_EQ(start, "<?xml");
    fs::remove(plot);

    const auto lenient = RunProcess(STRIPEWELL_CLI, {"grade", "--plot=" + plot.string(), grey});
    EXPECT_EQ(lenient.exitCode, 0) << lenient.err;
    EXPECT_EQ(lenient.err, "");
    EXPECT_TRUE(fs::exists(plot));

    const auto json = RunProcess(STRIPEWELL_CLI, {"grade", "--json", "--min-grade=2.9", grey});
    EXPECT_EQ(json.exitCode, 0) << json.err;
    EXPECT_TRUE(json.out.starts_with("{") && json.out.ends_with("}\n")) << json.out;
}

// A UPC-E typed as the UPC-A number it compresses is the same symbol as its short form, and
// its picture grades A as the short form's does, its quiet zones included.
TEST(CliGradeSheet, AUpcETypedEitherWayGradesA) {
    const testing::TempDir folder;
    for (const char* number : {"4252614", "04210000526", "042100005264"}) {
        for (const char* pointSize : {"48", "96"}) {
            const std::string name = std::string(number) + "-" + pointSize;
            SCOPED_TRACE(name);
            const fs::path picture = folder.path() / (name + ".png");
            const auto exported =
                RunProcess(STRIPEWELL_CLI, {"export", "--type", "E", "--point-size", pointSize,
                                            "-o", picture.string(), number});
            ASSERT_EQ(exported.exitCode, 0) << exported.err;
            const auto graded =
                RunProcess(STRIPEWELL_CLI, {"grade", "--min-grade", "A", picture.string()});
            EXPECT_EQ(graded.exitCode, 0) << graded.err;
            EXPECT_TRUE(
                graded.out.starts_with("Grade of \"" + picture.string() + "\": 4.0/06/670 (A)\n"))
                << graded.out;
            EXPECT_NE(graded.out.find("\nUPC-E 04252614: 4.0/06/670 (A)\n"), std::string::npos)
                << graded.out;
        }
    }
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The command line run in folder, as "cd folder && stripewell-cli args...".
testing::ProcessResult RunIn(const fs::path& folder, const std::vector<std::string>& args) {
    std::vector<std::string> shell = {"-c", "cd \"$0\" && exec \"$@\"", folder.string(),
                                      STRIPEWELL_CLI};
    shell.insert(shell.end(), args.begin(), args.end());
    return RunProcess("/bin/sh", shell);
}

// The plot never replaces the picture it grades, whatever name leads from one to the other: the
// run is refused (64) and the picture stays as it was. A link that leads elsewhere is written
// through.
TEST(CliGradeSheet, GradeNeverPlotsOverItsPicture) {
    const testing::TempDir folder;
    const std::string label = Exported(folder.path(), "label", {});
    ASSERT_FALSE(label.empty());
    const std::string picture = Contents(label);
    for (const auto& [shape, path] : testing::LinkShapes(folder.path(), "label.png")) {
        SCOPED_TRACE(shape);
        const std::pair<std::string, std::string> plotAndPicture[] = {{path, label}, {label, path}};
        for (const auto& [plot, graded] : plotAndPicture) {
            const auto run = RunProcess(STRIPEWELL_CLI, {"grade", "--plot", plot, graded});
            EXPECT_EQ(run.exitCode, 64);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "stripewell-cli: the plot would replace \"" + graded +
                                   "\", the picture it grades: name another --plot\nTry "
                                   "'stripewell-cli grade --help' for more information.\n");
            EXPECT_TRUE(Contents(label) == picture) << "the picture was replaced";
        }
    }
    fs::create_symlink("profile.svg", folder.path() / "plot.svg");
    const auto through = RunIn(folder.path(), {"grade", "--plot", "plot.svg", "label.png"});
    EXPECT_EQ(through.exitCode, 0) << through.err;
    EXPECT_TRUE(Contents(folder.path() / "profile.svg").starts_with("<?xml"));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "plot.svg"));
    EXPECT_TRUE(Contents(label) == picture) << "the picture was replaced";
}

// The plot sent to standard output by any of its names, a pipe here as in a script, has it to
// itself: the report goes to standard error, and no file is made.
TEST(CliGradeSheet, GradePlotsToStandardOutputByAnyOfItsNames) {
    const testing::TempDir folder;
    ASSERT_FALSE(Exported(folder.path(), "label", {}).empty());
    for (const std::string name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
        for (const bool json : {false, true}) {
            SCOPED_TRACE(name + (json ? " with --json" : ""));
            std::vector<std::string> args = {"grade", "--plot", name, "label.png"};
            if (json) {
                args.insert(args.begin() + 1, "--json");
            }
            const auto run = RunIn(folder.path(), args);
            EXPECT_EQ(run.exitCode, 0) << run.err;
            EXPECT_TRUE(run.out.starts_with("<?xml") && run.out.ends_with("</svg>\n")) << run.out;
            EXPECT_TRUE(
                run.err.starts_with(json ? "{" : "Grade of \"label.png\": 4.0/06/670 (A)\n"))
                << run.err;
            EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 1);
        }
    }
}

// No file of a sheet run replaces another, whatever name leads from one to the other: the report
// never lands on the PDF, nor either of them on the CSV file or list they are made from. The run
// is refused (64) and every file stays as it was. The PDF is first not there yet, so that links
// to it lead nowhere, then there from an earlier run.
TEST(CliGradeSheet, SheetNeverWritesOneOfItsFilesOverAnother) {
    const std::string pdfOverPdf =
        "stripewell-cli: the report and the PDF file cannot be the same "
        "file\nTry 'stripewell-cli sheet --help' for more information.\n";
    for (const bool pdfThere : {false, true}) {
        SCOPED_TRACE(pdfThere ? "x.pdf there" : "x.pdf not there yet");
        const testing::TempDir folder;
        const fs::path pdf = folder.path() / "x.pdf";
        if (pdfThere) {
            const auto first = RunIn(folder.path(), {"sheet", "--stock", "5160", "-o", "x.pdf",
                                                     "--report", "first.csv", "71234567890"});
            ASSERT_EQ(first.exitCode, 0) << first.err;
        }
        const std::string before = Contents(pdf);
        for (const auto& [shape, path] : testing::LinkShapes(folder.path(), "x.pdf")) {
            SCOPED_TRACE(shape);
            const std::pair<std::string, std::string> pdfAndReport[] = {{"x.pdf", path},
                                                                        {path, "x.pdf"}};
            for (const auto& [out, report] : pdfAndReport) {
                const auto run = RunIn(folder.path(), {"sheet", "--stock", "5160", "-o", out,
                                                       "--report", report, "71234567890"});
                EXPECT_EQ(run.exitCode, 64);
                EXPECT_EQ(run.err, pdfOverPdf);
                EXPECT_EQ(fs::exists(pdf), pdfThere);
                EXPECT_TRUE(Contents(pdf) == before) << "the PDF was replaced";
            }
        }
    }
    const testing::TempDir folder;
    const std::string csv = "number\n71234567890\n";
    const std::string list = "71234567890\n";
    std::ofstream(folder.path() / "labels.csv") << csv;
    std::ofstream(folder.path() / "list.txt") << list;
    const struct {
        const char* source;
        const char* file;
        const std::string& content;
    } inputs[] = {{"--csv", "labels.csv", csv}, {"--numbers", "list.txt", list}};
    for (const auto& input : inputs) {
        for (const auto& [shape, path] : testing::LinkShapes(folder.path(), input.file)) {
            SCOPED_TRACE(std::string(input.file) + ", " + shape);
            const std::string given = "\"" + std::string(input.file) + "\"";
            const auto report = RunIn(folder.path(), {"sheet", "--stock", "5160", input.source,
                                                      input.file, "-o", "x.pdf", "--report", path});
            EXPECT_EQ(report.exitCode, 64);
            EXPECT_TRUE(report.err.starts_with("stripewell-cli: the report would replace " + given +
                                               ", which it is made from: name another "
                                               "--report\n"))
                << report.err;
            const auto out = RunIn(folder.path(), {"sheet", "--stock", "5160", input.source,
                                                   input.file, "-o", path, "--report", "r.csv"});
            EXPECT_EQ(out.exitCode, 64);
            EXPECT_TRUE(out.err.starts_with("stripewell-cli: the PDF file would replace " + given +
                                            ", which it is made from\n"))
                << out.err;
            EXPECT_EQ(Contents(folder.path() / input.file), input.content);
            EXPECT_FALSE(fs::exists(folder.path() / "x.pdf"));
            EXPECT_FALSE(fs::exists(folder.path() / "r.csv"));
        }
    }
}

// A CSV file of three rows, the second a number too short, on Avery 5160: the PDF holds the
// first and third bar codes on labels 1 and 3 and leaves label 2 blank; the report says so, and
// the run exits 1.
TEST(CliGradeSheet, SheetFromACsvFileLeavesABadRowBlank) {
    const testing::TempDir folder;
    const fs::path csv = folder.path() / "labels.csv";
    std::ofstream(csv) << "sku,number,sup\r\n"
                          "a1,71234567890,54495\r\n"
                          "a2,12345,\r\n"
                          "a3,036000291452,\r\n";
    const fs::path pdf = folder.path() / "labels.pdf";
    const auto run = RunProcess(
        STRIPEWELL_CLI, {"sheet", "--stock", "5160", "--csv", csv.string(), "-o", pdf.string()});
    EXPECT_EQ(run.exitCode, 1);
    const fs::path report = folder.path() / "labels.report.csv";
    EXPECT_EQ(run.out, pdf.string() + "\n" + report.string() + "\n");
    EXPECT_TRUE(run.err.ends_with("stripewell-cli: 1 of 3 rows was left blank; see the report \"" +
                                  report.string() + "\"\n"))
        << run.err;
    EXPECT_EQ(testing::FileText(report), "row,number,sheet,label,copies,point_size,error\n"
                                         "1,71234567890,1,1,1,32,\n"
                                         "2,12345,1,2,1,,\"a UPC-A number has 11 digits, 12 "
                                         "with its check digit, and 5 digits were given\"\n"
                                         "3,036000291452,1,3,1,32,\n");

    constexpr int Dpi = 600;
    const testing::GreyPage page = testing::RenderPage(pdf, 1, Dpi);
    ASSERT_EQ(page.error, "");
    const labels::LabelSheetLayout& layout = *labels::FindLabelStock("5160")->layout;
    EXPECT_TRUE(testing::BothDecodersRead(testing::Crop(page, testing::LabelPixels(layout, 0, Dpi)),
                                          "UPC-A", "712345678904", "54495"));
    EXPECT_TRUE(testing::BothDecodersRead(testing::Crop(page, testing::LabelPixels(layout, 2, Dpi)),
                                          "UPC-A", "036000291452", ""));
    const formats::Bitmap blank = testing::Crop(page, testing::LabelPixels(layout, 1, Dpi));
    long ink = 0;
    for (int y = 0; y < blank.height; ++y) {
        for (int x = 0; x < blank.width; ++x) {
            ink += blank.isBlack(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(ink, 0);
}

// A point size under 1 is a usage error that says the least there is, and writes nothing; the
// sample page, which sets its own sizes, takes none.
TEST(CliGradeSheet, APointSizeUnderOneIsAUsageError) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"sheet", "--stock", "5160", "--point-size", "0"},
          {"sheet", "--stock", "5160", "--point-size=-3"},
          {"sample-page", "--point-size", "0"}}) {
        SCOPED_TRACE(args[0] + " " + args.back());
        const testing::TempDir folder;
        std::vector<std::string> command = args;
        command.insert(command.end(), {"-o", (folder.path() / "x.pdf").string(), "71234567890"});
        const auto run = RunProcess(STRIPEWELL_CLI, command);
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("stripewell-cli: ")) << run.err;
        EXPECT_NE(run.err.find(args[0] == "sheet" ? "at least 1" : "unknown option '--point-size'"),
                  std::string::npos)
            << run.err;
        EXPECT_TRUE(fs::is_empty(folder.path()));
    }
}

// --module and --magnification choose the point size as export chooses it, and say so in the
// same words; the bar code on the label has that module as the page renders it.
TEST(CliGradeSheet, SheetSizesItsBarCodesAsExportDoes) {
    constexpr int Dpi = 600;
    const labels::LabelSheetLayout& layout = *labels::FindLabelStock("5164")->layout;
    const struct {
        std::vector<std::string> size;
        int pointSize;
        double millimetres;
    } cases[] = {
        {{"--module", "0.264mm"}, 30, 0.264},
        {{"--module=0.5mm"}, 57, 0.5},
        {{"--magnification", "150%"}, 56, 0.495},
        {{"--module", "0.66mm", "--height", "A"}, 150, 0.66},
        {{"--point-size", "44"}, 44, 0.39},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size[0]);
        const testing::TempDir folder;
        std::vector<std::string> exportArgs = {"export", "-o", (folder.path() / "x").string()};
        exportArgs.insert(exportArgs.end(), c.size.begin(), c.size.end());
        exportArgs.push_back("71234567890");
        const auto exported = RunProcess(STRIPEWELL_CLI, exportArgs);
        ASSERT_EQ(exported.exitCode, 0) << exported.err;

        const fs::path pdf = folder.path() / "sized.pdf";
        std::vector<std::string> args = {"sheet", "--stock", "5164", "-o", pdf.string()};
        args.insert(args.end(), c.size.begin(), c.size.end());
        args.push_back("71234567890");
        const auto run = RunProcess(STRIPEWELL_CLI, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err, exported.err);
        EXPECT_EQ(Lines(testing::FileText(folder.path() / "sized.report.csv"), 1, 1),
                  "1,71234567890,1,1,6," + std::to_string(c.pointSize) + ",\n");

        const testing::GreyPage page = testing::RenderPage(pdf, 1, Dpi);
        ASSERT_EQ(page.error, "");
        const formats::Bitmap label = testing::Crop(page, testing::LabelPixels(layout, 0, Dpi));
        EXPECT_TRUE(testing::BothDecodersRead(label, "UPC-A", "712345678904", ""));
        // The first bar is the guard's, one module wide.
        EXPECT_NEAR(FirstBarWidth(label) * 25.4 / Dpi, c.millimetres, 0.045);
    }
}

// Control characters read from the CSV file reach neither the report nor standard error: a
// NUL or an escape sequence shows as U+FFFD.
TEST(CliGradeSheet, TheReportHoldsNoControlCharacters) {
    using namespace std::string_literals;
    const testing::TempDir folder;
    const fs::path csv = folder.path() / "labels.csv";
    std::ofstream(csv, std::ios::binary) << "number,name\n"
                                            "71234567890\0,plain\n"s
                                            "\x1B[2J123,\x1B]0;title\x07\n"
                                            "03600029145,\0\n"s
                                            "71234567890,\x1B[2J" +
                                                std::string(100, 'W') + "\n";
    const fs::path pdf = folder.path() / "labels.pdf";
    const auto run = RunProcess(STRIPEWELL_CLI, {"sheet", "--stock", "5163", "--csv", csv, "--text",
                                                 "name", "-o", pdf.string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::string replaced = "\xEF\xBF\xBD";
    const std::string report = testing::FileText(folder.path() / "labels.report.csv");
    EXPECT_EQ(Lines(report, 0, 4),
              "row,number,sheet,label,copies,point_size,error\n"
              "1,71234567890" +
                  replaced +
                  ",1,1,1,48,\n"
                  "2," +
                  replaced +
                  "[2J123,1,2,1,,\"a UPC-A number has 11 digits, 12 with its check digit, and 4 "
                  "digits were given\"\n" +
                  "3,03600029145,1,3,1,48,\n");
    EXPECT_TRUE(
        Lines(report, 4, 1).starts_with("4,71234567890,1,4,1,,\"the text '" + replaced + "[2JWWW"))
        << report;
    for (const char c : report) {
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << report;
    }
    for (const char c : run.err) {
        EXPECT_TRUE(c == '\n' || static_cast<unsigned char>(c) >= 0x20) << run.err;
    }
}

// 2px narrows each bar by two pixels; the batch's option does the same for every row, and a
// row's bar_width_reduction cell overrides it or fails the row. A rounding is said once.
TEST(CliGradeSheet, BarWidthReductionNarrowsTheBars) {
    const testing::TempDir folder;
    const int plain = FirstBarWidth(testing::ReadPictureFile(Exported(folder.path(), "plain", {})));
    ASSERT_GT(plain, 10);
    const int narrowed = FirstBarWidth(testing::ReadPictureFile(
        Exported(folder.path(), "narrow", {"--bar-width-reduction", "2px"})));
    EXPECT_EQ(narrowed, plain - 2);

    std::ofstream(folder.path() / "rows.csv") << "number,name,bar_width_reduction\n"
                                                 "71234567890,all,\n"
                                                 "71234567890,none,0px\n"
                                                 "71234567890,more,4px\n"
                                                 "71234567890,rounded,0.05mm\n"
                                                 "71234567890,rounded-again,0.05mm\n"
                                                 "71234567890,half,50%\n"
                                                 "71234567890,bad,4\n";
    const fs::path out = folder.path() / "out";
    const auto run = RunProcess(STRIPEWELL_CLI,
                                {"batch", "--bar-width-reduction", "2px", "--csv",
                                 (folder.path() / "rows.csv").string(), "--out-dir", out.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "stripewell-cli: the bars are narrowed by 2 pixels (0.042 mm at 1200 "
                       "dpi), the whole number nearest to 0.05 mm (2.36 pixels)\n"
                       "stripewell-cli: 2 of 7 rows failed; see the report\n");
    for (const auto& [name, width] : {std::pair{"all.png", plain - 2},
                                      {"none.png", plain},
                                      {"more.png", plain - 4},
                                      {"rounded.png", plain - 2}}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(FirstBarWidth(testing::ReadPictureFile(out / name)), width);
    }
    const std::string report = testing::FileText(out / "report.csv");
    EXPECT_EQ(Lines(report, 6, 2),
              "6,\" (BCDEF|67890U\",UPCA d Ferrule,,\"cannot narrow the bars by 50 %: that is "
              "10.00 pixels at 1200 dpi, and a bar module is 20.00 pixels wide; the reduction "
              "must be under half a module\"\n"
              "7,,,,\"invalid bar_width_reduction '4' (expected 0, or an amount with a unit, mm, "
              "mil, in, px or % of a bar module, such as 0.03mm or 2px)\"\n")
        << report;
    EXPECT_FALSE(fs::exists(out / "half.png"));
}

// On a label sheet the bars are narrowed exactly: by 0.1 mm, 2.4 pixels at 600 dpi.
TEST(CliGradeSheet, SheetNarrowsTheBars) {
    constexpr int Dpi = 600;
    const testing::TempDir folder;
    const labels::LabelSheetLayout& layout = *labels::FindLabelStock("5161")->layout;
    std::vector<int> widths;
    for (const char* reduction : {"0mm", "0.1mm"}) {
        SCOPED_TRACE(reduction);
        const fs::path pdf = folder.path() / (std::string(reduction) + ".pdf");
        const auto run = RunProcess(STRIPEWELL_CLI,
                                    {"sheet", "--stock", "5161", "--point-size", "24",
                                     "--bar-width-reduction", reduction, "-o", pdf, "71234567890"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const testing::GreyPage page = testing::RenderPage(pdf, 1, Dpi);
        ASSERT_EQ(page.error, "");
        const formats::Bitmap label = testing::Crop(page, testing::LabelPixels(layout, 0, Dpi));
        EXPECT_TRUE(testing::BothDecodersRead(label, "UPC-A", "712345678904", ""));
        widths.push_back(FirstBarWidth(label));
    }
    EXPECT_GE(widths[0] - widths[1], 2) << widths[0];
    EXPECT_LE(widths[0] - widths[1], 3) << widths[0];
}

} // namespace
} // namespace stripewell
