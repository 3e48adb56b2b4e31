// SPDX-License-Identifier: MIT
#include "cli/BatchCommand.h"
#include "cli/Verify.h"
#include "rows/Csv.h"
#include "tests/programs/cli/CliOutput.h"
#include "tests/programs/cli/LinkShapes.h"
#include "tests/support/Decoders.h"
#include "tests/support/HeldFifo.h"
#include "tests/support/PictureFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace stripewell {
namespace {

namespace fs = std::filesystem;
using testing::Lines;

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

batch::BatchRequest RowOptions(const fs::path& folder) {
    batch::BatchRequest options;
    options.input = "-";
    options.outDir = (folder / "out").string();
    options.report = (folder / "out" / "report.csv").string();
    return options;
}

BatchRun RunRows(const std::string& csv, const batch::BatchRequest& options) {
    std::istringstream in(csv);
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::RunBatch(options, in, out, err);
    return {code, out.str(), err.str()};
}

BatchRun RunRows(const std::string& csv, const fs::path& folder, bool verify = false) {
    batch::BatchRequest options = RowOptions(folder);
    options.verify = verify;
    options.readBack = cli::VerifyWritten;
    return RunRows(csv, options);
}

// The command's own arguments, in this process.
BatchRun RunArgs(const std::vector<std::string>& args) {
    std::istringstream in;
    std::ostringstream out;
    std::ostringstream err;
    const int code = cli::RunBatch(args, in, out, err, cli::VerifyWritten);
    return {code, out.str(), err.str()};
}

// Every file under folder, its path from there, the hidden ones included.
std::set<std::string> FilesUnder(const fs::path& folder) {
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_directory()) {
            files.insert(entry.path().lexically_relative(folder).string());
        }
    }
    return files;
}

// A file system mounted over a folder for one test and unmounted after it; nothing is mounted
// when the system refuses.
class Mount {
public:
    // A tmpfs of the given size.
    Mount(const fs::path& folder, std::size_t bytes)
        : m_folder(folder) {
        m_mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0,
                          ("size=" + std::to_string(bytes)).c_str()) == 0;
    }
    // The folder itself, read-only.
    explicit Mount(const fs::path& folder)
        : m_folder(folder) {
        m_mounted = mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0;
        if (m_mounted && mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY,
                               nullptr) != 0) {
            umount2(m_folder.c_str(), MNT_DETACH);
            m_mounted = false;
        }
    }
    ~Mount() {
        if (m_mounted) {
            umount2(m_folder.c_str(), MNT_DETACH);
        }
    }
    Mount(const Mount&) = delete;
    Mount& operator=(const Mount&) = delete;

    explicit operator bool() const { return m_mounted; }

private:
    fs::path m_folder;
    bool m_mounted = false;
};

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
    EXPECT_EQ(run.err, "stripewell-cli: 6 of 11 rows failed; see the report\n");
    EXPECT_EQ(ReadFile(out / "report.csv"),
              "row,data,family,file,error\n"
              "1,\" (BCDEF|67890U /f.e.u.j.v\",UPCA d Ferrule,first.png,\n"
              "2,\" (BCDEF|67890U /a.v\",UPCA d Plain Ferrule,\"a, \"\"quoted\"\" name.gif\",\n"
              "3,\" 0[UCVSGB]4\",UPCE b Ferrule,042100005264.png,\n"
              "4,\" (BCDEF|67890U\",UPCA d Ferrule,_..bmp,\n"
              "5,\" !DGAAA|29145S\",UPCA d Ferrule,first-2.png,\n"
              "6,,,,the check digit 5 is wrong: 71234567890 needs 4 (or give the number without "
              "its check digit)\n"
              "7,,,,\"invalid type 'Q' (expected A, E, EAN13, EAN8, ISBN or ISSN)\"\n"
              "8,,,,\"invalid sup_kind '7' (expected none, 2 or 5)\"\n"
              "9,,,,\"invalid point_size '4x' (expected a whole number of points, at least 1)\"\n"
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
        {"042100005264.png", "UPC-E", "04252614", ""},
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
            line += ",,,the check digit 5 is wrong: 71234567890 needs 4 (or give the number "
                    "without its check digit)";
        } else if (blocked) {
            line += "\" (BCDEF|67890U\",UPCA d Ferrule,,\"cannot write the picture to \"\"" +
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
    EXPECT_EQ(run.err, "stripewell-cli: 21 of 60 rows failed; see the report\n");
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
        EXPECT_EQ(batch::SafeFileName(c.name, 7), c.safe);
    }
}

TEST(Batch, AllGoodRowsExitZeroAndVerify) {
    const testing::TempDir folder;
    const BatchRun run = RunRows("number\n71234567890\n\n036000291452\n", folder.path(), true);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile(folder.path() / "out" / "report.csv"),
              "row,data,family,file,error\n"
              "1,\" (BCDEF|67890U\",UPCA d Ferrule,712345678904.png,\n"
              "2,\" !DGAAA|29145S\",UPCA d Ferrule,036000291452.png,\n");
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
         "stripewell-cli: 1 of 4 rows failed; see the report\n",
         "1,\" (BCDEF|67890U\",UPCA d Ferrule,712345678904.svg,\n"
         "2,\" (BCDEF|67890U\",UPCA d Ferrule,712345678904.pdf,\n"
         "3,\" !DGAAA|29145S\",UPCA d Ferrule,036000291452.png,\n",
         {"036000291452.png", "712345678904.pdf", "712345678904.svg"}},
        {true,
         "stripewell-cli: 3 of 4 rows failed; see the report\n",
         "1,\" (BCDEF|67890U\",UPCA d Ferrule,,\"--verify cannot read svg" + refusal +
             "2,\" (BCDEF|67890U\",UPCA d Ferrule,,\"--verify cannot read pdf" + refusal +
             "3,\" !DGAAA|29145S\",UPCA d Ferrule,036000291452.png,\n",
         {"036000291452.png"}},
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

