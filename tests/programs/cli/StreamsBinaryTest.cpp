// SPDX-License-Identifier: MIT
#include "tests/programs/cli/CliOutput.h"
#include "tests/support/Decoders.h"
#include "tests/support/PictureFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace stripewell {
namespace {

namespace fs = std::filesystem;
using testing::RunProcess;
using testing::WithoutMagnificationWarnings;

// Reads the whole file as raw bytes; a file that cannot be opened yields an empty string, because
// the iterator starts at its end.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The command as a shell runs it in a folder of its own, "$0" standing for stripewell-cli.
testing::ProcessResult Shell(const std::string& command, const fs::path& folder) {
    // The script gets stripewell-cli as $0 and the folder as $1. Quoting "$1" keeps a folder path
    // with spaces whole, and && keeps the command from running anywhere else if the cd fails. The
    // result is the shell's exit code and output, which for a plain command is the program's own.
    return RunProcess("/bin/sh",
                      {"-c", "cd \"$1\" && " + command, STRIPEWELL_CLI, folder.string()});
}

// As zint and GNU barcode do: "-o -" writes the picture to standard output, "-" as NUMBER reads
// the number's line from standard input. Nothing named "-" is ever written.
TEST(CliStreams, StandardInputAndOutputStandInForFiles) {
    // Expected output and error are prefixes, so a case names only the part of a message that
    // matters and ignores the usage hint or detail after it.
    const struct {
        const char* command;
        int code;
        std::string out; // the start of standard output
        std::string err; // the start of standard error
    } cases[] = {
        {"echo 71234567890 | \"$0\" encode -", 0, " (BCDEF|67890U\n", ""},
        {"printf '7 12345-67890\\r\\n' | \"$0\" encode --json -", 0, "{\"made\":true", ""},
        {"\"$0\" encode - < /dev/null", 1, "",
         "stripewell-cli: no number on standard input: give it a line"},
        // Why standard input gives no number, and a line no number could fill read no further.
        {"\"$0\" encode - < .", 1, "",
         "stripewell-cli: standard input is a folder, not a line with a number: give it a line"},
        {"\"$0\" encode --json - < .", 1,
         "{\"made\":false,\"exit\":1,\"error\":\"standard input is a folder",
         "stripewell-cli: standard input is a folder"},
        {"\"$0\" encode - <&-", 1, "",
         "stripewell-cli: standard input cannot be read (Bad file descriptor): give it a line"},
        {"\"$0\" export -o x - < /dev/zero", 1, "",
         "stripewell-cli: the line on standard input is longer than 1024 bytes, more than any "
         "number could be\n"},
        {"head -c 1025 /dev/zero | tr '\\0' 7 | \"$0\" encode -", 1, "",
         "stripewell-cli: the line on standard input is longer than 1024 bytes"},
        {"\"$0\" export -o - 71234567890", 0, "\x89PNG\r\n", ""},
        {"echo 71234567890 | \"$0\" export --format gif -o - -", 0, "GIF8", ""},
        {"\"$0\" export --format=svg -o - 71234567890", 0, "<?xml", ""},
        {"\"$0\" export --format pdf -o - 71234567890", 0, "%PDF-", ""},
        {"\"$0\" export --format bmp -o - 712345678905", 1, "",
         "stripewell-cli: the check digit 5 is wrong"},
        {"\"$0\" export --verify -o - 71234567890", 64, "",
         "stripewell-cli: --verify reads the picture back from its file, and -o - writes it to "
         "standard output: name a file with -o\n"},
        {"\"$0\" export --point-size 4 --resolution 300 -o - 71234567890 | head -c 4", 0, "\x89PNG",
         "stripewell-cli: warning: standard output: a bar module is 0.4 pixels wide"},
        {"\"$0\" export --quiet --point-size 4 --resolution 300 -o - 71234567890 | head -c 4", 0,
         "\x89PNG", ""},
    };
    // Each case gets a fresh, empty folder, so the emptiness check at the end of the loop sees
    // only what that one command left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const testing::TempDir folder;
        const auto run = Shell(c.command, folder.path());
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out.substr(0, 80);
        // Errors are compared after passing through WithoutMagnificationWarnings, so a case's
        // expected text need not repeat warnings that some sizes add ahead of the line it checks.
        const std::string err = WithoutMagnificationWarnings(run.err);
        EXPECT_TRUE(err.starts_with(c.err)) << run.err;
        // starts_with("") is true for any text, so this line makes an empty expected error mean
        // standard error must really be empty, and a non-empty one mean something was printed.
        EXPECT_EQ(c.err.empty(), err.empty()) << run.err;
        // A default-constructed directory_iterator is the end iterator, so equality means the
        // folder holds no entries: no file named "-", and no picture or temporary left by a
        // refused run.
        EXPECT_EQ(fs::directory_iterator(folder.path()), fs::directory_iterator());
    }

