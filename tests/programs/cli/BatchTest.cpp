#include "cli/Batch.h"

#include "tests/support/Decoders.h"
#include "tests/support/PictureFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace stripewell {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct BatchRun {
    int code;
    std::string out;
    std::string err;
};

BatchRun RunRows(const std::string& csv, const fs::path& folder, bool verify = false) {
    cli::BatchOptions options;
    options.csv = "-";
    options.outDir = (folder / "out").string();
    options.report = (folder / "out" / "report.csv").string();
    options.verify = verify;
    std::istringstream in(csv);
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::RunBatch(options, in, out, err);
    return {code, out.str(), err.str()};
}

// Good rows of every kind, bad rows of every kind, quoting, a byte order mark and names that try
// to leave the folder or to take another row's file.
TEST(Batch, WritesEveryGoodRowAndReportsEveryBadOne) {
    const testing::TempDir folder;
    const std::string csv =
        "\xEF\xBB\xBF"
        "name,format,SUP,sup_kind,number,type,height,hr,point_size,resolution\r\n"
        "first,png,54495,5,71234567890,A,,,,300\r\n"
        "\"a, \"\"quoted\"\" name\",gif,05,2,\"71234 56789 0\",,,0,,600\r\n"
        ",,,,4252614,E,B,,,300\r\n"
        "../../escape,bmp,,none,71234567890,,,,,300\r\n"
        "first,png,,,036000291452,,,,,300\r\n"
        "bad check,,,,712345678905,,,,,\r\n"
        "bad type,,,,71234567890,Q,,,,\r\n"
        "bad kind,,12,7,71234567890,,,,,\r\n"
        "bad size,,,,71234567890,,,,4x,\r\n"
        "bad resolution,,,,71234567890,,,,,72\r\n"
        "short row,71234567890\r\n";
    const BatchRun run = RunRows(csv, folder.path());
    EXPECT_EQ(run.code, 1);
    const fs::path out = folder.path() / "out";
    EXPECT_EQ(run.out, (out / "report.csv").string() + "\n");
    EXPECT_EQ(run.err, "6 of 11 rows failed; see the report\n");
    EXPECT_EQ(ReadFile(out / "report.csv"),
              "row,data,family,file,error\n"
              "1,\" (BCDEF|67890U /f.e.u.j.v\",UPCA d Ferrule,first.png,\n"
              "2,\" (BCDEF|67890U /a.v\",UPCA d Plain Ferrule,\"a, \"\"quoted\"\" name.gif\",\n"
              "3,\" 0[UCVSGB]4\",UPCE b Ferrule,3.png,\n"
              "4,\" (BCDEF|67890U\",UPCA d Ferrule,_..bmp,\n"
              "5,\" !DGAAA|29145S\",UPCA d Ferrule,first-2.png,\n"
              "6,,,,The checksum you entered is not correct\n"
              "7,,,,invalid type 'Q' (expected A or E)\n"
              "8,,,,\"invalid sup_kind '7' (expected none, 2 or 5)\"\n"
              "9,,,,''4x'' is not a valid integer value\n"
              "10,,,,\"invalid resolution '72' (expected 300, 600, 900 or 1200)\"\n"
              "11,,,,\"the row has 2 fields, the header 10\"\n");

    const struct {
        const char* file;
        const char* kind;
        const char* digits;
        const char* addOn;
    } pictures[] = {
        {"first.png", "UPC-A", "712345678904", "54495"},
        {"a, \"quoted\" name.gif", "UPC-A", "712345678904", "05"},
        {"3.png", "UPC-E", "04252614", ""},
        {"_..bmp", "UPC-A", "712345678904", ""},
        {"first-2.png", "UPC-A", "036000291452", ""},
    };
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(out)) {
        files += entry.path().filename() == "report.csv" ? 0 : 1;
    }
    EXPECT_EQ(files, std::size(pictures));
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.file);
        EXPECT_TRUE(testing::BothDecodersRead(testing::ReadPictureFile(out / p.file), p.kind,
                                              p.digits, p.addOn));
    }
}

// Rows are made several at a time; the report still lists them in their order, each name taken
// once, and a picture that cannot be written fails its own row only.
TEST(Batch, ManyRowsAreReportedInTheirOrder) {
    const testing::TempDir folder;
    fs::create_directories(folder.path() / "out" / "blocked.png"); // a folder where a file goes
    std::string csv = "number,name,resolution\n";
    std::string expected = "row,data,family,file,error\n";
    for (int row = 1; row <= 60; ++row) {
        const bool bad = row % 3 == 0;
        const bool blocked = row == 31;
        csv += std::string(bad ? "712345678905" : "71234567890") + "," +
               (blocked ? "blocked" : "same") + ",300\n";
        std::string line = std::to_string(row) + ",";
        if (bad) {
            line += ",,,The checksum you entered is not correct";
        } else if (blocked) {
            line += "\" (BCDEF|67890U\",UPCA d Ferrule,,\"Cannot write the picture to \"\"" +
                    (folder.path() / "out" / "blocked.png").string() + "\"\": Is a directory\"";
        } else {
            const int taken = row - row / 3 - (row > 31 ? 1 : 0);
            line += "\" (BCDEF|67890U\",UPCA d Ferrule,same" +
                    (taken == 1 ? std::string() : "-" + std::to_string(taken)) + ".png,";
        }
        expected += line + "\n";
    }
    const BatchRun run = RunRows(csv, folder.path());
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "21 of 60 rows failed; see the report\n");
    EXPECT_EQ(ReadFile(folder.path() / "out" / "report.csv"), expected);
    EXPECT_TRUE(fs::is_directory(folder.path() / "out" / "blocked.png"));
    EXPECT_TRUE(
        testing::BothDecodersRead(testing::ReadPictureFile(folder.path() / "out" / "same-39.png"),
                                  "UPC-A", "712345678904", ""));
}