// Without a header there is nothing to run: no report, and a message that says what is wrong.
TEST(Batch, AHeaderThatCannotBeReadStopsTheRun) {
    const std::string input = "stripewell-cli: the CSV on standard input";
    const struct {
        std::string csv;
        std::string err;
    } cases[] = {
        {"", input + " is empty: it needs a header row\n"},
        {"\n\r\n \n\n", input + " has no header row, only blank lines\n"},
        {"\nnumber\n\n", ""},
        {"name,sup,price\n", input + ": the header has no 'number' column (it has 'price'; the "
                                     "columns batch reads: type, number, sup_kind, sup, height, "
                                     "hr, point_size, resolution, format, name, "
                                     "bar_width_reduction)\n"},
        {"number,Number\n", input + ": column 'number' appears twice in the header\n"},
        {"number,\"name\n", input + ": a quoted field opened on line 1 is never closed\n"},
        {std::string(600, ',') + "number\n",
         input + ": the record on line 1 has more than 512 fields\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.csv.substr(0, 40));
        const testing::TempDir folder;
        const BatchRun run = RunRows(c.csv, folder.path());
        EXPECT_EQ(run.code, c.err.empty() ? 0 : 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(fs::exists(folder.path() / "out" / "report.csv"), c.err.empty());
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
    EXPECT_TRUE(fs::exists(out + "/712345678904.png"));

    // The same, every value after "=".
    const std::string other = (folder.path() / "other").string();
    const auto equals = testing::RunProcess(
        "/bin/sh", {"-c",
                    "printf 'number\\n71234567890\\n' | \"$0\" batch --csv=- --out-dir=\"$1\" "
                    "--report=\"$1/r.csv\"",
                    STRIPEWELL_CLI, other});
    EXPECT_EQ(equals.exitCode, 0) << equals.err;
    EXPECT_EQ(equals.out, other + "/r.csv\n");
    EXPECT_TRUE(fs::exists(other + "/712345678904.png"));

    const std::pair<std::vector<std::string>, std::string> usages[] = {
        {{"batch", "--csv", "x.csv"}, "missing --out-dir DIR"},
        // A list has no fields to separate.
        {{"batch", "--numbers", "x.txt", "--delimiter", ";", "--out-dir", out},
         "--delimiter separates the fields of a --csv file; a --numbers list has one number a "
         "line, each with an optional + and add-on"},
    };
    for (const auto& [args, message] : usages) {
        const auto usage = testing::RunProcess(STRIPEWELL_CLI, args);
        EXPECT_EQ(usage.exitCode, 64);
        EXPECT_EQ(usage.err, "stripewell-cli: " + message +
                                 "\nTry 'stripewell-cli batch --help' for more information.\n");
    }
    const auto missing = testing::RunProcess(
        STRIPEWELL_CLI,
        {"batch", "--csv", (folder.path() / "none.csv").string(), "--out-dir", out});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "stripewell-cli: cannot read the CSV file \"" +
                               (folder.path() / "none.csv").string() +
                               "\": No such file or directory\n");
}

// A report that would replace the CSV being read, or that cannot be written where it is asked
// for, and an output folder that cannot be made, are refused before any row is made: the CSV
// stays as it was and no picture is written.
TEST(Batch, AReportOrFolderItCannotUseIsRefusedBeforeAnyRow) {
    const testing::TempDir folder;
    const fs::path csv = folder.path() / "rows.csv";
    const std::string rows = "number\n71234567890\n036000291452\n";
    std::ofstream(csv) << rows;
    fs::create_symlink(csv, folder.path() / "link.csv");
    fs::create_hard_link(csv, folder.path() / "hard.csv");
    fs::create_directory(folder.path() / "folder.csv");
    std::ofstream(folder.path() / "file");
    const std::string out = (folder.path() / "out").string();
    const std::string at = folder.path().string() + "/";
    const struct {
        std::vector<std::string> args;
        std::string err;
    } cases[] = {
        {{"--report", csv.string()},
         "the report \"" + at + "rows.csv\" is the CSV file being read: name another --report"},
        {{"--report", at + "link.csv"},
         "the report \"" + at + "link.csv\" is the CSV file being read: name another --report"},
        {{"--report", at + "hard.csv"},
         "the report \"" + at + "hard.csv\" is the CSV file being read: name another --report"},
        {{"--report", at + "./rows.csv"},
         "the report \"" + at + "./rows.csv\" is the CSV file being read: name another --report"},
        {{"--report", at + "folder.csv"}, "the report \"" + at + "folder.csv\" is a folder"},
        {{"--report", at + "missing/report.csv"},
         "cannot write the report \"" + at + "missing/report.csv\": No such file or directory"},
        {{"--out-dir", at + "file/out"},
         "cannot make the folder \"" + at + "file/out\": Not a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        std::vector<std::string> args = {"--csv", csv.string(), "--out-dir", out};
        args.insert(args.end(), c.args.begin(), c.args.end());
        if (c.args[0] == "--out-dir") {
            args.erase(args.begin() + 2, args.begin() + 4);
        }
        const BatchRun run = RunArgs(args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "stripewell-cli: " + c.err + "\n");
        std::ifstream in(csv);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), rows);
        EXPECT_EQ(FilesUnder(folder.path()),
                  (std::set<std::string>{"rows.csv", "link.csv", "hard.csv", "file"}));
    }

    // Standard input that is the report's file, through the real binary's redirection.
    const auto piped = testing::RunProcess(
        "/bin/sh", {"-c", "exec \"$0\" batch --csv - --out-dir \"$1\" --report \"$2\" < \"$2\"",
                    STRIPEWELL_CLI, out, at + "hard.csv"});
    EXPECT_EQ(piped.exitCode, 1);
    EXPECT_EQ(piped.err, "stripewell-cli: the report \"" + at +
                             "hard.csv\" is the CSV file being read on standard input: name "
                             "another --report\n");
    EXPECT_EQ(ReadFile(csv), rows);
}

// Folders that refuse new files, as a read-only mount does to root too: the run stops before its
// first row instead of failing every row and then losing the report.
TEST(Batch, ReadOnlyFoldersAreRefusedBeforeAnyRow) {
    const testing::TempDir folder;
    const fs::path csv = folder.path() / "rows.csv";
    std::ofstream(csv) << "number\n71234567890\n";
    fs::create_directories(folder.path() / "locked" / "out");
    const Mount locked(folder.path() / "locked");
    if (!locked) {
        GTEST_SKIP() << "cannot mount a read-only folder here";
    }
    const std::string at = (folder.path() / "locked").string();
    const std::string writable = (folder.path() / "out").string();
    const struct {
        std::string outDir;
        std::string report;
        std::string err;
    } cases[] = {
        {at + "/out", writable + "/report.csv",
         "cannot write in the folder \"" + at + "/out\": Read-only file system"},
        {at + "/new", writable + "/report.csv",
         "cannot make the folder \"" + at + "/new\": Read-only file system"},
        {writable, at + "/report.csv",
         "cannot write the report \"" + at + "/report.csv\": Read-only file system"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const BatchRun run =
            RunArgs({"--csv", csv.string(), "--out-dir", c.outDir, "--report", c.report});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, "stripewell-cli: " + c.err + "\n");
        EXPECT_FALSE(fs::exists(writable + "/1.png"));
    }
}

// The report's name is taken before any row's, so a row named like it never replaces it.
TEST(Batch, ARowNeverTakesTheReportsName) {
    const testing::TempDir folder;
    batch::BatchRequest options = RowOptions(folder.path());
    options.report = (folder.path() / "out" / "label.png").string();
    const BatchRun run = RunRows("number,name\n71234567890,label\n", options);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadFile(folder.path() / "out" / "label.png"),
              "row,data,family,file,error\n1,\" (BCDEF|67890U\",UPCA d Ferrule,label-2.png,\n");
    EXPECT_TRUE(fs::exists(folder.path() / "out" / "label-2.png"));
}