    // What goes to standard output is the picture a file would hold, and it scans.
    const testing::TempDir folder;
    // The same number and options are run twice, once piped to standard output and redirected by
    // the shell, once written by the program itself.
    const auto piped =
        Shell("echo 4252614 | \"$0\" export --type E --sup2 05 -o - - > piped.png", folder.path());
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    const auto written =
        Shell("\"$0\" export --type E --sup2 05 -o written 4252614", folder.path());
    ASSERT_EQ(written.exitCode, 0) << written.err;
    // Given "-o written", export adds the extension, so the second run's file is written.png.
    // Equal bytes show that standard output carries exactly what a file would hold.
    EXPECT_EQ(ReadBytes(folder.path() / "piped.png"), ReadBytes(folder.path() / "written.png"));
    EXPECT_TRUE(testing::BothDecodersRead(testing::ReadPictureFile(folder.path() / "piped.png"),
                                          "UPC-E", "04252614", "05"));
}

// Where a command names a file, - is standard input or output when the command can use it, and
// otherwise a usage error: never a file called "-" written or read. No picture's bytes go to a
// terminal, as gzip writes none.
TEST(CliStreams, DashIsAStreamOrRefusedAndNoPictureGoesToATerminal) {
    // "Try" is the start of the usage hint, so these cases also check that the error is followed
    // by that hint.
    const std::string notAFile = "' names standard output, not a file: name a file\nTry";
    const struct {
        std::string command;
        int code;
        std::string out; // the start of standard output
        std::string err; // the start of standard error
    } cases[] = {
        {"\"$0\" export -o l 71234567890 >/dev/null && \"$0\" grade --plot - l.png | head -c 5", 0,
         "<?xml", "Grade of \"l.png\""},
        {"\"$0\" verify - < /dev/null", 64, "",
         "stripewell-cli: FILE - names standard input, which verify does not read: name the "
         "picture's file\n"},
        {"\"$0\" grade --json - < /dev/null", 64, "{",
         "stripewell-cli: FILE - names standard input"},
        {"\"$0\" sample-page -o - 71234567890", 64, "", "stripewell-cli: -o '-" + notAFile},
        {"\"$0\" sheet --stock 5160 -o - 71234567890", 64, "", "stripewell-cli: -o '-" + notAFile},
        {"\"$0\" sheet --stock 5160 -o x.pdf --report - 71234567890", 64, "",
         "stripewell-cli: --report '-" + notAFile},
        {"echo 71234567890 | \"$0\" batch --numbers - --out-dir d --report -", 64, "",
         "stripewell-cli: --report '-" + notAFile},
        {"echo 71234567890 | \"$0\" batch --numbers - --out-dir -", 64, "",
         "stripewell-cli: --out-dir '-' names standard output, not a folder: name a folder\n"},
        {"C=\"$0\" script -qec '\"$C\" export -o - 71234567890' /dev/null", 1,
         "stripewell-cli: a png picture is not written to a terminal: send standard output to a "
         "file or a program, or name a file with -o",
         ""},
        {"C=\"$0\" script -qec '\"$C\" export --format pdf -o - 71234567890' /dev/null", 1,
         "stripewell-cli: a pdf picture is not written", ""},
        {"C=\"$0\" script -qec '\"$C\" export --format svg -o - 71234567890' /dev/null", 0, "<?xml",
         ""},
    };
    // Unlike the first table, standard error is compared as printed, with no warnings stripped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const testing::TempDir folder;
        const auto run = Shell(c.command, folder.path());
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out.substr(0, 80);
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        EXPECT_EQ(c.err.empty(), run.err.empty()) << run.err;
        // Any name starting with "-" fails, which catches "-" itself and also "-.png" or "-.pdf"
        // that an appended extension would make.
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            EXPECT_FALSE(entry.path().filename().string().starts_with("-")) << entry.path();
        }
    }
}