TEST(Batch, NamesStayInTheFolder) {
    const struct {
        const char* name;
        const char* safe;
    } cases[] = {
        {"label", "label"},
        {"../up", "_up"},
        {"/etc/passwd", "_etc_passwd"},
        {"..", "7"},
        {"a\\b", "a_b"},
        {"tab\there", "tab_here"},
        {" .hidden ", "hidden"},
        {"", "7"},
        {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cli::SafeFileName(c.name, 7), c.safe);
    }
}

TEST(Batch, AllGoodRowsExitZeroAndVerify) {
    const testing::TempDir folder;
    const BatchRun run = RunRows("number\n71234567890\n\n036000291452\n", folder.path(), true);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile(folder.path() / "out" / "report.csv"),
              "row,data,family,file,error\n"
              "1,\" (BCDEF|67890U\",UPCA d Ferrule,1.png,\n"
              "2,\" !DGAAA|29145S\",UPCA d Ferrule,2.png,\n");
}

// svg and pdf rows are written like the others; under --verify they cannot be read back, so
// they fail and are not written, while a png row is still verified.
TEST(Batch, VectorRowsAreWrittenButNotVerified) {
    const std::string csv = "number,format\n71234567890,svg\n71234567890,PDF\n036000291452,png\n"
                            "71234567890,tiff\n";
    const std::string refusal =
        " files back: it reads the pixels of bmp, gif, jpg and png pictures\"\n";
    const struct {
        bool verify;
        const char* err;
        std::string report;
        std::vector<std::string> files;
    } cases[] = {
        {false,
         "1 of 4 rows failed; see the report\n",
         "1,\" (BCDEF|67890U\",UPCA d Ferrule,1.svg,\n"
         "2,\" (BCDEF|67890U\",UPCA d Ferrule,2.pdf,\n"
         "3,\" !DGAAA|29145S\",UPCA d Ferrule,3.png,\n",
         {"1.svg", "2.pdf", "3.png"}},
        {true,
         "3 of 4 rows failed; see the report\n",
         "1,\" (BCDEF|67890U\",UPCA d Ferrule,,\"--verify cannot read svg" + refusal +
             "2,\" (BCDEF|67890U\",UPCA d Ferrule,,\"--verify cannot read pdf" + refusal +
             "3,\" !DGAAA|29145S\",UPCA d Ferrule,3.png,\n",
         {"3.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verify ? "--verify" : "no --verify");
        const testing::TempDir folder;
        const BatchRun run = RunRows(csv, folder.path(), c.verify);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, c.err);
        const fs::path out = folder.path() / "out";
        EXPECT_EQ(ReadFile(out / "report.csv"),
                  "row,data,family,file,error\n" + c.report +
                      "4,,,,\"invalid format 'tiff' (expected bmp, gif, jpg, png, svg or pdf)\"\n");
        std::vector<std::string> files;
        for (const auto& entry : fs::directory_iterator(out)) {
            if (entry.path().filename() != "report.csv") {
                files.push_back(entry.path().filename().string());
            }
        }
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files);
    }
}

TEST(Batch, AHeaderThatCannotBeReadStopsTheRun) {
    const struct {
        const char* csv;
        const char* err;
    } cases[] = {
        {"", "The CSV file is empty: it needs a header row\n"},
        {"name,sup\n", "the CSV header has no 'number' column\n"},
        {"number,colour\n", "unknown column 'colour' in the CSV header (known: type, number, "
                            "sup_kind, sup, height, hr, point_size, resolution, format, name)\n"},
        {"number,Number\n", "column 'number' appears twice in the CSV header\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.csv);
        const testing::TempDir folder;
        const BatchRun run = RunRows(c.csv, folder.path());
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(fs::exists(folder.path() / "out" / "report.csv"));
    }
}

// The real binary: standard input, the default report, usage errors.
TEST(Batch, CommandLine) {
    const testing::TempDir folder;
    const std::string out = (folder.path() / "pictures").string();
    const auto run = testing::RunProcess(
        "/bin/sh",
        {"-c", "printf 'number\\n71234567890\\n' | \"$0\" batch --csv - --out-dir \"$1\"",
         STRIPEWELL_CLI, out});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, out + "/report.csv\n");
    EXPECT_TRUE(fs::exists(out + "/1.png"));

    const auto usage = testing::RunProcess(STRIPEWELL_CLI, {"batch", "--csv", "x.csv"});
    EXPECT_EQ(usage.exitCode, 64);
    EXPECT_EQ(usage.err,
              "stripewell-cli: missing --out-dir DIR\nTry 'stripewell-cli --help' for more "
              "information.\n");
    const auto missing = testing::RunProcess(
        STRIPEWELL_CLI,
        {"batch", "--csv", (folder.path() / "none.csv").string(), "--out-dir", out});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err,
              "Cannot read the CSV file \"" + (folder.path() / "none.csv").string() + "\"\n");
}

} // namespace
} // namespace stripewell