// A picture never lands on the report or on the CSV file, whatever name leads there: it takes
// the next free name, and each file holds what it should. The report leads first to a picture
// not yet made, then to one an earlier run made; the CSV file is reached from the output folder
// by the names of the rows' pictures.
TEST(Batch, APictureNeverLandsOnTheReportOrTheCsv) {
    const std::string reported =
        "row,data,family,file,error\n1,\" (BCDEF|67890U\",UPCA d Ferrule,712345678904-2.png,\n";
    // Each shape in a folder of its own, as the others' reports would change what it leads to.
    for (const bool madeBefore : {false, true}) {
        for (std::size_t i = 0;; ++i) {
            const testing::TempDir folder;
            const std::string csv = (folder.path() / "rows.csv").string();
            std::ofstream(csv) << "number\n71234567890\n";
            const std::string out = (folder.path() / "out").string();
            const fs::path picture = folder.path() / "out" / "712345678904.png";
            fs::create_directory(out);
            if (madeBefore) {
                const BatchRun first = RunArgs({"--csv", csv, "--out-dir", out, "--report",
                                                (folder.path() / "first.csv").string()});
                ASSERT_EQ(first.code, 0) << first.err;
            }
            const std::string before = ReadFile(picture);
            const auto shapes = testing::LinkShapes(folder.path(), "out/712345678904.png");
            if (i == shapes.size()) {
                break;
            }
            const auto& [shape, path] = shapes[i];
            SCOPED_TRACE(shape + (madeBefore ? ", the picture made before" : ""));
            const BatchRun run = RunArgs({"--csv", csv, "--out-dir", out, "--report", path});
            EXPECT_EQ(run.code, 0) << run.err;
            EXPECT_EQ(ReadFile(path), reported);
            EXPECT_TRUE(
                ReadFile(folder.path() / "out" / "712345678904-2.png").starts_with("\x89PNG"));
            if (shape == "a hard link") {
                EXPECT_TRUE(ReadFile(picture) == before) << "the picture was replaced";
            }
        }
    }

    const testing::TempDir folder;
    const fs::path csv = folder.path() / "rows.csv";
    const std::string rows = "number,name\n71234567890,link\n71234567890,chain\n"
                             "71234567890,hard\n71234567890,relative\n";
    std::ofstream(csv) << rows;
    const fs::path out = folder.path() / "out";
    fs::create_directory(out);
    fs::create_symlink(csv, out / "link.png");
    fs::create_symlink("link.png", out / "chain.png");
    fs::create_hard_link(csv, out / "hard.png");
    fs::create_symlink("../rows.csv", out / "relative.png");
    const BatchRun run = RunArgs({"--csv", csv.string(), "--out-dir", out.string(), "--report",
                                  (folder.path() / "report.csv").string()});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadFile(csv), rows);
    for (const char* name : {"link", "chain", "hard", "relative"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(ReadFile(out / (std::string(name) + "-2.png")).starts_with("\x89PNG"));
        EXPECT_EQ(ReadFile(out / (std::string(name) + ".png")), rows);
    }
    EXPECT_TRUE(fs::is_symlink(out / "link.png"));
}

// A quote that opens a field and is never closed would take the rest of the file as one
// field: the rows before it are made and reported, and the report says where the run stopped.
TEST(Batch, AQuoteNeverClosedStopsTheRunWithTheRowsBefore) {
    const testing::TempDir folder;
    const fs::path csv = folder.path() / "rows.csv";
    std::ofstream(csv) << "number,name\n71234567890,a\n\n\"036000291452,b\n71234567890,c\n";
    const std::string report = (folder.path() / "out" / "report.csv").string();
    const BatchRun run =
        RunArgs({"--csv", csv.string(), "--out-dir", (folder.path() / "out").string()});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, report + "\n");
    EXPECT_EQ(run.err, "stripewell-cli: the CSV file \"" + csv.string() +
                           "\": a quoted field opened on line 4 is never closed\n"
                           "stripewell-cli: stopped at row 2; the report \"" +
                           report + "\" lists the rows before it\n");
    EXPECT_EQ(ReadFile(report), "row,data,family,file,error\n"
                                "1,\" (BCDEF|67890U\",UPCA d Ferrule,a.png,\n"
                                "incomplete,,,,\"stopped at row 2: the CSV file \"\"" +
                                    csv.string() +
                                    "\"\": a quoted field opened on line 4 is never closed\"\n");
    EXPECT_EQ(FilesUnder(folder.path() / "out"), (std::set<std::string>{"a.png", "report.csv"}));
}

// What the messages say is what is wrong: a folder is no CSV file, a first byte of 0xEF that
// starts no byte order mark is data, from a file or a pipe.
TEST(Batch, TheCsvIsDescribedAsItIs) {
    const testing::TempDir folder;
    fs::create_directory(folder.path() / "rows");
    std::ofstream(folder.path() / "ef.csv") << "\xEFnumber\n71234567890\n";
    const std::string out = (folder.path() / "out").string();
    const std::string known = "'; the columns batch reads: type, number, sup_kind, sup, height, "
                              "hr, point_size, resolution, format, name, bar_width_reduction)\n";
    const struct {
        const char* command;
        std::string err;
    } cases[] = {
        {"exec \"$0\" batch --csv \"$1/rows\" --out-dir \"$1/out\"",
         "stripewell-cli: \"" + folder.path().string() + "/rows\" is a folder, not a CSV file\n"},
        {"exec \"$0\" batch --csv - --out-dir \"$1/out\" < \"$1/rows\"",
         "stripewell-cli: standard input is a folder, not a CSV file\n"},
        {"exec \"$0\" batch --csv \"$1/ef.csv\" --out-dir \"$1/out\"",
         "stripewell-cli: the CSV file \"" + folder.path().string() +
             "/ef.csv\": the header has no 'number' column (it has '\xEFnumber" + known},
        {"cat \"$1/ef.csv\" | \"$0\" batch --csv - --out-dir \"$1/out\"",
         "stripewell-cli: the CSV on standard input: the header has no 'number' column (it has "
         "'\xEFnumber" +
             known},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto run =
            testing::RunProcess("/bin/sh", {"-c", c.command, STRIPEWELL_CLI, folder.path()});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.err);
    }
}