// -q keeps every warning, note and progress line of a command to itself, and its errors not.
TEST(CliStreams, QuietSilencesTheNotesOfEveryCommandThatPrintsThem) {
    // Each command is split at its first space so that -q can go between the subcommand and its
    // arguments.
    const struct {
        std::string command; // -q goes after the command's name
        int code;
    } cases[] = {
        {"encode --point-size 20 71234567890", 0},
        {"export --point-size 20 -o x 71234567890", 0},
        {"export --bar-width-reduction 0.03mm -o x 71234567890", 0},
        {"sheet --stock 5160 -o x.pdf 71234567890", 0},
        {"sheet --stock 5160 --module 0.33mm -o x.pdf 71234567890", 0},
        {"batch --csv n.csv --out-dir d", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        // For "encode --point-size 20 71234567890", word is "encode" and rest is " --point-size 20
        // 71234567890", leading space kept, so the quiet run is "$0" encode -q --point-size 20
        // 71234567890.
        const std::string word = c.command.substr(0, c.command.find(' '));
        const std::string rest = c.command.substr(word.size());
        const testing::TempDir folder;
        {
            // A column batch does not use, and a point size under GS1's least magnification.
            std::ofstream csv(folder.path() / "n.csv");
            // The CSV is written into every case's folder, although only the batch case reads it.
            csv << "number,point_size,price\n71234567890,20,3\n";
        }
        // Both runs share the folder, so the quiet run may overwrite what the loud one wrote; only
        // the streams and exit codes are compared.
        const auto loud = Shell("\"$0\" " + word + rest, folder.path());
        const auto quiet = Shell("\"$0\" " + word + " -q" + rest, folder.path());
        // Each case must print something without -q, or the check on the quiet run's silence would
        // prove nothing.
        EXPECT_FALSE(loud.err.empty());
        EXPECT_EQ(quiet.err, "");
        EXPECT_EQ(quiet.exitCode, loud.exitCode);
        // -q may change only standard error: the exit code and standard output stay identical.
        EXPECT_EQ(quiet.out, loud.out);
    }
}

// An -o that names a device, a named pipe or a socket is refused as it is, before export adds its
// extension: never a new file beside it (as root, inside /dev). The names of standard output are
// -o - to export; to the commands that write only files, they and the other streams are no file.
TEST(CliStreams, AnOutputThatIsNoFileIsRefusedOrIsStandardOutput) {
    const testing::TempDir folder;
    // A named pipe and a bound socket give the two kinds of special file that the cases below aim
    // -o at.
    ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0644), 0);
    const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    (folder.path() / "sock").string().copy(address.sun_path, sizeof address.sun_path - 1);
    ASSERT_EQ(bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    // Closing the socket leaves its file in the folder, which is all the cases need: something at
    // that path that is not a regular file.
    close(listening);
    // Shared fragments keep the expected messages short. device and pipe begin with the quote that
    // closes the file name in the message.
    const std::string sheet = "\"$0\" sheet --stock 5160 ";
    const std::string device = "\": Is a device, not a regular file\n";
    const std::string pipe = "\": Is a named pipe, not a regular file\n";
    const std::string notAFile = ", not a file: name a file";
    const struct {
        std::string command;
        int code;
        std::string out; // the start of standard output
        std::string err;
    } cases[] = {
        {"\"$0\" export -o /dev/null 71234567890", 1, "",
         "stripewell-cli: cannot write the picture to \"/dev/null" + device},
        {"\"$0\" export --format gif -o /dev/zero 71234567890", 1, "",
         "stripewell-cli: cannot write the picture to \"/dev/zero" + device},
        {"\"$0\" sample-page -o /dev/null 71234567890", 1, "",
         "stripewell-cli: cannot write the sample page to \"/dev/null" + device},
        {sheet + "-o /dev/null 71234567890", 1, "",
         "stripewell-cli: cannot write the label sheets to \"/dev/null" + device},
        {"\"$0\" export -o fifo 71234567890", 1, "",
         "stripewell-cli: cannot write the picture to \"fifo" + pipe},
        {"\"$0\" sample-page -o fifo 71234567890", 1, "",
         "stripewell-cli: cannot write the sample page to \"fifo" + pipe},
        {sheet + "-o fifo 71234567890", 1, "",
         "stripewell-cli: cannot write the label sheets to \"fifo" + pipe},
        {"\"$0\" export --format svg -o sock 71234567890", 1, "",
         "stripewell-cli: cannot write the picture to \"sock\": Is a socket, not a regular file\n"},
        {"\"$0\" export -o /dev/stdout 71234567890 > out.png && head -c 4 out.png", 0, "\x89PNG",
         ""},
        {"\"$0\" export --format svg -o /dev/fd/1 71234567890 | head -c 5", 0, "<?xml", ""},
        {"\"$0\" export --format pdf -o /proc/self/fd/1 71234567890 | head -c 5", 0, "%PDF-", ""},
        {"\"$0\" export -o /dev/stderr 71234567890", 64, "",
         "stripewell-cli: -o '/dev/stderr' names standard error" + notAFile +
             ", or - for standard output\nTry 'stripewell-cli export --help'"},
        {"\"$0\" sample-page -o /dev/stdout 71234567890", 64, "",
         "stripewell-cli: -o '/dev/stdout' names standard output" + notAFile + "\nTry"},
        {sheet + "-o /proc/self/fd/1 71234567890", 64, "",
         "stripewell-cli: -o '/proc/self/fd/1' names standard output" + notAFile + "\nTry"},
    };
    // Lists the names directly in /dev. Taken before and after the cases, the difference shows any
    // file a run made there.
    const auto devFiles = [] {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator("/dev")) {
            names.insert(entry.path().filename().string());
        }
        return names;
    };
    const std::set<std::string> devBefore = devFiles();
    // All cases run in one folder, so anything one of them left would show up in the check that
    // follows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const auto run = Shell(c.command, folder.path());
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out.substr(0, 80);
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        EXPECT_EQ(c.err.empty(), run.err.empty()) << run.err;
    }
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(folder.path())) {
        written.insert(entry.path().filename().string());
    }
    // out.png is made by the shell's redirect of /dev/stdout, not by the program. No other name
    // may appear, including fifo.png or sock.svg from an extension added after a refusal.
    EXPECT_EQ(written, (std::set<std::string>{"fifo", "sock", "out.png"}));
    // The pipe must still be a pipe: not replaced by a regular file or renamed over by a
    // temporary.
    EXPECT_TRUE(fs::is_fifo(folder.path() / "fifo"));
    // A file a run made in /dev beside a name it was given, or its hidden temporary, is a
    // failure, and is not left there.
    const auto given = [](const std::string& name) {
        // A stem or its dot-prefixed form covers the given name, the name with an extension, and a
        // hidden temporary beside it, as in ".null.png.x".
        for (const char* stem : {"null", "zero", "stdout", "stderr", "fd"}) {
            if (name.starts_with(stem) || name.starts_with("." + std::string(stem))) {
                return true;
            }
        }
        return false;
    };
    // Only names that are new since the snapshot and that match a given stem count, so device
    // files the system adds meanwhile do not fail the test.
    for (const std::string& name : devFiles()) {
        if (!devBefore.contains(name) && given(name)) {
            ADD_FAILURE() << "made /dev/" << name;
            // The error_code overload of remove keeps a failed cleanup from throwing, so every
            // stray file is reported.
            std::error_code ignored;
            fs::remove(fs::path("/dev") / name, ignored);
        }
    }
}

