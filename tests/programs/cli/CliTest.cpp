// SPDX-License-Identifier: MIT
#include "cli/Cli.h"

#include "cli/PictureCommands.h"
#include "cli/ProgressLine.h"
#include "cli/Verify.h"
#include "clipboard/ClipboardForms.h"
#include "encoding/MakeBarCode.h"
#include "tests/programs/cli/CliOutput.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace stripewell::cli {
namespace {

using stripewell::testing::Lines;
using stripewell::testing::TempDir;
using stripewell::testing::WithoutMagnificationWarnings;

// The outcome of one in-process run: the exit status, plus everything written to standard output
// and standard error, captured as strings so a test can compare each one whole.
struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// Runs the words in this process with the real picture and scan runners. Every runner slot after
// those two is left empty, the third one explicitly nullptr. The first word is the command itself,
// not a program name.
CliRun Cli(std::vector<std::string> args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunCli(args, out, err, {RunPictureCommand, RunScanCommand, nullptr});
    return {code, out.str(), err.str()};
}

// Each case pins the exact status and both streams: 0 for a made code, 1 for a refused number, 64
// for a usage error. The add-on can be given with --sup2/--sup5 or after the number's '+'; both
// forms must give identical data, and giving both is a usage error. A number starting with '-'
// gets through as an operand only after "--". Spaces and a hyphen in "7 12345-67890" are dropped,
// so it gives the same data as 71234567890. In 712345678903 the check digit 3 is refused because
// 71234567890 needs 4.
TEST(Cli, EncodePrintsTheDataStringOrTheMessage) {
    const struct {
        std::vector<std::string> args;
        int code;
        const char* out;
        const char* err;
    } cases[] = {
        {{"encode", "71234567890"}, 0, " (BCDEF|67890U\n", ""},
        {{"encode", "--sup5", "54495", "7 12345-67890"}, 0, " (BCDEF|67890U /f.e.u.j.v\n", ""},
        {{"encode", "--type", "E", "--sup2", "05", "4252614"}, 0, " 0[UCVSGB] /a.v\n", ""},
        {{"encode", "--", "-04210000526"}, 0, " !ECBAA|00526U\n", ""},
        {{"encode", "--type", "E", "--", "-04210000526"}, 0, " [UCVSGB]4\n", ""},
        {{"encode", "71234567890+54495"}, 0, " (BCDEF|67890U /f.e.u.j.v\n", ""},
        {{"encode", "--type", "E", "4252614+05"}, 0, " 0[UCVSGB] /a.v\n", ""},
        {{"encode", "--sup2", "05", "71234567890+05"},
         64,
         "",
         "stripewell-cli: give the add-on after the number's + or with --sup2 or --sup5, not "
         "both\nTry 'stripewell-cli encode --help' for more information.\n"},
        {{"encode", "712345678903"},
         1,
         "",
         "stripewell-cli: the check digit 3 is wrong: 71234567890 needs 4 (or give the number "
         "without its check digit)\n"},
        {{"encode", "--sup5", "5449", "71234567890"},
         1,
         "",
         "stripewell-cli: the supplemental code must be 5 digits long, and 4 digits were given\n"},
    };
    for (const auto& c : cases) {
        // The last argument is the number, which tells most cases apart in a failure report.
        SCOPED_TRACE(c.args.back());
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// With --json a script reads the failure as JSON too, its exit status included; the message
// still goes to standard error. A made bar code gives its full number and its printed module.
TEST(Cli, JsonOnSuccessAndOnEachFailureKind) {
    // A case with an empty json expects nothing on standard output. An empty err expects standard
    // error to stay empty. The case with bytes that are not valid text checks that the error still
    // comes back as one parseable JSON line with exit 64.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* json;
        const char* err; // the start of standard error
    } cases[] = {
        {{"encode", "--json", "71234567890"},
         0,
         R"({"made":true,"exit":0,"error":null,"data":" (BCDEF|67890U","font_family":"UPCA d Ferrule","cleaned_number":"71234567890","cleaned_supplement":null,"point_size":48,"number":"712345678904","check_digit":"4","module_mm":0.423,"magnification":128})",
         ""},
        {{"encode", "--json", "--sup5", "54 495", "--height", "A", "--no-hr", "--point-size", "52",
          "71234567890"},
         0,
         R"({"made":true,"exit":0,"error":null,"data":" (BCDEF|67890U /f.e.u.j.v","font_family":"UPCA a Plain Ferrule","cleaned_number":"71234567890","cleaned_supplement":"54495","point_size":52,"number":"712345678904","check_digit":"4","module_mm":0.229,"magnification":69})",
         "stripewell-cli: warning: at point size 52 and height A the picture has a 0.23 mm module "
         "(magnification 69%); under 80% scanners may not read it: --magnification 100% gives "
         "point size 75\n"},
        {{"encode", "--json", "--type", "E", "--no-hr", "--sup2", "05", "--magnification=100%",
          "4252614"},
         0,
         R"({"made":true,"exit":0,"error":null,"data":" 0[UCVSGB] /a.v","font_family":"UPCE d Ferrule","cleaned_number":"4252614","cleaned_supplement":"05","point_size":37,"number":"042100005264","check_digit":"4","module_mm":0.326,"magnification":99})",
         "stripewell-cli: --magnification 100%: point size 37, a 0.33 mm module (magnification "
         "99%)\n"},
        {{"encode", "--json", "--quiet", "--module", "13 mil", "--height", "A", "712345678904"},
         0,
         R"({"made":true,"exit":0,"error":null,"data":" (BCDEF|67890U","font_family":"UPCA a Ferrule","cleaned_number":"712345678904","cleaned_supplement":null,"point_size":75,"number":"712345678904","check_digit":"4","module_mm":0.331,"magnification":100})",
         ""},
        {{"encode", "--json", "--type", "E", "01234512345"},
         1,
         R"json({"made":false,"exit":1,"error":"the UPC-A number 01234512345 cannot be compressed to UPC-E: the digits UPC-E leaves out are not all 0; it can be printed as UPC-A (--type A)","data":null,"font_family":null,"cleaned_number":"01234512345","cleaned_supplement":null,"point_size":null,"number":null,"check_digit":null,"module_mm":null,"magnification":null})json",
         "stripewell-cli: the UPC-A number 01234512345 cannot be compressed"},
        {{"encode", "--json", "--sup2", "123", "71234567890"},
         1,
         R"({"made":false,"exit":1,"error":"the supplemental code must be 2 digits long, and 3 digits were given","data":null,"font_family":null,"cleaned_number":"71234567890","cleaned_supplement":"123","point_size":null,"number":null,"check_digit":null,"module_mm":null,"magnification":null})",
         "stripewell-cli: the supplemental code must be 2 digits long"},
        {{"encode", "--json", "no digits"},
         1,
         R"({"made":false,"exit":1,"error":"no number to bar code: give the UPC number's 11 digits, 12 with its check digit","data":null,"font_family":null,"cleaned_number":"","cleaned_supplement":null,"point_size":null,"number":null,"check_digit":null,"module_mm":null,"magnification":null})",
         "stripewell-cli: no number to bar code"},
        {{"encode", "--json", "--point-size", "12.5", "71234567890"},
         64,
         R"json({"made":false,"exit":64,"error":"invalid value '12.5' for --point-size (expected a whole number of points, at least 1, such as 48)","data":null,"font_family":null,"cleaned_number":null,"cleaned_supplement":null,"point_size":null,"number":null,"check_digit":null,"module_mm":null,"magnification":null})json",
         "stripewell-cli: invalid value '12.5' for --point-size"},
        {{"encode", "--point-size", "\xff\x01", "--json", "71234567890"},
         64,
         "{\"made\":false,\"exit\":64,\"error\":\"invalid value '\xef\xbf\xbd\\u0001' for "
         "--point-size (expected a whole number of points, at least 1, such as "
         "48)\",\"data\":null,\"font_family\":null,\"cleaned_number\":null,\"cleaned_supplement\":"
         "null,\"point_size\":null,\"number\":null,\"check_digit\":null,\"module_mm\":null,"
         "\"magnification\":null}",
         "stripewell-cli: invalid value"},
        {{"encode", "--json", "--module", "0.1mm", "71234567890"},
         64,
         R"json({"made":false,"exit":64,"error":"invalid value '0.1mm' for --module (expected a width from 0.264mm to 0.66mm, such as 0.33mm or 13mil)","data":null,"font_family":null,"cleaned_number":null,"cleaned_supplement":null,"point_size":null,"number":null,"check_digit":null,"module_mm":null,"magnification":null})json",
         "stripewell-cli: invalid value '0.1mm' for --module"},
        {{"encode", "--json", "--magnification", "100%", "--point-size", "40", "71234567890"},
         64,
         R"json({"made":false,"exit":64,"error":"give --point-size or --magnification, not both","data":null,"font_family":null,"cleaned_number":null,"cleaned_supplement":null,"point_size":null,"number":null,"check_digit":null,"module_mm":null,"magnification":null})json",
         "stripewell-cli: give --point-size or --magnification, not both\n"},
        {{"verify", "--json"},
         64,
         R"json({"file":null,"exit":64,"error":"missing FILE","symbols":[]})json",
         "stripewell-cli: missing FILE"},
        {{"encode", "--", "--json"}, 1, "", "stripewell-cli: no number to bar code"},
    };
    // The last case puts "--json" after "--", where it is the number, not the flag. So no JSON is
    // printed and only the plain message appears.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.code, c.code);
        // A JSON answer is exactly one line, so the expected text gets the newline the program
        // ends it with.
        EXPECT_EQ(run.out, *c.json == '\0' ? "" : std::string(c.json) + "\n");
        // Only the start of standard error is pinned, because some messages run on. Examples are
        // the magnification warning's advice and the compression refusal's reason.
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
        // Standard error must be empty exactly when the expected start is empty. A stray warning
        // on a clean success fails, and so does silence where a message is due.
        EXPECT_EQ(*c.err == '\0', run.err.empty()) << run.err;
    }
}

// Every JSON object a command prints must have the same keys in the same order, whether it
// succeeds, fails or hits a usage error. Its "exit" field must also equal the process's exit
// status. A real picture is exported first so that verify and grade have something to read.
// missing.png is never created, so reading it fails.
TEST(Cli, EveryJsonObjectOfACommandHasTheSameFieldsWithItsExit) {
    const TempDir dir;
    const std::string picture = (dir.path() / "label.png").string();
    // ASSERT, not EXPECT, because the verify and grade success runs need this file; without it
    // their results mean nothing.
    ASSERT_EQ(Cli({"export", "--resolution", "600", "-o", picture, "71234567890"}).code, 0);
    const std::string missing = (dir.path() / "missing.png").string();
    const struct {
        const char* command;
        std::vector<std::vector<std::string>> runs; // success, failure, usage error
    } cases[] = {
        {"encode",
         {{"encode", "--json", "71234567890"},
          {"encode", "--json", "--sup2", "123", "71234567890"},
          {"encode", "--json", "712345678903"},
          {"encode", "--json", "--point-size", "0", "71234567890"},
          {"encode", "--json", "--colour", "71234567890"}}},
        {"verify",
         {{"verify", "--json", picture},
          {"verify", "--json", missing},
          {"verify", "--json", "--colour", picture}}},
        {"grade",
         {{"grade", "--json", picture},
          {"grade", "--json", missing},
          {"grade", "--json", "--lines", "0", picture}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        std::vector<std::string> first;
        for (const std::vector<std::string>& args : c.runs) {
            SCOPED_TRACE(args.back());
            const CliRun run = Cli(args);
            // ordered_json keeps the keys in the order they were printed, so comparing key lists
            // checks order as well as names. If standard output is not one JSON document, parse
            // throws, and the uncaught exception fails the test.
            const nlohmann::ordered_json json = nlohmann::ordered_json::parse(run.out);
            std::vector<std::string> keys;
            for (const auto& [key, value] : json.items()) {
                keys.push_back(key);
            }
            ASSERT_TRUE(json.contains("exit")) << run.out;
            EXPECT_EQ(json["exit"], run.code) << run.out;
            // `first` is declared inside the command loop, so each command's first run sets the
            // key list that its later runs must repeat.
            if (first.empty()) {
                first = keys;
            }
            EXPECT_EQ(keys, first) << run.out;
        }
    }
}

// What the fake runners were handed last.
Runner ran = Runner::Launcher;
// These are globals, written through Recorded, because the fake runners below are lambdas without
// captures.
Command ranCommand = Command::Encode;

// Keeps which fake was called and the command carried by the invocation it was handed. It returns
// 0 so that RunCli reports success.
int Recorded(Runner runner, const Invocation& invocation) {
    ran = runner;
    ranCommand = invocation.request.command;
    return 0;
}

// The four fakes fill the runner slots in order: Pictures, Scan, Desktop, Sheet. Encode calls none
// of them, so `ran` keeps its reset value Launcher. --verify moves export and batch from the
// picture runner to the scan runner. Each run must parse its words exactly once, counted by
// CommandLinesRead.
TEST(Cli, EachCommandLineIsReadOnceAndRunByTheProgramItNames) {
    const CommandRunners fakes = {
        [](const Invocation& i, std::ostream&, std::ostream&) {
            return Recorded(Runner::Pictures, i);
        },
        [](const Invocation& i, std::ostream&, std::ostream&) { return Recorded(Runner::Scan, i); },
        [](const Invocation& i, std::ostream&, std::ostream&) {
            return Recorded(Runner::Desktop, i);
        },
        [](const Invocation& i, std::ostream&, std::ostream&) {
            return Recorded(Runner::Sheet, i);
        },
    };
    const struct {
        std::vector<std::string> args;
        Command command;
        Runner runner;
    } cases[] = {
        {{"encode", "71234567890"}, Command::Encode, Runner::Launcher},
        {{"export", "-o", "x", "71234567890"}, Command::Export, Runner::Pictures},
        {{"export", "--verify", "-o", "x", "71234567890"}, Command::Export, Runner::Scan},
        {{"batch", "--csv", "x.csv", "--out-dir", "d"}, Command::Batch, Runner::Pictures},
        {{"batch", "--verify", "--numbers", "-", "--out-dir", "d"}, Command::Batch, Runner::Scan},
        {{"verify", "x.png"}, Command::Verify, Runner::Scan},
        {{"grade", "--lines", "3", "x.png"}, Command::Grade, Runner::Scan},
        {{"setup-user"}, Command::SetupUser, Runner::Desktop},
        {{"sample-page", "-o", "x.pdf", "71234567890"}, Command::SamplePage, Runner::Desktop},
        {{"sheet", "--stock", "5160", "-o", "x.pdf", "71234567890"}, Command::Sheet, Runner::Sheet},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front() + " " + c.args.back());
        // Both are reset before each case. Otherwise a command that calls no fake would be
        // credited with the previous case's runner and command.
        ran = Runner::Launcher;
        ranCommand = Command::Encode;
        std::ostringstream out;
        std::ostringstream err;
        // CommandLinesRead is a running total, so the test checks how much it grows over one run,
        // not its value.
        const std::size_t before = CommandLinesRead();
        // The error stream is shown on failure, since a usage error here would return 64 before
        // any fake runs.
        EXPECT_EQ(RunCli(c.args, out, err, fakes), 0) << err.str();
        EXPECT_EQ(CommandLinesRead() - before, 1u);
        EXPECT_EQ(ran, c.runner);
        EXPECT_EQ(ranCommand, c.command);
    }

    // In this program, export --verify writes its picture and reads it back, its words read
    // once.
    const TempDir dir;
    // This time the real runners are used: export --verify both writes the picture and reads it
    // back. The parse count must still grow by exactly one over that whole run.
    const std::size_t before = CommandLinesRead();
    const CliRun run =
        Cli({"export", "--verify", "-o", (dir.path() / "x").string(), "71234567890"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(CommandLinesRead() - before, 1u);
}

// A progress line is redrawn in place: each drawing, its bar and text, leaves the terminal's last
// column free, so that no terminal wraps it and a narrow one does not scroll a line a row.
TEST(Cli, TheProgressLineFitsTheTerminal) {
    // Widths go down to a single column. Shares include -1 and a full 1.0, and the texts range
    // from short ones to one longer than any of these widths.
    const struct {
        int columns;
        double share;
        std::string text;
    } cases[] = {
        {40, 0.5, "12345 rows, 17 failed"},
        {40, 1.0, "a text longer than the whole terminal is wide, by far"},
        {20, 0.25, "123 rows, 0 failed"},
        {80, -1, "sheet 3, 90 labels"},
        {8, 0.9, "99 rows, 1 failed"},
        {1, 0.5, "1 row"},
    };
    // Each case draws three times: a short text, the case's text, then a one-character text after
    // it. The test reads err only after the inner scope has destroyed the ProgressLine.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text + " at " + std::to_string(c.columns));
        std::ostringstream err;
        {
            // The line is built on err with the width taken from c.columns rather than from a real
            // terminal, so the test controls the width.
            ProgressLine line(err, true, c.columns);
            line.Show(0, "0 rows");
            line.Show(c.share, c.text);
            line.Show(c.share, "1");
        }
        const std::string drawn = err.str();
        // The output must start with '\r' and end with '\n'. The leading '\r' is what lets the
        // splitting below begin at index 1.
        ASSERT_TRUE(drawn.starts_with('\r')) << drawn;
        ASSERT_TRUE(drawn.ends_with('\n')) << drawn;
        // The output is split at each '\r'. Each drawing, running from one '\r' to the next or to
        // the final '\n', may be at most columns − 1 bytes long. max(1, …) still allows one byte
        // when there is a single column. For example, 40 columns allow 39 bytes per drawing, and 8
        // columns allow 7.
        std::size_t start = 1;
        while (start < drawn.size()) {
            // The last drawing has no '\r' after it, so find returns npos and the minimum picks
            // the index of the final '\n'. That newline is therefore not counted in the length.
            const std::size_t end = std::min(drawn.find('\r', start), drawn.size() - 1);
            EXPECT_LE(end - start, static_cast<std::size_t>(std::max(1, c.columns - 1)))
                << drawn.substr(start, end - start);
            start = end + 1;
        }
    }
}

// One RTF document is pinned literally. For other option sets, the expected RTF and HTML are built
// directly with MakeBarCode and MakeClipboardForms. The command line must then print them byte for
// byte, so the two paths cannot drift apart.
TEST(Cli, RtfAndHtmlAreTheClipboardsFormsOfTheSameBarCode) {
    // The RTF a word processor receives, written out once for the default bar code at 56 pt.
    const CliRun literal = Cli({"encode", "--rtf", "--point-size", "56", "71234567890"});
    EXPECT_EQ(literal.code, 0);
    // \fs112 for 56 points, because RTF gives font sizes in half-points: 56 × 2 = 112.
    EXPECT_EQ(literal.out, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil UPCA d Ferrule;}}\\uc1\\pard"
                           "\\plain\\f0\\fs112  (BCDEF|67890U}");

    const struct {
        std::vector<std::string> options;
        // Each MakeInputs must state the same choices as the options beside it: number, type,
        // supplement kind and text, height, the flag, and point size as text. Otherwise the
        // comparison would pit different bar codes against each other. The flag is false in the
        // case that passes --no-hr.
        MakeInputs inputs;
    } cases[] = {
        {{"--sup5", "54495", "--height", "A", "--no-hr", "--point-size", "44"},
         {"71234567890", SymbolType::UpcA, SupplementKind::FiveDigit, "54495", BarHeight::A, false,
          "44", std::nullopt}},
        {{"--type", "E", "--sup2", "05", "--height", "E", "--point-size", "60"},
         {"4252614", SymbolType::UpcE, SupplementKind::TwoDigit, "05", BarHeight::E, true, "60",
          std::nullopt}},
    };
    for (const auto& c : cases) {
        const MakeResult made = MakeBarCode(c.inputs);
        // ASSERT, because clipboard forms of a bar code that was not made would be no reference at
        // all.
        ASSERT_TRUE(made.Made);
        const clipboard::ClipboardForms forms =
            clipboard::MakeClipboardForms(made.Data, made.FontFamily, made.PointSizeValue);
        for (const auto& [flag, expected] :
             {std::pair{"--rtf", forms.rtf}, {"--html", forms.html}}) {
            SCOPED_TRACE(std::string(flag) + " " + c.inputs.NumberText);
            // The option flags come first and the number is appended last, so it is read as the
            // operand.
            std::vector<std::string> args = {"encode", flag};
            args.insert(args.end(), c.options.begin(), c.options.end());
            args.push_back(c.inputs.NumberText);
            const CliRun run = Cli(args);
            EXPECT_EQ(run.code, 0);
            EXPECT_EQ(run.out, expected);
            // Only the under-80 % magnification warning is tolerated. A small point size at height
            // A can raise it, as the 52-point JSON case does; any other text on standard error
            // fails.
            EXPECT_EQ(WithoutMagnificationWarnings(run.err), "");
        }
    }

    // A refused number prints its message, never a document.
    const CliRun refused = Cli({"encode", "--rtf", "712345678903"});
    // A refused number exits 1 and leaves standard output empty, so no half-made document reaches
    // a pipe.
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err, "stripewell-cli: the check digit 3 is wrong: 71234567890 needs 4 (or "
                           "give the number without its check digit)\n");
}

// Reads the first `length` bytes of the file in binary. If the file is missing or shorter than
// that, the stream ends up failed and an empty string comes back. The magic comparison then fails
// instead of matching on partial bytes.
std::string FileStart(const std::filesystem::path& file, std::size_t length) {
    std::ifstream in(file, std::ios::binary);
    std::string start(length, '\0');
    in.read(start.data(), static_cast<std::streamsize>(length));
    return in ? start : std::string();
}

// On success, the written path is printed on standard output. Its extension is forced by --format,
// png by default: "/label" becomes label.png, "small.png" with gif becomes small.gif, and "low.x"
// with jpg becomes low.jpg. The file must start with that format's magic bytes. The "v1.2"
// directory makes the "v1.2/../" path resolve, and its dot is not taken as an extension. The
// "taken.bmp" directory stands where a picture would be written, so the write fails with "Is a
// directory".
TEST(Cli, ExportWritesThePictureUnderTheForcedNameOrSaysWhyNot) {
    const testing::TempDir folder;
    const std::string dir = folder.path().string();
    std::filesystem::create_directory(folder.path() / "taken.bmp");
    std::filesystem::create_directory(folder.path() / "v1.2");
    const struct {
        std::vector<std::string> args;
        int code;
        std::string out;
        std::string err;
        const char* magic; // the start of the written file, or nullptr when none may be written
    } cases[] = {
        {{"export", "--sup5", "54495", "-o", dir + "/label", "71234567890"},
         0,
         dir + "/label.png\n",
         "",
         "\x89PNG"},
        {{"export", "--format", "gif", "--type", "E", "-o", dir + "/v1.2/../small.png", "4252614"},
         0,
         dir + "/v1.2/../small.gif\n",
         "",
         "GIF8"},
        {{"export", "--format=JPG", "--resolution=300", "--height", "A", "--no-hr", "-o",
          dir + "/low.x", "--", "-71234567890"},
         0,
         dir + "/low.jpg\n",
         "",
         "\xFF\xD8\xFF"},
        {{"export", "--format", "bmp", "--type", "E", "--sup2", "05", "-o", dir + "/two",
          "4252614"},
         0,
         dir + "/two.bmp\n",
         "",
         "BM"},
        {{"export", "-o", dir + "/bad", "712345678903"},
         1,
         "",
         "stripewell-cli: the check digit 3 is wrong: 71234567890 needs 4 (or give the number "
         "without its check digit)\n",
         nullptr},
        {{"export", "--point-size", "0", "-o", dir + "/bad", "71234567890"},
         64,
         "",
         "stripewell-cli: invalid value '0' for --point-size (expected a whole number of points, "
         "at least 1, such as 48)\nTry 'stripewell-cli export --help' for more information.\n",
         nullptr},
        {{"export", "--point-size", "4000", "-o", dir + "/bad", "71234567890"},
         1,
         "",
         "stripewell-cli: cannot draw the bar code at point size 4000: at 1200 dpi the size must "
         "be "
         "from 1 to 203\n",
         nullptr},
        {{"export", "-o", dir + "/missing/label", "71234567890"},
         1,
         "",
         "stripewell-cli: cannot write the picture to \"" + dir +
             "/missing/label.png\": No such file or directory\n",
         nullptr},
        {{"export", "--format", "bmp", "-o", dir + "/taken", "71234567890"},
         1,
         "",
         "stripewell-cli: cannot write the picture to \"" + dir + "/taken.bmp\": Is a directory\n",
         nullptr},
    };
    for (const auto& c : cases) {
        // This is the second-to-last argument, usually the -o path. In the JPG case it is "--".
        SCOPED_TRACE(c.args[c.args.size() - 2]);
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.code, c.code);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(WithoutMagnificationWarnings(run.err), c.err);
        if (c.magic != nullptr) {
            // Standard output is the path plus one newline, so dropping the last character gives
            // the file to open.
            const std::filesystem::path written = run.out.substr(0, run.out.size() - 1);
            EXPECT_EQ(FileStart(written, std::strlen(c.magic)), c.magic);
        }
    }
    // The gif export must not also leave small.png behind. The failed and refused runs must create
    // neither bad.png nor the missing directory.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "small.png"));
    for (const char* name : {"bad.png", "missing"}) {
        EXPECT_FALSE(std::filesystem::exists(folder.path() / name)) << name;
    }
}

// A usage error names what is wrong and points to the help of the command it was given to.
// After "stripewell-cli: " a message starts lower-case, as the command line's own do, whichever
// layer worded it (the core words its messages for the window's boxes); a count of one digit is
// singular.
TEST(Cli, MessagesStartLowerCaseAndCountDigitsRight) {
    // Only a prefix of standard error's first line is compared, after magnification warnings are
    // removed. Standard output is also checked only by its start. The digit counts show singular
    // against plural: "1 digit was given" but "3 digits were given".
    const testing::TempDir folder;
    const std::string dir = folder.path().string();
    const struct {
        std::vector<std::string> args;
        std::string err;      // the first line
        std::string out = {}; // the start of standard output
    } cases[] = {
        {{"encode", "1"},
         "stripewell-cli: a UPC-A number has 11 digits, 12 with its check digit, and 1 digit was "
         "given"},
        {{"encode", "--type", "E", "1"},
         "stripewell-cli: UPC-E takes 7 digits (its short form) or the 11 or 12 digits of a UPC-A "
         "number to compress, and 1 digit was given"},
        {{"encode", "--sup5", "1", "71234567890"},
         "stripewell-cli: the supplemental code must be 5 digits long, and 1 digit was given"},
        {{"encode", "--sup2", "1", "71234567890"},
         "stripewell-cli: the supplemental code must be 2 digits long, and 1 digit was given"},
        {{"encode", "--sup2", "123", "71234567890"},
         "stripewell-cli: the supplemental code must be 2 digits long, and 3 digits were given"},
        {{"export", "-o", dir + "/missing/label", "71234567890"},
         "stripewell-cli: cannot write the picture to \"" + dir +
             "/missing/label.png\": No such file or directory"},
        {{"export", "--bar-width-reduction", "60%", "-o", dir + "/narrow", "71234567890"},
         "stripewell-cli: cannot narrow the bars by 60 %"},
        {{"export", "--bar-width-reduction", "0.03mm", "-o", dir + "/narrow", "71234567890"},
         "stripewell-cli: the bars are narrowed by 1 pixel"},
        {{"verify", dir + "/none.png"},
         "stripewell-cli: cannot read the picture \"" + dir + "/none.png\""},
        {{"verify", "--json", dir + "/none.png"},
         "stripewell-cli: cannot read the picture",
         "{\"file\":\"" + dir + "/none.png\",\"exit\":1,\"error\":\"cannot read the picture"},
        {{"grade", dir + "/none.png"},
         "stripewell-cli: cannot read the picture \"" + dir + "/none.png\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const CliRun run = Cli(c.args);
        const std::string err = WithoutMagnificationWarnings(run.err);
        // The error text is cut at its first newline, or kept whole if it has none, and then cut
        // to the expected length. This makes the expected text a prefix of the first line.
        EXPECT_EQ(err.substr(0, err.find('\n')).substr(0, c.err.size()), c.err);
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
    }
}

// Said is tested on its own. "Cannot" and "A" are lowered, and so is a lone "X". First words with
// several capitals, such as "UPC-E" or "ZXing-cpp", stay as they are. An embedded newline becomes
// a space, and an empty message stays empty.
TEST(Cli, SaidLowersOnlyAFirstWordThatIsNoName) {
    const struct {
        const char* message;
        const char* said;
    } cases[] = {
        {"Cannot write the picture", "cannot write the picture"},
        {"A gif picture cannot hold it", "a gif picture cannot hold it"},
        {"UPC-E takes 7 digits", "UPC-E takes 7 digits"},
        {"ZXing-cpp reads nothing", "ZXing-cpp reads nothing"},
        {"X", "x"},
        {"already lower", "already lower"},
        {"", ""},
        {"Two\nlines", "two lines"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Said(c.message), c.said) << c.message;
    }
}

// Every usage error exits 64, prints nothing on standard output, begins with the program's prefix
// and ends with a pointer to help. An unknown command, "help" followed by an unknown command, or
// no words at all point to the program's plain --help. Otherwise the pointer names the command
// given. Options another command owns count as usage errors: --resolution for encode and --json
// for export. So does a value outside the list, such as --resolution 72.
TEST(Cli, UsageErrorsPointToTheCommandsHelp) {
    const struct {
        std::vector<std::string> args;
        const char* help;
    } cases[] = {
        {{}, "--help"},
        {{"decode", "1"}, "--help"},
        {{"help", "decode"}, "--help"},
        {{"encode"}, "encode --help"},
        {{"encode", "--bogus", "1"}, "encode --help"},
        {{"encode", "--resolution", "300", "1"}, "encode --help"},
        {{"export", "71234567890"}, "export --help"},
        {{"export", "--json", "-o", "x", "71234567890"}, "export --help"},
        {{"export", "--resolution", "72", "-o", "x", "71234567890"}, "export --help"},
        {{"verify", "a.png", "b.png"}, "verify --help"},
        {{"batch", "--csv", "rows.csv"}, "batch --help"},
        {{"setup-user", "now"}, "setup-user --help"},
        {{"sample-page", "71234567890"}, "sample-page --help"},
    };
    for (const auto& c : cases) {
        // Calling front() on an empty vector is undefined, so the case with no words gets its own
        // label.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
        const CliRun run = Cli(c.args);
        EXPECT_EQ(run.code, 64);
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.starts_with("stripewell-cli: ")) << run.err;
        EXPECT_TRUE(run.err.ends_with("\nTry 'stripewell-cli " + std::string(c.help) +
                                      "' for more information.\n"))
            << run.err;
    }
}

// The program's help lists the commands; each command's help, given in any of its forms, shows
// its usage, its own options with their defaults, and an example, and no other command's options.
// No helper program is needed for any of it.
TEST(Cli, EachCommandHasItsOwnHelp) {
    // RunCli is called without runners, relying on its defaults, so printing help must not need
    // the picture or scan programs. Help must exit 0 and write nothing to standard error.
    const auto help = [](std::vector<std::string> args) {
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_EQ(RunCli(args, out, err), 0) << args.front();
        EXPECT_EQ(err.str(), "");
        return out.str();
    };
    // Every form of the program's help must list each command and the global options. Each is
    // matched at the start of an indented line and followed by a space, so that a mention inside
    // some description does not count.
    for (const char* word : {"--help", "-h", "help"}) {
        const std::string text = help({word});
        for (const char* command :
             {"\n  encode ", "\n  export ", "\n  verify ", "\n  batch ", "\n  setup-user ",
              "\n  sample-page ", "\n  -h, --help ", "\n  --version "}) {
            EXPECT_NE(text.find(command), std::string::npos) << word << command;
        }
    }

    // `usage` is the exact first line. `shown` are texts that must appear and `notShown` are texts
    // that must not, such as options that belong only to other commands.
    const struct {
        const char* command;
        const char* usage;
        std::vector<const char*> shown;
        std::vector<const char*> notShown;
    } cases[] = {
        {"encode",
         "Usage: stripewell-cli encode [options] [--] NUMBER\n",
         {"\n  --type A|E|EAN13|EAN8|ISBN|ISSN", "(default: A)", "\n  --sup2 TEXT ",
          "\n  --sup5 TEXT ", "\n  --height A|B|C|D|E ", "(default: D, the standard height)",
          "\n  --no-hr ", "\n  --point-size POINTS\n", "(default: 48)", "\n  --json ", "\n  --rtf ",
          "\n  --html ", "\n  -- ", "\n  -h, --help ", "\n  stripewell-cli encode 71234567890\n"},
         {"--resolution", "-o FILE", "--csv", "--verify"}},
        {"export",
         "Usage: stripewell-cli export [options] -o FILE [--] NUMBER\n",
         {"\n  --type A|E|EAN13|EAN8|ISBN|ISSN", "\n  --resolution DPI ", "300, 600, 900 or 1200",
          "(default: 1200)", "\n  --format FORMAT ",
          "bmp, gif, jpg, png, svg or pdf (default: png)", "\n  -o FILE ", "\n  --verify ",
          "\n  -- "},
         {"--json", "--rtf", "--csv"}},
        {"verify",
         "Usage: stripewell-cli verify [options] [--] FILE\n",
         {"PNG, BMP, GIF or JPEG", "\n  --json ", "\n  -- ", "\n  -h, --help "},
         {"--type", "-o FILE", "--verify"}},
        {"batch",
         "Usage: stripewell-cli batch [options] --csv FILE|--numbers FILE --out-dir DIR\n",
         {"\n  --csv FILE ", "\n  --out-dir DIR ", "\n  --report FILE ",
          "(default: DIR/report.csv)", "\n  --verify ", "\nCSV columns:\n", "\n  sup_kind ",
          "\n  point_size ", "\n  name ", "(default: the row's 12-digit", "\n  --delimiter SEP ",
          "is replaced", "130 after SIGINT"},
         {"--type", "-o FILE", "\n  -- "}},
        {"setup-user",
         "Usage: stripewell-cli setup-user\n",
         {"\n  -h, --help "},
         {"--type", "\n  -- "}},
        {"sample-page",
         "Usage: stripewell-cli sample-page [options] -o FILE [--] NUMBER\n",
         {"\n  --type A|E|EAN13|EAN8|ISBN|ISSN", "\n  -o FILE ", "36, 40, 44, 48 and 52 points"},
         {"--resolution", "--json", "--verify"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const std::string text = help({c.command, "--help"});
        EXPECT_TRUE(text.starts_with(c.usage)) << text;
        // Each command's help must contain an Example section.
        EXPECT_NE(text.find("\nExample"), std::string::npos);
        for (const char* shown : c.shown) {
            EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
        }
        for (const char* notShown : c.notShown) {
            EXPECT_EQ(text.find(notShown), std::string::npos) << notShown << "\n" << text;
        }
        // Three other ways of asking must print exactly the same text: "-h", "help COMMAND", and
        // --help after a stray operand "x". So a help request wins over an extra operand.
        for (const std::vector<std::string>& other : std::vector<std::vector<std::string>>{
                 {c.command, "-h"}, {"help", c.command}, {c.command, "x", "--help"}}) {
            EXPECT_EQ(help(other), text) << other[0] << " " << other[1];
        }
        // No help line may be longer than 79 bytes, so the help fits an 80-column terminal without
        // wrapping.
        for (const std::string& line : Lines(text)) {
            EXPECT_LE(line.size(), 79u) << line;
        }
    }
}

} // namespace
} // namespace stripewell::cli