// A value is quoted back cut to a readable length, in the report as on standard error, and a
// record too large to hold is a row that fails on its own line while the rest are made.
TEST(Batch, LongValuesAreQuotedShortAndHugeRecordsRefused) {
    const testing::TempDir folder;
    const std::string longValue = "Q" + std::string(999, 'x');
    const std::string shown = "Q" + std::string(39, 'x') + "...";
    const std::string csv =
        "number,type,height,hr,resolution,format,sup_kind,point_size,name\n" +
        std::string("71234567890,") + longValue + ",,,,,,,\n" + "71234567890,," + longValue +
        ",,,,,,\n" + "71234567890,,," + longValue + ",,,,,\n" + "71234567890,,,," + longValue +
        ",,,,\n" + "71234567890,,,,," + longValue + ",,,\n" + "71234567890,,,,,," + longValue +
        ",,\n" + "71234567890,,,,,,," + longValue + ",\n" + "71234567890,,,,,,,,\"" +
        std::string(300, 'n') + "\"\n" + std::string(2'000'000, ',') + "\n" + "\"" +
        std::string(1'500'000, 'z') + "\n\"\n" + "71234567890,,,,,,,,last\n";
    const BatchRun run = RunRows(csv, folder.path());
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "stripewell-cli: 10 of 11 rows failed; see the report\n");
    EXPECT_EQ(ReadFile(folder.path() / "out" / "report.csv"),
              "row,data,family,file,error\n"
              "1,,,,\"invalid type '" +
                  shown +
                  "' (expected A, E, EAN13, EAN8, ISBN or ISSN)\"\n"
                  "2,,,,\"invalid height '" +
                  shown +
                  "' (expected one of A, B, C, D or E)\"\n"
                  "3,,,,invalid hr '" +
                  shown +
                  "' (expected 1 or 0)\n"
                  "4,,,,\"invalid resolution '" +
                  shown +
                  "' (expected 300, 600, 900 or 1200)\"\n"
                  "5,,,,\"invalid format '" +
                  shown +
                  "' (expected bmp, gif, jpg, png, svg or pdf)\"\n"
                  "6,,,,\"invalid sup_kind '" +
                  shown +
                  "' (expected none, 2 or 5)\"\n"
                  "7,,,,\"invalid point_size '" +
                  shown +
                  "' (expected a whole number of points, at least 1)\"\n"
                  "8,\" (BCDEF|67890U\",UPCA d Ferrule,,the name '" +
                  std::string(40, 'n') +
                  "...' is longer than the 255 bytes a file name may have\n"
                  "9,,,,the record on line 10 has more than 512 fields\n"
                  "10,,,,the record on line 11 is longer than 1000000 bytes\n"
                  "11,\" (BCDEF|67890U\",UPCA d Ferrule,last.png,\n");
}

// A picture too small for its bars to print reliably is written, as asked, with a warning on
// standard error; its row has not failed.
TEST(Batch, NarrowModulesAreWarnedOfAndTheRowSucceeds) {
    const testing::TempDir folder;
    const BatchRun run = RunRows("number,height,point_size,resolution,format,name\n"
                                 "71234567890,A,18,300,png,small\n"
                                 "71234567890,A,18,300,svg,outline\n"
                                 "71234567890,A,18,600,png,nearly\n"
                                 "71234567890,A,24,600,png,larger\n",
                                 folder.path());
    EXPECT_EQ(run.code, 0);
    const std::string out = (folder.path() / "out").string();
    EXPECT_EQ(run.err, "stripewell-cli: warning: " + out +
                           "/small.png: a bar module is 0.9 pixels wide; under 2 pixels it "
                           "prints unreliably\nstripewell-cli: warning: " +
                           out +
                           "/nearly.png: a bar module is 1.9 pixels wide; under 2 pixels it "
                           "prints unreliably\n");
    EXPECT_EQ(ReadFile(folder.path() / "out" / "report.csv"),
              "row,data,family,file,error\n"
              "1,\" (BCDEF|67890U\",UPCA a Ferrule,small.png,\n"
              "2,\" (BCDEF|67890U\",UPCA a Ferrule,outline.svg,\n"
              "3,\" (BCDEF|67890U\",UPCA a Ferrule,nearly.png,\n"
              "4,\" (BCDEF|67890U\",UPCA a Ferrule,larger.png,\n");
}

using Records = std::vector<std::vector<std::string>>;

Records ReportRecords(const fs::path& report) {
    std::ifstream in(report, std::ios::binary);
    rows::CsvReader reader(in);
    Records records;
    std::vector<std::string> fields;
    while (reader.Next(fields) == rows::CsvRead::Record) {
        records.push_back(fields);
    }
    return records;
}

// A report of a run that stopped early: the rows before the one it stopped at, in their order,
// each picture it names written, then the marker a script can tell it by. Gives the row it
// stopped at, 0 when the report is not that.
long StoppedAt(const fs::path& report, const std::string& cause, const fs::path& outDir) {
    const Records records = ReportRecords(report);
    if (records.size() < 2 ||
        records.front() != Records::value_type{"row", "data", "family", "file", "error"}) {
        ADD_FAILURE() << "no report: " << ReadFile(report);
        return 0;
    }
    const long stoppedAt = static_cast<long>(records.size()) - 1;
    const std::string marker = "stopped at row " + std::to_string(stoppedAt) + ": " + cause;
    EXPECT_EQ(records.back(), (Records::value_type{"incomplete", "", "", "", marker}));
    const std::string quoted = rows::CsvField(marker);
    EXPECT_EQ(Lines(ReadFile(report)).back(),
              "incomplete,,,," + (quoted.starts_with('"') ? quoted : '"' + quoted + '"'));
    for (std::size_t i = 1; i + 1 < records.size(); ++i) {
        if (records[i].size() != 5) {
            ADD_FAILURE() << "row " << i << " has " << records[i].size() << " fields";
            continue;
        }
        EXPECT_EQ(records[i][0], std::to_string(i));
        EXPECT_EQ(records[i][1], " (BCDEF|67890U");
        const std::string& file = records[i][3];
        EXPECT_EQ(file.empty(), !records[i][4].empty()) << records[i][4];
        EXPECT_TRUE(file.empty() || fs::exists(outDir / file)) << file;
    }
    return stoppedAt;
}