// batch --numbers reads one number a line, with an optional + and add-on, as zint's batch
// does; each makes a picture named after its number, and a bad line fails its row only.
TEST(CliStreams, BatchReadsAListOfNumbers) {
    const testing::TempDir folder;
    const fs::path out = folder.path() / "out";
    // Six lines go in: a number with a 5-digit add-on, an empty line, a number ending in CRLF, one
    // with a 2-digit add-on, one with two plus signs, and one with a 3-digit add-on.
    const auto run = Shell("printf '71234567890+54495\\n\\n036000291452\\r\\n04210000526+05\\n"
                           "1+2+3\\n71234567890+123\\n' | \"$0\" batch --numbers - --out-dir out",
                           folder.path());
    // One failed row is enough to make the whole batch exit 1, even though three pictures were
    // written.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "out/report.csv\n");
    // The empty line is no row: rows are numbered 1 to 5, and the CRLF line is row 2, not row 3.
    EXPECT_EQ(run.err, "stripewell-cli: 2 of 5 rows failed; see the report\n");
    // Failed rows keep their row number and leave data, family and file empty. The second error is
    // quoted because its text holds a comma.
    EXPECT_EQ(ReadBytes(out / "report.csv"),
              "row,data,family,file,error\n"
              "1,\" (BCDEF|67890U /f.e.u.j.v\",UPCA d Ferrule,712345678904.png,\n"
              "2,\" !DGAAA|29145S\",UPCA d Ferrule,036000291452.png,\n"
              "3,\" !ECBAA|00526U /a.v\",UPCA d Ferrule,042100005264.png,\n"
              "4,,,,a line holds a number and at most one + and add-on\n"
              "5,,,,\"the supplemental code must be 5 digits long, and 3 digits were given\"\n");
    // Each picture is named by its twelve digits, one more than the eleven given, and must scan
    // with its add-on; an empty add-on means none.
    const struct {
        const char* file;
        const char* digits;
        const char* addOn;
    } pictures[] = {
        {"712345678904.png", "712345678904", "54495"},
        {"036000291452.png", "036000291452", ""},
        {"042100005264.png", "042100005264", "05"},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.file);
        EXPECT_TRUE(testing::BothDecodersRead(testing::ReadPictureFile(out / p.file), "UPC-A",
                                              p.digits, p.addOn));
    }

    // Numbers read from a named file: the one good row gives exit 0 and a picture in a second
    // folder.
    const fs::path list = folder.path() / "numbers.txt";
    std::ofstream(list) << "71234567890\n";
    const auto fromFile =
        Shell("\"$0\" batch --numbers numbers.txt --out-dir again", folder.path());
    EXPECT_EQ(fromFile.exitCode, 0) << fromFile.err;
    EXPECT_TRUE(fs::exists(folder.path() / "again" / "712345678904.png"));
}