std::set<std::string> HiddenFiles(const fs::path& folder) {
    std::set<std::string> hidden;
    for (const std::string& file : FilesUnder(folder)) {
        if (fs::path(file).filename().string().starts_with(".")) {
            hidden.insert(file);
        }
    }
    return hidden;
}

std::string ManyRows(int count) {
    std::string csv = "number,name\n";
    for (int row = 1; row <= count; ++row) {
        csv += "71234567890,row " + std::to_string(row) + "\n";
    }
    return csv;
}

// SIGINT (Ctrl-C) and SIGTERM stop the real program between rows: the pictures being written
// are finished, none is left half made under a hidden name, and the report lists the rows made
// and says where the run stopped; the exit status is the shell's for the signal.
TEST(Batch, ASignalStopsTheRunAndLeavesTheReport) {
    const struct {
        int signal;
        const char* name;
        int code;
    } cases[] = {{SIGINT, "SIGINT", 130}, {SIGTERM, "SIGTERM", 143}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempDir folder;
        // A list that never ends, so the signal surely comes while the run goes on.
        const fs::path csv = folder.path() / "rows.csv";
        const testing::HeldFifo rows(csv, ManyRows(1000));
        const fs::path out = folder.path() / "out";
        // Once a few pictures are there, the run is well under way.
        const auto started = [&] {
            std::error_code ignored;
            long pictures = 0;
            for (fs::directory_iterator entry(out, ignored), end; entry != end;
                 entry.increment(ignored)) {
                pictures += entry->path().extension() == ".png" ? 1 : 0;
            }
            return pictures >= 3;
        };
        const auto run = testing::RunProcessAndSignal(
            STRIPEWELL_CLI, {"batch", "--csv", csv.string(), "--out-dir", out.string()}, c.signal,
            started);
        EXPECT_EQ(run.exitCode, c.code) << run.err;
        const long stoppedAt =
            StoppedAt(out / "report.csv", std::string("interrupted by ") + c.name, out);
        EXPECT_GT(stoppedAt, 0);
        EXPECT_LE(stoppedAt, 1001);
        EXPECT_EQ(run.out, (out / "report.csv").string() + "\n");
        EXPECT_EQ(run.err, std::string("stripewell-cli: interrupted by ") + c.name +
                               "\nstripewell-cli: stopped at row " + std::to_string(stoppedAt) +
                               "; the report \"" + (out / "report.csv").string() +
                               "\" lists the rows before it\n");
        EXPECT_EQ(HiddenFiles(out), std::set<std::string>{});
    }
}

// The writing end of a named pipe, held open while the test runs: what it writes is taken by the
// reader at the other end before Write returns, but for what the pipe itself holds.
class PipeWriter {
public:
    explicit PipeWriter(fs::path pipe)
        : m_pipe(std::move(pipe)) {}
    ~PipeWriter() {
        if (m_descriptor >= 0) {
            close(m_descriptor);
        }
    }
    PipeWriter(const PipeWriter&) = delete;
    PipeWriter& operator=(const PipeWriter&) = delete;

    // Whether a reader has opened the pipe, which this then opens too, without waiting.
    bool Opened() {
        if (m_descriptor < 0) {
            m_descriptor = open(m_pipe.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (m_descriptor >= 0) {
                fcntl(m_descriptor, F_SETFL, 0);
            }
        }
        return m_descriptor >= 0;
    }
    bool Write(const std::string& bytes) {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = write(m_descriptor, bytes.data() + done, bytes.size() - done);
            if (n <= 0) {
                return false;
            }
            done += static_cast<std::size_t>(n);
        }
        return true;
    }

private:
    fs::path m_pipe;
    int m_descriptor = -1;
};