// --quiet keeps standard error for errors: the warnings of export, verify and batch go.
TEST(CliStreams, QuietSilencesWarningsButNotErrors) {
    const testing::TempDir folder;
    // A quiet export of a narrow picture, at 16 points and 300 dpi, makes the file that the verify
    // case then warns about.
    const auto narrow = Shell("\"$0\" export -q --point-size 16 --resolution 300 -o narrow "
                              "71234567890",
                              folder.path());
    EXPECT_EQ(narrow.exitCode, 0);
    EXPECT_EQ(narrow.err, "");
    const struct {
        const char* command;
        int code;
        const char* err; // the start of standard error without --quiet; with it, nothing
    } cases[] = {
        {"\"$0\" verify QUIET narrow.png", 0, "stripewell-cli: warning: narrow.png: a bar module"},
        {"printf 'number,price\\n71234567890,3\\n' | \"$0\" batch QUIET --csv - --out-dir out", 0,
         "stripewell-cli: warning: the CSV on standard input: ignoring the column 'price'"},
    };
    for (const auto& c : cases) {
        // Each case runs once without and once with --quiet, swapped in for the QUIET placeholder.
        for (const std::string quiet : {"", "--quiet"}) {
            SCOPED_TRACE(std::string(c.command) + quiet);
            std::string command = c.command;
            // 5 is the length of "QUIET". Replacing it with "" leaves two spaces, which the shell
            // treats as one.
            command.replace(command.find("QUIET"), 5, quiet);
            const auto run = Shell(command, folder.path());
            EXPECT_EQ(run.exitCode, c.code) << run.err;
            if (quiet.empty()) {
                EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
            } else {
                EXPECT_EQ(run.err, "");
            }
        }
    }
    // A wrong check digit is an error, so --quiet must still let it through.
    const auto error = Shell("\"$0\" export --quiet -o x 712345678905", folder.path());
    EXPECT_EQ(error.exitCode, 1);
    EXPECT_TRUE(error.err.starts_with("stripewell-cli: the check digit 5 is wrong")) << error.err;
}