// A record that never ends (a line of /dev/zero, a pipe whose writer sends no line end and then
// nothing) does not hold a run asked to stop: the signal comes once the program has taken a
// megabyte of the record, while the pipe stays open with nothing more to read, and the run
// stops at once: no temporary left, the report of the rows before it, or, in the header, no run.
TEST(Batch, ASignalStopsARecordThatNeverEnds) {
    const struct {
        const char* name;
        std::vector<std::string> args; // "PIPE" for the named pipe
        int signal;
        int code;
        bool report;
    } cases[] = {
        {"a list", {"batch", "--numbers", "PIPE", "--out-dir", "out"}, SIGINT, 130, true},
        {"a list on standard input",
         {"-c", "exec \"$0\" batch --numbers - --out-dir out < PIPE"},
         SIGTERM,
         143,
         true},
        {"a CSV header", {"batch", "--csv", "PIPE", "--out-dir", "out"}, SIGTERM, 143, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempDir folder;
        const fs::path pipe = folder.path() / "endless";
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
        const fs::path out = folder.path() / "out";
        std::vector<std::string> args = c.args;
        for (std::string& arg : args) {
            for (auto at = arg.find("PIPE"); at != std::string::npos; at = arg.find("PIPE")) {
                arg.replace(at, 4, pipe.string());
            }
            if (arg == "out") {
                arg = out.string();
            } else if (arg.ends_with("--out-dir out < " + pipe.string())) {
                arg.replace(arg.find("out <"), 3, out.string());
            }
        }
        const bool shell = args.front() == "-c";
        if (shell) {
            args.insert(args.begin() + 2, STRIPEWELL_CLI);
        }
        PipeWriter writer(pipe);
        bool written = false;
        const auto run =
            testing::RunProcessAndSignal(shell ? "/bin/sh" : STRIPEWELL_CLI, args, c.signal, [&] {
                written = writer.Opened() && writer.Write(std::string(1 << 20, '7'));
                return written;
            });
        EXPECT_TRUE(written);
        EXPECT_EQ(run.exitCode, c.code) << run.err;
        const std::string name = c.signal == SIGINT ? "SIGINT" : "SIGTERM";
        if (!c.report) {
            EXPECT_EQ(run.err, "stripewell-cli: interrupted by " + name + "\n");
            EXPECT_FALSE(fs::exists(out));
            continue;
        }
        EXPECT_EQ(StoppedAt(out / "report.csv", "interrupted by " + name, out), 1);
        EXPECT_EQ(run.err, "stripewell-cli: interrupted by " + name +
                               "\nstripewell-cli: stopped at row 1; the report \"" +
                               (out / "report.csv").string() + "\" lists the rows before it\n");
        EXPECT_EQ(FilesUnder(out), std::set<std::string>{"report.csv"});
    }
}

// Text that raises a signal's flag once it has been read up to a place, as a handler would once
// the program got that far.
class SignalAt : public std::streambuf {
public:
    SignalAt(std::string text, std::size_t at, std::atomic<int>& flag, int signal)
        : m_text(std::move(text))
        , m_flag(flag)
        , m_signal(signal) {
        setg(m_text.data(), m_text.data(), m_text.data() + std::min(at, m_text.size()));
    }

private:
    int_type underflow() override {
        if (egptr() == m_text.data() + m_text.size()) {
            return traits_type::eof();
        }
        m_flag = m_signal;
        setg(m_text.data(), egptr(), m_text.data() + m_text.size());
        return traits_type::to_int_type(*gptr());
    }

    std::string m_text;
    std::atomic<int>& m_flag;
    int m_signal;
};

// The same stop in this process, asked for as the first row is read and after a few pictures.
TEST(Batch, AStopAskedForEndsTheRunAfterThePicturesBeingMade) {
    const struct {
        int writesBeforeTheSignal;
        int code;
    } cases[] = {{0, 143}, {3, 143}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writesBeforeTheSignal);
        const testing::TempDir folder;
        std::atomic<int> signal = 0;
        auto writes = std::make_shared<std::atomic<int>>(0);
        batch::BatchRequest options = RowOptions(folder.path());
        options.stopSignal = &signal;
        options.pictureWrite = [&signal, writes, c](int descriptor, const void* data,
                                                    std::size_t size) {
            if (++*writes == c.writesBeforeTheSignal) {
                signal = SIGTERM;
            }
            return ::write(descriptor, data, size);
        };
        const std::string csv = ManyRows(200);
        SignalAt rows(csv, c.writesBeforeTheSignal == 0 ? csv.find('\n') + 1 : csv.size(), signal,
                      SIGTERM);
        std::istream in(&rows);
        std::ostringstream out;
        std::ostringstream err;
        const BatchRun run = {cli::RunBatch(options, in, out, err), out.str(), err.str()};
        EXPECT_EQ(run.code, c.code);
        const fs::path outDir = folder.path() / "out";
        const long stoppedAt = StoppedAt(outDir / "report.csv", "interrupted by SIGTERM", outDir);
        if (c.writesBeforeTheSignal == 0) {
            EXPECT_EQ(stoppedAt, 1);
            EXPECT_EQ(FilesUnder(outDir), std::set<std::string>{"report.csv"});
        } else {
            EXPECT_GE(stoppedAt, 2);
            EXPECT_LT(stoppedAt, 100);
        }
        EXPECT_TRUE(run.err.ends_with(
            "stripewell-cli: stopped at row " + std::to_string(stoppedAt) + "; the report \"" +
            (outDir / "report.csv").string() + "\" lists the rows before it\n"))
            << run.err;
        EXPECT_EQ(HiddenFiles(outDir), std::set<std::string>{});
    }
}

// A signal ends a read of standard input as if it were over: while the header is awaited that
// is no empty CSV, but a run that never started.
TEST(Batch, ASignalWhileTheHeaderIsAwaitedIsNoEmptyCsv) {
    const testing::TempDir folder;
    std::atomic<int> signal = SIGINT;
    batch::BatchRequest options = RowOptions(folder.path());
    options.stopSignal = &signal;
    const BatchRun run = RunRows("", options);
    EXPECT_EQ(run.code, 130);
    EXPECT_EQ(run.err, "stripewell-cli: interrupted by SIGINT\n");
    EXPECT_FALSE(fs::exists(folder.path() / "out"));
}

// A disk that is full fails every row after it alike: the run stops, says at which row, and
// the report of the rows before it is kept where there is room for it.
TEST(Batch, AFullDiskStopsTheRun) {
    const testing::TempDir folder;
    const fs::path out = folder.path() / "out";
    fs::create_directory(out);
    const Mount small(out, 160 * 1024);
    if (!small) {
        GTEST_SKIP() << "cannot mount a tmpfs here";
    }
    batch::BatchRequest options = RowOptions(folder.path());
    options.report = (folder.path() / "report.csv").string();
    const BatchRun run = RunRows(ManyRows(100), options);
    EXPECT_EQ(run.code, 1);
    // The first row whose picture found the disk full says why the run stopped.
    std::string cause;
    const Records records = ReportRecords(options.report);
    for (std::size_t i = 1; i < records.size() && cause.empty(); ++i) {
        cause = records[i].size() == 5 && records[i][0] != "incomplete" ? records[i][4] : "";
    }
    EXPECT_TRUE(cause.starts_with("cannot write the picture to \"" + out.string() + "/row "))
        << cause;
    const long stoppedAt = StoppedAt(options.report, cause, out);
    EXPECT_LT(stoppedAt, 100);
    EXPECT_TRUE(cause.ends_with("\": No space left on device")) << cause;
    EXPECT_EQ(run.err, "stripewell-cli: " + cause + "\nstripewell-cli: stopped at row " +
                           std::to_string(stoppedAt) + "; the report \"" + options.report +
                           "\" lists the rows before it\n");
    EXPECT_EQ(HiddenFiles(out), std::set<std::string>{});
}

// A write call that fails with the error from its nth call on, from any thread.
files::WriteCall FailingFrom(int nth, int error) {
    auto calls = std::make_shared<std::atomic<int>>(0);
    return [=](int descriptor, const void* data, std::size_t size) -> ssize_t {
        if (++*calls >= nth) {
            errno = error;
            return -1;
        }
        return ::write(descriptor, data, size);
    };
}