// --module and --magnification choose the point size whose picture has that module, as a
// decoder measures it on the drawn picture; height A's picture is set at half the point size.
TEST(CliSize, TheModuleAskedForIsTheOneAScannerMeasures) {
    const testing::TempDir folder;
    const struct {
        std::string size;
        std::string height;
        int pointSize;
        double millimetres;
        const char* note;
    } cases[] = {
        {"--magnification=100%", "D", 37, 0.33,
         "stripewell-cli: --magnification 100%: point size 37, a 0.33 mm module (magnification "
         "99%)\n"},
        {"--module=13mil", "A", 75, 0.33,
         "stripewell-cli: --module 13mil: point size 75, a 0.33 mm module (magnification 100%)\n"},
        {"--module=0.5mm", "B", 57, 0.5,
         "stripewell-cli: --module 0.5mm: point size 57, a 0.50 mm module (magnification 152%)\n"},
        {"--magnification=80", "E", 30, 0.264,
         "stripewell-cli: --magnification 80: point size 30, a 0.26 mm module (magnification "
         "80%)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size + " --height " + c.height);
        const std::string file = (folder.path() / "sized.png").string();
        // Every case writes the same sized.png, which the verify below reads before the next case
        // overwrites it.
        const auto made = RunProcess(
            STRIPEWELL_CLI, {"export", c.size, "--height", c.height, "-o", file, "71234567890"});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        EXPECT_EQ(made.err, c.note);
        // encode --json reports the point size that the size option chose. -q keeps the note off
        // standard error so that it can be checked empty.
        const auto encoded = RunProcess(STRIPEWELL_CLI, {"encode", "--json", "-q", c.size,
                                                         "--height", c.height, "71234567890"});
        EXPECT_NE(encoded.out.find("\"point_size\":" + std::to_string(c.pointSize) + ","),
                  std::string::npos)
            << encoded.out;
        EXPECT_EQ(encoded.err, "");
        const auto read = RunProcess(STRIPEWELL_CLI, {"verify", "--json", file});
        ASSERT_EQ(read.exitCode, 0) << read.err;
        // 16 is the length of "module_pixels": with its quotes and colon. stod then reads the
        // number and stops at the comma after it.
        const auto at = read.out.find("\"module_pixels\":");
        ASSERT_NE(at, std::string::npos) << read.out;
        // Pixels at 1200 dpi become millimetres. For example 10.0 / 1200 * 25.4 = 0.2117 mm, the
        // 0.212 that verify reports for the low picture below.
        const double measured = std::stod(read.out.substr(at + 16)) / 1200 * 25.4;
        // A tolerance of 0.012 mm is a little more than a quarter of a pixel at 1200 dpi, which is
        // about 0.021 mm.
        EXPECT_NEAR(measured, c.millimetres, 0.012) << read.out;
    }

    // Height A at the default 48 points is the 64 % that went unsaid.
    const auto low = RunProcess(STRIPEWELL_CLI, {"export", "--height", "A", "-o",
                                                 (folder.path() / "low").string(), "71234567890"});
    EXPECT_EQ(low.exitCode, 0);
    EXPECT_EQ(low.err, "stripewell-cli: warning: at point size 48 and height A the picture has a "
                       "0.21 mm module (magnification 64%); under 80% scanners may not read it: "
                       "--magnification 100% gives point size 75\n");
    // "-o low" was given without an extension. export adds .png, so verify reads low.png.
    const std::string lowFile = (folder.path() / "low.png").string();
    const auto lowRead = RunProcess(STRIPEWELL_CLI, {"verify", "--json", lowFile});
    EXPECT_EQ(lowRead.exitCode, 0);
    // The module, 10.0 pixels, is checked as verify measures it. That is 0.212 mm, or
    // magnification 64%, and the warning from export agrees with it.
    EXPECT_NE(lowRead.out.find("\"module_pixels\":10.0,\"module_mm\":0.212,\"magnification\":64}"),
              std::string::npos)
        << lowRead.out;
    EXPECT_EQ(lowRead.err, "stripewell-cli: warning: " + lowFile +
                               ": a bar module is 0.21 mm wide at the 1200 dpi the file states "
                               "(magnification 64%); under 80% scanners may not read it\n");
    // With -q, verify keeps even the low-magnification warning to itself.
    EXPECT_EQ(RunProcess(STRIPEWELL_CLI, {"verify", "-q", lowFile}).err, "");
}

// verify --json says a failure in its JSON too.
TEST(CliStreams, VerifyJsonSaysItsFailures) {
    const testing::TempDir folder;
    std::ofstream(folder.path() / "not a picture.png") << "plain text";
    // The export runs first and its output is discarded. Because of &&, verify runs only once that
    // export has succeeded.
    const auto blank =
        Shell("\"$0\" export -o blank 71234567890 >/dev/null && \"$0\" verify --json "
              "\"not a picture.png\"",
              folder.path());
    EXPECT_EQ(blank.exitCode, 1);
    // A failed verify still prints well-formed JSON: the file name, exit 1 and an error, then an
    // empty symbols list.
    EXPECT_TRUE(blank.out.starts_with("{\"file\":\"not a picture.png\",\"exit\":1,\"error\":"))
        << blank.out;
    EXPECT_TRUE(blank.out.ends_with(",\"symbols\":[]}\n")) << blank.out;
    // The JSON on standard output does not replace the error line on standard error; a failure
    // gives both.
    EXPECT_TRUE(blank.err.starts_with("stripewell-cli: ")) << blank.err;
}

} // namespace
} // namespace stripewell