// A write refused for a reason every later row shares stops the run; one that concerns the
// file alone fails its row and the run goes on.
TEST(Batch, AFailedWriteStopsTheRunOnlyWhenNoRowCouldBeWritten) {
    const struct {
        const char* what;
        int error;
        bool stops;
    } cases[] = {
        {"disk full", ENOSPC, true},
        {"quota", EDQUOT, true},
        {"disk failing", EIO, true},
        {"file too large", EFBIG, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::TempDir folder;
        batch::BatchRequest options = RowOptions(folder.path());
        options.pictureWrite = FailingFrom(5, c.error);
        const BatchRun run = RunRows(ManyRows(60), options);
        EXPECT_EQ(run.code, 1);
        const fs::path out = folder.path() / "out";
        // Four pictures are written, by whichever rows the workers took first; the first row
        // that failed says why.
        const Records records = ReportRecords(out / "report.csv");
        std::string cause;
        for (std::size_t i = 1; i < records.size() && cause.empty(); ++i) {
            cause = records[i].size() == 5 && records[i][0] != "incomplete" ? records[i][4] : "";
        }
        const std::string written = "cannot write the picture to \"" + out.string() + "/row ";
        EXPECT_TRUE(cause.starts_with(written)) << cause;
        EXPECT_TRUE(cause.ends_with(std::string(".png\": ") + std::strerror(c.error))) << cause;
        if (c.stops) {
            const long stoppedAt = StoppedAt(out / "report.csv", cause, out);
            EXPECT_LT(stoppedAt, 60);
            EXPECT_EQ(run.err, "stripewell-cli: " + cause + "\nstripewell-cli: stopped at row " +
                                   std::to_string(stoppedAt) + "; the report \"" +
                                   (out / "report.csv").string() + "\" lists the rows before it\n");
        } else {
            EXPECT_EQ(records.size(), 61u);
            EXPECT_EQ(run.err, "stripewell-cli: 56 of 60 rows failed; see the report\n");
        }
        EXPECT_EQ(HiddenFiles(out), std::set<std::string>{});
    }
}

// A report that cannot be written stops the run at once: nothing else it makes can be told.
TEST(Batch, AReportThatCannotBeWrittenStopsTheRun) {
    const testing::TempDir folder;
    batch::BatchRequest options = RowOptions(folder.path());
    options.reportWrite = FailingFrom(4, ENOSPC); // the header, rows 1 and 2, then not row 3
    // Rows are read ahead of the report by at most four for each worker; however fast the
    // workers are, none beyond those is made.
    options.workers = 2;
    const BatchRun run = RunRows(ManyRows(200), options);
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "stripewell-cli: cannot write the report \"" + options.report +
                           "\": No space left on device\n"
                           "stripewell-cli: stopped at row 3; no report was written\n");
    const fs::path out = folder.path() / "out";
    EXPECT_FALSE(fs::exists(options.report));
    EXPECT_EQ(HiddenFiles(out), std::set<std::string>{});
    EXPECT_LE(FilesUnder(out).size(), 3u + 4u * options.workers);
}

} // namespace
} // namespace stripewell

namespace stripewell {
namespace {

// A product sheet as a spreadsheet saves it in a European locale, with columns batch does not
// use. Every row makes its picture; a row without a name is named after its 12-digit number.
TEST(BatchSpreadsheet, SemicolonOrTabSeparatedSheetsWithOtherColumnsMakeEveryPicture) {
    const std::string& semicolons = testing::ProductSheetWithSemicolons;
    const std::string tabs = testing::ProductSheetWithTabs();
    const struct {
        const char* what;
        std::string csv;
        std::vector<std::string> args;
    } cases[] = {
        {"semicolons", semicolons, {}},
        {"semicolons, named", semicolons, {"--delimiter", ";"}},
        {"tabs", tabs, {}},
        {"tabs, named", tabs, {"--delimiter=tab"}},
        {"tabs, with CRLF", std::regex_replace(tabs, std::regex("\n"), "\r\n"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::TempDir folder;
        const fs::path csv = folder.path() / "sheet.csv";
        std::ofstream(csv, std::ios::binary) << c.csv;
        std::vector<std::string> args = {"--csv", csv.string(), "--out-dir",
                                         (folder.path() / "out").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const BatchRun run = RunArgs(args);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.err, "stripewell-cli: warning: the CSV file \"" + csv.string() +
                               "\": ignoring the columns 'price' and 'Description', which batch "
                               "does not use\n");
        const fs::path out = folder.path() / "out";
        EXPECT_EQ(ReadFile(out / "report.csv"),
                  "row,data,family,file,error\n"
                  "1,\" (BCDEF|67890U\",UPCA d Ferrule,Cheddar.png,\n"
                  "2,\" 0[UCVSGB]4\",UPCE d Ferrule,042100005264.png,\n"
                  "3,\" $GAAAC|91452S\",UPCA d Ferrule,360002914522.png,\n");
        const struct {
            const char* file;
            const char* kind;
            const char* digits;
        } pictures[] = {
            {"Cheddar.png", "UPC-A", "712345678904"},
            {"042100005264.png", "UPC-E", "04252614"},
            {"360002914522.png", "UPC-A", "360002914522"},
        };
        for (const auto& p : pictures) {
            SCOPED_TRACE(p.file);
            EXPECT_TRUE(testing::BothDecodersRead(testing::ReadPictureFile(out / p.file), p.kind,
                                                  p.digits, ""));
        }
    }
}

// The separator named on the command line wins over the one the header seems to use, and one
// it does not know is a usage error.
TEST(BatchSpreadsheet, TheNamedSeparatorIsTheOneRead) {
    const testing::TempDir folder;
    const fs::path csv = folder.path() / "sheet.csv";
    std::ofstream(csv, std::ios::binary) << "number;name\n71234567890;a\n";
    const std::string out = (folder.path() / "out").string();
    const struct {
        std::string separator;
        int code;
        std::string err;
    } cases[] = {
        {",", 1,
         "stripewell-cli: the CSV file \"" + csv.string() +
             "\": the header has no 'number' column (it has 'number;name'; the columns batch "
             "reads: type, number, sup_kind, sup, height, hr, point_size, resolution, format, "
             "name, bar_width_reduction)\n"},
        {"semicolon", 0, ""},
        {"|", 64,
         "stripewell-cli: invalid value '|' for --delimiter (expected , or ; or tab)\nTry "
         "'stripewell-cli batch --help' for more information.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.separator);
        const BatchRun run =
            RunArgs({"--csv", csv.string(), "--out-dir", out, "--delimiter", c.separator});
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.err, c.err);
    }
}

// Old spreadsheets end their lines with a CR alone: each is a row, as with LF or CRLF, and the
// header's columns are the ones named.
TEST(BatchSpreadsheet, LinesEndedByACrAloneAreRows) {
    const testing::TempDir folder;
    const BatchRun run =
        RunRows("number;name\r71234567890;first\r036000291452;\"two\rlines\"\r\r", folder.path());
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(ReadFile(folder.path() / "out" / "report.csv"),
              "row,data,family,file,error\n"
              "1,\" (BCDEF|67890U\",UPCA d Ferrule,first.png,\n"
              "2,\" !DGAAA|29145S\",UPCA d Ferrule,two_lines.png,\n");
}

// A list of numbers is one number a line, with no quoting: a stray quote stays on its line
// instead of swallowing the list, as the label sheets read a list too.
TEST(Batch, AListOfNumbersHasNoQuoting) {
    const testing::TempDir folder;
    batch::BatchRequest options = RowOptions(folder.path());
    options.form = rows::RowForm::Numbers;
    const BatchRun run = RunRows("\"71234567890\n036000291452+\"05\n04210000526\"\n", options);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(ReadFile(folder.path() / "out" / "report.csv"),
              "row,data,family,file,error\n"
              "1,\" (BCDEF|67890U\",UPCA d Ferrule,712345678904.png,\n"
              "2,\" !DGAAA|29145S /a.v\",UPCA d Ferrule,036000291452.png,\n"
              "3,\" !ECBAA|00526U\",UPCA d Ferrule,042100005264.png,\n");
}

// A cell fails its row with the words the option's usage error has; the documented defaults,
// written out, are taken.
TEST(BatchSpreadsheet, ABadPointSizeOrReductionCellFailsItsRow) {
    const testing::TempDir folder;
    const BatchRun run = RunRows("number,point_size,bar_width_reduction\n"
                                 "71234567890,0,\n"
                                 "71234567890,-2,\n"
                                 "71234567890,1,0\n"
                                 "71234567890,48,-0.03mm\n"
                                 "71234567890,,0.03mm\n",
                                 folder.path());
    EXPECT_EQ(run.code, 1);
    const Records report = ReportRecords(folder.path() / "out" / "report.csv");
    ASSERT_EQ(report.size(), 6u);
    const std::string reduction =
        "(expected 0, or an amount with a unit, mm, mil, in, px or % of a "
        "bar module, such as 0.03mm or 2px)";
    const char* errors[] = {
        "invalid point_size '0' (expected a whole number of points, at least 1)",
        "invalid point_size '-2' (expected a whole number of points, at least 1)",
        "",
        "",
        "",
    };
    for (std::size_t row = 1; row < report.size(); ++row) {
        SCOPED_TRACE(row);
        const std::string expected =
            row == 4 ? "invalid bar_width_reduction '-0.03mm' " + reduction : errors[row - 1];
        EXPECT_EQ(report[row][4], expected);
        EXPECT_EQ(report[row][3].empty(), !expected.empty());
    }
}

// A spreadsheet that read the numbers as numbers dropped their leading zeros: a number a few
// digits short says so, and what the number would have been; 7 digits given as UPC-A are UPC-E's
// short form, which zeros put in front would make a different product. A --numbers list gets the
// same hints without the spreadsheet.
TEST(BatchSpreadsheet, AShortNumberHintsAtLostLeadingZerosOrAtUpcE) {
    const std::string upcA = "a UPC-A number has 11 digits, 12 with its check digit, and ";
    const std::string upcE = "UPC-E takes 7 digits (its short form) or the 11 or 12 digits of a "
                             "UPC-A number to compress, and ";
    const std::string spreadsheet =
        "; a spreadsheet may have dropped leading zeros: give the column the text format, or "
        "write the number as ";
    const std::string list = "; if it lost leading zeros, write the number as ";
    const std::string shortForm = "; 7 digits look like the short form of a UPC-E number";
    const struct {
        const char* type;
        const char* number;
        std::string csvError;
        std::string listError; // as a line of a --numbers list, which makes UPC-A
    } cases[] = {
        {"A", "1234567890", upcA + "10 digits were given" + spreadsheet + "01234567890",
         upcA + "10 digits were given" + list + "01234567890"},
        {"A", "12345678", upcA + "8 digits were given" + spreadsheet + "00012345678",
         upcA + "8 digits were given" + list + "00012345678"},
        {"A", "4252614",
         upcA + "7 digits were given" + shortForm + ": give the row the type E in a type column",
         upcA + "7 digits were given" + shortForm +
             ", which a --numbers list cannot print: give it in a --csv file with a type column "
             "of E"},
        {"A", "425261", upcA + "6 digits were given", upcA + "6 digits were given"},
        {"A", "4567", upcA + "4 digits were given", upcA + "4 digits were given"},
        {"A", "712345678904567", upcA + "15 digits were given", upcA + "15 digits were given"},
        {"E", "425261", upcE + "6 digits were given" + spreadsheet + "0425261", ""},
        {"E", "1234567890", upcE + "10 digits were given" + spreadsheet + "01234567890", ""},
        {"E", "12345678", upcE + "8 digits were given" + spreadsheet + "00012345678", ""},
        {"E", "4567", upcE + "4 digits were given", ""},
    };
    std::string csv = "type,number\n";
    std::string numbers;
    for (const auto& c : cases) {
        csv += std::string(c.type) + "," + c.number + "\n";
        if (!c.listError.empty()) {
            numbers += std::string(c.number) + "\n";
        }
    }
    const testing::TempDir folder;
    EXPECT_EQ(RunRows(csv, folder.path()).code, 1);
    const Records fromCsv = ReportRecords(folder.path() / "out" / "report.csv");
    batch::BatchRequest options = RowOptions(folder.path());
    options.form = rows::RowForm::Numbers;
    options.report = (folder.path() / "list.csv").string();
    EXPECT_EQ(RunRows(numbers, options).code, 1);
    const Records fromList = ReportRecords(folder.path() / "list.csv");
    ASSERT_EQ(fromCsv.size(), std::size(cases) + 1);
    std::size_t listed = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(std::string(c.type) + " " + c.number);
        EXPECT_EQ(fromCsv[i + 1][4], c.csvError);
        if (!c.listError.empty()) {
            ASSERT_LT(++listed, fromList.size());
            EXPECT_EQ(fromList[listed][4], c.listError);
        }
    }
}

} // namespace
} // namespace stripewell
