// SPDX-License-Identifier: MIT
#include "tests/programs/cli/CliOutput.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace stripewell {
namespace {

using testing::RunProcess;
using testing::WithoutMagnificationWarnings;

// Each case runs the command-line binary once and pins its exit code, its whole standard output
// and the start of its standard error. The code is 0 for success, 1 for a number that cannot be
// encoded, and 64 for bad usage such as a malformed or unknown option.
TEST(CliBinary, ExitCodesAndStreams) {
    // The err field holds only a prefix, so the longer explanations and help hints that follow the
    // first line are left free to change.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* out;
        const char* err; // a prefix of standard error
    } cases[] = {
        {{"encode", "--sup5", "54495", "71234567890"}, 0, " (BCDEF|67890U /f.e.u.j.v\n", ""},
        {{"encode", "712345678905"},
         1,
         "",
         "stripewell-cli: the check digit 5 is wrong: 71234567890 needs 4 "},
        {{"encode", "--type", "E", "4252615"},
         1,
         "",
         "stripewell-cli: the check digit 5 is wrong: 425261 needs 4\n"},
        {{"encode", "--type", "E", "01234567894"},
         1,
         "",
         "stripewell-cli: product code must range from 5 through 9: to compress 01234567894 to "
         "UPC-E, its 11th digit (the last before the check digit) must be 5 to 9 when its 6th is "
         "not 0, and it is 4; it can be printed as UPC-A (--type A)\n"},
        {{"encode", "--type", "E", "11234500005"},
         1,
         "",
         "stripewell-cli: a UPC-E number must start with 0, and 11234500005 starts with 1; it can "
         "be printed as UPC-A (--type A)\n"},
        {{"encode", "7123456789"},
         1,
         "",
         "stripewell-cli: a UPC-A number has 11 digits, 12 with its check digit, and 10 digits "
         "were given"},
        {{"encode", "4252614"},
         1,
         "",
         "stripewell-cli: a UPC-A number has 11 digits, 12 with its check digit, and 7 digits "
         "were given; 7 digits look like the short form of a UPC-E number: give --type E\n"},
        {{"export", "-o", "never", "4252614"},
         1,
         "",
         "stripewell-cli: a UPC-A number has 11 digits, 12 with its check digit, and 7 digits "
         "were given; 7 digits look like the short form of a UPC-E number: give --type E\n"},
        {{"encode", "--point-size", "12.5", "71234567890"},
         64,
         "",
         "stripewell-cli: invalid value '12.5' for --point-size (expected a whole number of "
         "points, at least 1, such as 48)\nTry 'stripewell-cli encode --help'"},
        {{"export", "--point-size=x", "-o", "label", "71234567890"},
         64,
         "",
         "stripewell-cli: invalid value 'x' for --point-size "},
        {{"sample-page", "--point-size", "20", "-o", "s.pdf", "71234567890"},
         64,
         "",
         "stripewell-cli: unknown option '--point-size'\nTry 'stripewell-cli sample-page "
         "--help'"},
        {{"encode", "--wat", "71234567890"}, 64, "", "stripewell-cli: unknown option '--wat'\n"},
    };
    // The cases run one after another in separate processes, so no case depends on another.
    for (const auto& c : cases) {
        // The trace names the second argument, which is the option under test in most cases. For
        // the bare number cases it is the number itself.
        SCOPED_TRACE(c.args[1]);
        // RunProcess hands back the exit code and both captured streams of the finished child.
        const auto run = RunProcess(STRIPEWELL_CLI, c.args);
        EXPECT_EQ(run.exitCode, c.code);
        EXPECT_EQ(run.out, c.out);
        // A prefix test is used so that an empty c.err accepts any standard error. That matters
        // only for the succeeding first case, whose output is compared exactly instead.
        EXPECT_TRUE(run.err.starts_with(c.err)) << run.err;
    }
}

// A point size under 1 or a negative bar width reduction is a usage error for every command
// that takes it, refused before anything is made; 1 point and the documented default reduction
// 0 are taken.
TEST(CliBinary, APointSizeUnder1OrANegativeReductionIsAUsageError) {
    // Every output path in the cases lies inside this folder, so the listing at the end sees
    // everything any run wrote.
    const testing::TempDir folder;
    const std::string dir = folder.path().string();
    // This is the shared tail of the --point-size message. Each case appends its command name,
    // which checks that the help hint names the command that was actually run.
    const std::string pointSize =
        "(expected a whole number of points, at least 1, such as 48)\nTry 'stripewell-cli ";
    // This is the same kind of shared tail for --bar-width-reduction, listing the accepted units.
    const std::string reduction =
        "(expected 0, or an amount with a unit, mm, mil, in, px or % of a "
        "bar module, such as 0.03mm or 2px)\nTry 'stripewell-cli ";
    // Here err is a std::string rather than a pointer because most expectations are built by
    // concatenation at run time.
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err; // the start of standard error
    } cases[] = {
        {{"encode", "--point-size", "0", "71234567890"},
         64,
         "stripewell-cli: invalid value '0' for --point-size " + pointSize + "encode"},
        {{"encode", "--point-size", "-1", "71234567890"},
         64,
         "stripewell-cli: invalid value '-1' for --point-size " + pointSize + "encode"},
        {{"export", "--point-size", "0", "-o", dir + "/a", "71234567890"},
         64,
         "stripewell-cli: invalid value '0' for --point-size " + pointSize + "export"},
        // The sample page prints its own sizes and takes none.
        {{"sample-page", "--point-size", "-3", "-o", dir + "/a.pdf", "71234567890"},
         64,
         "stripewell-cli: unknown option '--point-size'\nTry 'stripewell-cli sample-page --help'"},
        {{"sheet", "--stock", "5160", "--point-size", "0", "-o", dir + "/a.pdf", "71234567890"},
         64,
         "stripewell-cli: invalid value '0' for --point-size " + pointSize + "sheet"},
        {{"encode", "--point-size", "1", "71234567890"}, 0, ""},
        {{"export", "--bar-width-reduction", "-0.03mm", "-o", dir + "/a", "71234567890"},
         64,
         "stripewell-cli: invalid value '-0.03mm' for --bar-width-reduction " + reduction +
             "export"},
        {{"batch", "--bar-width-reduction", "-1px", "--csv", dir + "/none.csv", "--out-dir",
          dir + "/out"},
         64,
         "stripewell-cli: invalid value '-1px' for --bar-width-reduction " + reduction + "batch"},
        {{"sheet", "--stock", "5160", "--bar-width-reduction", "-0.03mm", "-o", dir + "/a.pdf",
          "71234567890"},
         64,
         "stripewell-cli: invalid value '-0.03mm' for --bar-width-reduction " + reduction +
             "sheet"},
        {{"export", "--bar-width-reduction", "0", "-o", dir + "/b", "71234567890"}, 0, ""},
        {{"sheet", "--stock", "5160", "--point-size", "32", "--bar-width-reduction", "0", "-o",
          dir + "/b.pdf", "71234567890"},
         0,
         ""},
    };
    // Cases whose expected err is empty must succeed silently. The others must fail before
    // creating the file named after "a".
    for (const auto& c : cases) {
        // The trace joins the command with the third argument, which is the rejected or accepted
        // value in most cases. For the sheet cases it is the stock number instead.
        SCOPED_TRACE(c.args[0] + " " + c.args[2]);
        // QT_QPA_PLATFORM=offscreen lets the commands that draw through Qt, such as sheet, run
        // with no display.
        const auto run = RunProcess(STRIPEWELL_CLI, c.args, {"QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(run.exitCode, c.code);
        // The known magnification warnings are filtered out first, so only the message under test
        // is compared.
        const std::string err = WithoutMagnificationWarnings(run.err);
        EXPECT_TRUE(err.starts_with(c.err)) << run.err;
        // starts_with("") is true for any string, so this check is what forces the succeeding
        // cases to leave standard error empty.
        EXPECT_EQ(c.err.empty(), err.empty()) << run.err;
    }
    // Only the runs that were to succeed wrote anything.
    std::set<std::string> written;
    // Only file names are collected, which is enough because the test never makes subfolders.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        written.insert(entry.path().filename().string());
    }
    // Export's "-o .../b" gains a .png extension, and the successful runs leave these three files.
    // The absence of any "a" file or "out" folder shows that every refused run wrote nothing.
    EXPECT_EQ(written, (std::set<std::string>{"b.png", "b.pdf", "b.report.csv"}));
}

// stripewell-cli alone, without its helper programs: encode still works, and the commands that
// need a helper (reading pictures, the toolkit) say which program is missing.
TEST(CliBinary, AMissingHelperProgramIsNamed) {
    // The binary is copied by itself into root/bin, so the helper programs it would look for
    // beside that folder do not exist.
    const testing::TempDir root;
    std::filesystem::create_directories(root.path() / "bin");
    const std::filesystem::path alone = root.path() / "bin" / "stripewell-cli";
    // copy_file throws if the target exists, and the fresh TempDir rules that out.
    std::filesystem::copy_file(STRIPEWELL_CLI, alone);
    // Encode needs no helper. Without --sup5 the output is only the main symbol line.
    EXPECT_EQ(RunProcess(alone.string(), {"encode", "71234567890"}).out, " (BCDEF|67890U\n");
    // The helpers are expected in libexec/stripewell, a sibling of the copy's bin folder. The
    // error message must name this exact path.
    const std::filesystem::path helpers = root.path() / "libexec" / "stripewell";
    const struct {
        std::vector<std::string> args;
        const char* program;
    } cases[] = {
        {{"verify", "x.png"}, "stripewell-cli-scan"},
        {{"export", "--verify", "-o", "x", "71234567890"}, "stripewell-cli-scan"},
        {{"batch", "--csv", "x.csv", "--out-dir", "x", "--verify"}, "stripewell-cli-scan"},
        {{"sample-page", "-o", "x", "71234567890"}, "stripewell-cli-desktop"},
        {{"sheet", "--stock", "5160", "-o", "x.pdf", "71234567890"}, "stripewell-cli-sheet"},
    };
    // Each listed command needs one helper: verify and the --verify flags need the scanner,
    // sample-page needs the desktop helper, and sheet needs the sheet helper.
    for (const auto& [args, program] : cases) {
        const std::string command = args.front();
        SCOPED_TRACE(command);
        const auto run = RunProcess(alone.string(), args);
        EXPECT_EQ(run.exitCode, 1);
        // The whole standard error is compared, so the program must print nothing else before or
        // after naming the missing program.
        EXPECT_EQ(run.err, "stripewell-cli: cannot start " + (helpers / program).string() +
                               ": No such file or directory\n");

        // The help and the usage errors need no helper.
        const auto help = RunProcess(alone.string(), {command, "--help"});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.starts_with("Usage: stripewell-cli " + std::string(command)))
            << help.out;
        EXPECT_EQ(help.err, "");
        // An unknown option fails with 64 rather than 1, so option parsing also happens before the
        // helper is looked for.
        const auto usage = RunProcess(alone.string(), {command, "--bogus", "71234567890"});
        EXPECT_EQ(usage.exitCode, 64);
        EXPECT_TRUE(usage.err.starts_with("stripewell-cli: unknown option '--bogus'\n"))
            << usage.err;
    }
}

// Every example that a command's help shows runs as shown, in a folder that has labels.csv.
TEST(CliBinary, EveryExampleInTheHelpRuns) {
    // The examples in the help refer to labels.csv and products.csv by name. The second file uses
    // semicolons with a decimal comma in the price, so the example that reads it exercises those
    // separators.
    const testing::TempDir folder;
    std::ofstream(folder.path() / "labels.csv") << "number,sup_kind,sup\n71234567890,5,54495\n";
    std::ofstream(folder.path() / "products.csv")
        << "number;name;price\n71234567890;cheddar;3,50\n";
    // Putting the build folder first on PATH makes an example that says "stripewell-cli" run this
    // build rather than an installed copy.
    const std::string bin = std::filesystem::path(STRIPEWELL_CLI).parent_path().string();
    // HOME and XDG_CONFIG_HOME point into the temporary folder, so the setup-user example writes
    // there and not into the real home.
    const std::vector<std::string> env = {
        "PATH=" + bin + ":/usr/bin:/bin", "HOME=" + folder.path().string(),
        "XDG_CONFIG_HOME=" + (folder.path() / "config").string(), "QT_QPA_PLATFORM=offscreen"};
    // The examples are counted across all commands so the test can reject a help text whose
    // examples the parser failed to find.
    int examples = 0;
    // grade's examples read export's label.png.
    for (const char* command :
         {"encode", "export", "verify", "batch", "setup-user", "sample-page", "grade", "sheet"}) {
        const std::string help = RunProcess(STRIPEWELL_CLI, {command, "--help"}).out;
        // The search begins at a newline so that only a line starting with "Example" counts as the
        // heading.
        const auto start = help.find("\nExample");
        ASSERT_NE(start, std::string::npos) << command;
        // This skips the heading line itself: the text after the first newline past the heading is
        // where the examples start.
        std::istringstream lines(help.substr(help.find('\n', start + 1) + 1));
        // Examples are the lines indented by two spaces. The first line without that indent ends
        // the block.
        for (std::string line; std::getline(lines, line) && line.starts_with("  ");) {
            SCOPED_TRACE(line);
            ++examples;
            // The folder is passed as $0 and quoted inside the script, so a temporary path with
            // spaces still works. substr(2) drops the indent.
            const auto run = RunProcess(
                "/bin/sh", {"-c", "cd \"$0\" && " + line.substr(2), folder.path().string()}, env);
            EXPECT_EQ(run.exitCode, 0) << run.err;
        }
    }
    // Eight commands were scanned, and each must have shown at least one runnable example between
    // them for this total to be reached.
    EXPECT_GE(examples, 8);
}

// The real binary finds the fonts beside its folder and writes a JPEG without a window system.
TEST(CliBinary, ExportsAPictureOrExplainsWhyNot) {
    // No display variable is set for this run, so a JPEG being written shows that exporting raster
    // pictures does not need a window system.
    const testing::TempDir folder;
    const std::string file = (folder.path() / "label.jpg").string();
    const auto made = RunProcess(STRIPEWELL_CLI, {"export", "--sup5", "54495", "--format", "jpg",
                                                  "-o", file, "71234567890"});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    // On success the program prints the written path, and nothing else, on standard output.
    EXPECT_EQ(made.out, file + "\n");
    EXPECT_EQ(made.err, "");
    // A file over 1000 bytes rules out a truncated or empty JPEG while leaving the exact size
    // free.
    EXPECT_GT(std::filesystem::file_size(file), 1000u);

    // The parent folder "missing" does not exist, and export is expected not to create it.
    const std::string unwritable = (folder.path() / "missing" / "label.png").string();
    const auto failed = RunProcess(STRIPEWELL_CLI, {"export", "-o", unwritable, "71234567890"});
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, "");
    // The message quotes the path and adds the system's error text for a missing folder.
    EXPECT_EQ(failed.err, "stripewell-cli: cannot write the picture to \"" + unwritable +
                              "\": No such file or directory\n");
}

// A picture and the sample page go where a link leads, the link staying a link and the file
// keeping its permissions; a named pipe of the name is refused without waiting for a reader.
TEST(CliBinary, WritesThroughALinkAndNeverIntoAPipe) {
    namespace fs = std::filesystem;
    // The real files live in "kept", and the links that the commands are pointed at sit one level
    // up.
    const testing::TempDir folder;
    fs::create_directory(folder.path() / "kept");
    const struct {
        const char* command;
        const char* name;
        std::string start;
        const char* refusal;
    } cases[] = {
        {"export", "label.png", "\x89PNG", "stripewell-cli: cannot write the picture to"},
        {"sample-page", "sample.pdf", "%PDF-", "stripewell-cli: cannot write the sample page to"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        const fs::path kept = folder.path() / "kept" / c.name;
        // Writing "old" first means that the magic-number check below can only pass if the command
        // actually overwrote the file.
        std::ofstream(kept) << "old";
        // An owner-only read/write mode is set, so a file recreated with default permissions would
        // fail the comparison below.
        fs::permissions(kept, fs::perms::owner_read | fs::perms::owner_write);
        const fs::path link = folder.path() / c.name;
        // The link target is relative, so it resolves from the link's own folder to kept/<name>.
        fs::create_symlink(fs::path("kept") / c.name, link);

        const auto made =
            RunProcess(STRIPEWELL_CLI, {c.command, "-o", link.string(), "71234567890"},
                       {"QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(made.exitCode, 0) << made.err;
        EXPECT_EQ(made.out, link.string() + "\n");
        // The link must survive as a link, so the command has to write through it rather than
        // replace it with a regular file.
        EXPECT_TRUE(fs::is_symlink(link));
        std::ifstream in(kept, std::ios::binary);
        // This reads only as many bytes as the expected signature: four for PNG and five for PDF.
        std::string start(c.start.size(), '\0');
        in.read(start.data(), static_cast<std::streamsize>(start.size()));
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(fs::status(kept).permissions(), fs::perms::owner_read | fs::perms::owner_write);

        // The pipe is named pipe.png or pipe.pdf, so the command's extension handling leaves the
        // name unchanged and opens the pipe itself.
        const fs::path pipe =
            folder.path() / (std::string("pipe") + fs::path(c.name).extension().string());
        // Opening a FIFO for writing blocks until a reader appears. The run returning at all
        // therefore shows that the program checked the file type before opening it.
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
        const auto refused =
            RunProcess(STRIPEWELL_CLI, {c.command, "-o", pipe.string(), "71234567890"},
                       {"QT_QPA_PLATFORM=offscreen"});
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, std::string(c.refusal) + " \"" + pipe.string() +
                                   "\": Is a named pipe, not a regular file\n");
        // The pipe must still be a pipe after the refusal, so the command neither removed nor
        // replaced it.
        EXPECT_TRUE(fs::is_fifo(pipe));
    }
    // Five entries are expected: kept, two links and two pipes. Any temporary file left beside a
    // target would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), {}), 5);
    // Only the two target files remain in kept, so no temporary or backup copy is left next to
    // them.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path() / "kept"), {}), 2);
}

// svg and pdf files get their extension and their name is printed; --verify cannot read them
// back, so it is refused before anything is written.
TEST(CliBinary, ExportsVectorFilesAndRefusesToVerifyThem) {
    // The svg case gives a name without an extension, and the pdf case gives a .png name that must
    // be replaced by .pdf.
    const testing::TempDir folder;
    const struct {
        const char* format;
        const char* given;
        const char* written;
        const char* start;
    } cases[] = {
        {"svg", "label", "label.svg", "<?xml"},
        {"pdf", "label.png", "label.pdf", "%PDF-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string file = (folder.path() / c.written).string();
        const auto made =
            RunProcess(STRIPEWELL_CLI, {"export", "--sup5", "54495", "--format", c.format, "-o",
                                        (folder.path() / c.given).string(), "71234567890"});
        EXPECT_EQ(made.exitCode, 0) << made.err;
        EXPECT_EQ(made.out, file + "\n");
        EXPECT_EQ(made.err, "");
        std::ifstream in(file, std::ios::binary);
        // Five bytes covers both expected starts, "<?xml" and "%PDF-".
        std::string start(5, '\0');
        in.read(start.data(), 5);
        EXPECT_EQ(start, c.start);

        // The refused runs aim at "unverified", and the count at the end shows that this name is
        // never created.
        const std::string unverified = (folder.path() / "unverified").string();
        const auto refused = RunProcess(STRIPEWELL_CLI, {"export", "--verify", "--format", c.format,
                                                         "-o", unverified, "71234567890"});
        // Asking to verify a vector format is a usage error (64), reported before any file is
        // made.
        EXPECT_EQ(refused.exitCode, 64);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(refused.err, "stripewell-cli: --verify cannot read " + std::string(c.format) +
                                   " files back: it reads the pixels of bmp, gif, jpg and png "
                                   "pictures\nTry 'stripewell-cli export --help' for more "
                                   "information.\n");
    }
    // Only label.svg and label.pdf exist, which confirms that neither --verify run wrote anything.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

// -o naming a folder is bad usage: nothing is written, neither into the folder nor beside it.
TEST(CliBinary, OutputNamingAFolderWritesNothing) {
    const testing::TempDir folder;
    const std::filesystem::path sub = folder.path() / "sub";
    std::filesystem::create_directory(sub);
    for (const char* command : {"export", "sample-page"}) {
        // A trailing slash and a trailing "/." both name the folder itself, and both must be
        // treated as a folder rather than as a file name.
        for (const std::string& file : {sub.string() + "/", sub.string() + "/."}) {
            SCOPED_TRACE(std::string(command) + " -o " + file);
            const auto run = RunProcess(STRIPEWELL_CLI, {command, "-o", file, "71234567890"});
            EXPECT_EQ(run.exitCode, 64);
            EXPECT_EQ(run.out, "");
            EXPECT_EQ(run.err, "stripewell-cli: option -o needs a file name, not a folder ('" +
                                   file + "')\nTry 'stripewell-cli " + command +
                                   " --help' for more information.\n");
        }
    }
    // Nothing was written inside sub.
    EXPECT_TRUE(std::filesystem::is_empty(sub));
    // The folder holds only sub, so nothing such as "sub.png" was written beside it either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A picture whose bar modules are under 2 pixels is written as asked, with the warning verify
// gives; an outline file is drawn at the printer's resolution and never warned of.
TEST(CliBinary, ExportWarnsOfModulesTooNarrowToPrint) {
    const testing::TempDir folder;
    const std::string file = (folder.path() / "label").string();
    // The warning names the written file, and each case appends its extension and the module
    // width.
    const std::string warning = "stripewell-cli: warning: " + file;
    const std::string unreliable = " pixels wide; under 2 pixels it prints unreliably\n";
    const struct {
        std::vector<std::string> args;
        int code;
        std::string err;
    } cases[] = {
        {{"--height", "A", "--point-size", "18", "--resolution", "300"},
         0,
         warning + ".png: a bar module is 0.9" + unreliable},
        {{"--height", "A", "--point-size", "18", "--resolution", "600", "--format", "gif"},
         0,
         warning + ".gif: a bar module is 1.9" + unreliable},
        {{"--height", "A", "--point-size", "18", "--resolution", "300", "--format", "svg"}, 0, ""},
        {{"--height", "A", "--point-size", "24", "--resolution", "600"}, 0, ""},
        {{"--point-size", "18", "--resolution", "300", "--format", "bmp"},
         0,
         warning + ".bmp: a bar module is 1.9" + unreliable},
        {{"--resolution", "300", "--format", "jpg"}, 0, ""},
        // Read back, it warns once, and the decoders cannot read it.
        {{"--verify", "--height", "A", "--point-size", "18", "--resolution", "300"},
         1,
         warning + ".png: a bar module is 0.9" + unreliable},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"export", "-o", file};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back("71234567890");
        // Indexes 5 and 7 are the third and fifth options of the case. The shortest case, jpg,
        // still has eight arguments, so index 7 exists, holding the number.
        SCOPED_TRACE(args[5] + " " + args[7]);
        const auto run = RunProcess(STRIPEWELL_CLI, args);
        EXPECT_EQ(run.exitCode, c.code) << run.err;
        const std::string err = WithoutMagnificationWarnings(run.err);
        // For cases that expect no warning, err must still start with the empty string, and the
        // next check then bans any warning at all.
        EXPECT_TRUE(err.starts_with(c.err)) << run.err;
        // The search begins after the expected text, so a second warning, including a repeat from
        // --verify, fails the test.
        EXPECT_EQ(err.find("warning", c.err.size()), std::string::npos) << run.err;
        // A succeeding run prints the path given to -o followed by whatever extension was added. A
        // failing run prints nothing.
        EXPECT_EQ(run.out, c.code == 0 ? file + run.out.substr(file.size()) : "");
    }
}

// A script must be able to trust exit 0: output that could not be written is a failure.
TEST(CliBinary, AFailedWriteToStandardOutputExitsOne) {
    // Both normal output and help output are checked, because each is written to standard output.
    for (const char* command : {"encode 71234567890", "--help"}) {
        SCOPED_TRACE(command);
        // Writes to /dev/full fail with "no space". The exec replaces the shell, so the exit code
        // seen is the program's own, and "$0" carries the binary's path.
        const auto run =
            RunProcess("/bin/sh", {"-c", std::string("exec \"$0\" ") + command + " >/dev/full",
                                   STRIPEWELL_CLI});
        EXPECT_EQ(run.exitCode, 1);
        // The whole standard error is compared, so the failure must be reported exactly once.
        EXPECT_EQ(run.err, "stripewell-cli: cannot write to standard output\n");
    }
}

// setup-user needs no display: a fresh home gets the folder and its files, a second run
// changes nothing.
TEST(CliBinary, SetupUserMakesTheFolderOnceAndNeverReplacesAFile) {
    const testing::TempDir home;
    // A fontconfig that searches the user's font folder alone, so the build's fonts are unknown
    // to it whatever the machine has installed.
    std::ofstream(home.path() / "fonts.conf")
        << "<fontconfig><dir prefix=\"xdg\">fonts</dir>"
           "<cachedir prefix=\"xdg\">fontconfig</cachedir></fontconfig>\n";
    // Empty QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY remove any display. The XDG variables
    // keep every folder that setup-user touches inside the temporary home.
    const std::vector<std::string> env = {"HOME=" + home.path().string(),
                                          "XDG_CONFIG_HOME=" + (home.path() / "config").string(),
                                          "XDG_DATA_HOME=" + (home.path() / "data").string(),
                                          "XDG_CACHE_HOME=" + (home.path() / "cache").string(),
                                          "FONTCONFIG_FILE=" +
                                              (home.path() / "fonts.conf").string(),
                                          "QT_QPA_PLATFORM=",
                                          "DISPLAY=",
                                          "WAYLAND_DISPLAY="};
    // Documents/Tallon under HOME is where the files are expected, since no user-dirs file
    // redirects the documents folder here.
    const std::filesystem::path folder = home.path() / "Documents" / "Tallon";
    // A fresh home should receive every file. Each created path is printed on its own line, in a
    // fixed order.
    const auto first = RunProcess(STRIPEWELL_CLI, {"setup-user"}, env);
    EXPECT_EQ(first.exitCode, 0) << first.err;
    std::string expected = (folder / "stripewelltips.ini").string() + "\n";
    for (const char* name : {"kv167.rtf", "kv570.rtf", "kv060.rtf", "kv161.rtf", "kv162.rtf",
                             "kv197.rtf", "kv163.rtf", "kv164.rtf"}) {
        expected += (folder / name).string() + "\n";
    }
    // The fonts folder under XDG_DATA_HOME is printed last. The fontconfig file written above
    // searches only that folder.
    expected += (home.path() / "data" / "fonts" / "stripewell").string() + "\n";
    EXPECT_EQ(first.out, expected);
    ASSERT_TRUE(std::filesystem::exists(folder / "stripewelltips.ini"));
    // The modification time is recorded so the second run can be shown not to rewrite the file,
    // not merely to stay silent.
    const auto written = std::filesystem::last_write_time(folder / "stripewelltips.ini");

    const auto second = RunProcess(STRIPEWELL_CLI, {"setup-user"}, env);
    EXPECT_EQ(second.exitCode, 0) << second.err;
    // When nothing new is made, nothing is printed.
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(std::filesystem::last_write_time(folder / "stripewelltips.ini"), written);

    // setup-user takes no operands, so any extra argument is a usage error.
    const auto extra = RunProcess(STRIPEWELL_CLI, {"setup-user", "now"}, env);
    EXPECT_EQ(extra.exitCode, 64);
}

// A set-up that cannot be completed says why: a file where the folder goes, a file that cannot be
// written where it goes.
TEST(CliBinary, SetupUserSaysWhyTheFolderIsNotComplete) {
    namespace fs = std::filesystem;
    // Each case prepares the home before the run. prepare receives the Documents/Tallon path, and
    // message builds the text expected after the program name.
    const struct {
        const char* name;
        std::function<void(const fs::path&)> prepare; // given the folder to be made
        std::function<std::string(const fs::path&)> message;
    } cases[] = {
        {"a file where the folder goes",
         [](const fs::path& folder) {
             fs::create_directories(folder.parent_path());
             // A regular file takes the folder's own path, so creating the folder must fail.
             std::ofstream(folder) << "x";
         },
         [](const fs::path& folder) {
             // The message ends the folder path with a slash to mark it as a folder.
             return "cannot make the folder " + folder.string() + "/: a file is in the way";
         }},
        {"a link into a folder that is not there",
         [](const fs::path& folder) {
             fs::create_directories(folder);
             // The link dangles into a missing "gone" folder. The expected message shows that
             // setup-user writes through the link and does not replace it.
             fs::create_symlink(folder / "gone" / "tips.ini", folder / "stripewelltips.ini");
         },
         [](const fs::path& folder) {
             return "cannot write " + (folder / "stripewelltips.ini").string() +
                    ": No such file or directory";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own home, so the state one case leaves cannot affect the next.
        const testing::TempDir home;
        const fs::path folder = home.path() / "Documents" / "Tallon";
        c.prepare(folder);
        std::ofstream(home.path() / "fonts.conf")
            << "<fontconfig><dir prefix=\"xdg\">fonts</dir></fontconfig>\n";
        const auto run = RunProcess(
            STRIPEWELL_CLI, {"setup-user"},
            {"HOME=" + home.path().string(), "XDG_CONFIG_HOME=" + (home.path() / "config").string(),
             "XDG_DATA_HOME=" + (home.path() / "data").string(),
             "FONTCONFIG_FILE=" + (home.path() / "fonts.conf").string(), "QT_QPA_PLATFORM="});
        // Both situations are failures with exit code 1 and exactly one line of explanation.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, "stripewell-cli: " + c.message(folder) + "\n");
    }
}

// Without a usable home or documents folder there is nothing to set up: before, the toolkit's
// fallback home, the root folder, got a Documents/Tallon of its own.
TEST(CliBinary, SetupUserWithoutAHomeFolderMakesNothing) {
    // Every path this test creates lies under scratch, apart from what a failing run might make at
    // the root.
    const testing::TempDir scratch;
    const std::filesystem::path notAFolder = scratch.path() / "file";
    std::ofstream(notAFolder) << "x";
    const std::filesystem::path missing = scratch.path() / "missing";
    const std::filesystem::path home = scratch.path() / "home";
    std::filesystem::create_directory(home);
    // One "/.." is added per component of home, so "$HOME" followed by up resolves to the root.
    // For example, /tmp/x/home gives "/../../..".
    std::string up; // from home up to the root folder
    for ([[maybe_unused]] const auto& part : home.relative_path()) {
        up += "/..";
    }
    std::filesystem::create_directories(scratch.path() / "root-documents");
    // This user-dirs file sets the documents folder to $HOME followed by up, a path that resolves
    // to the root.
    std::ofstream(scratch.path() / "root-documents" / "user-dirs.dirs")
        << "XDG_DOCUMENTS_DIR=\"$HOME" << up << "\"\n";
    // What the toolkit's answers would be set up as: HOME's fallback /Documents/Tallon, and /Tallon
    // for the documents folder that resolves to the root.
    std::vector<std::filesystem::path> atRoot;
    // Only /Documents and /Tallon that are absent beforehand are checked and cleaned up, so
    // folders that already exist on the machine are never removed.
    for (const char* folder : {"/Documents", "/Tallon"}) {
        if (std::filesystem::exists(folder)) {
            GTEST_LOG_(INFO) << folder << " was there before the test: not checked";
        } else {
            atRoot.emplace_back(folder);
        }
    }
    const std::string config = "XDG_CONFIG_HOME=" + (scratch.path() / "config").string();
    const struct {
        // These are env(1) arguments: "-u HOME" removes the variable, while "HOME=" sets it to the
        // empty string.
        std::vector<std::string> env; // the arguments of env(1) before the program
        std::string message;
    } cases[] = {
        {{"-u", "HOME", config}, "no home folder: HOME is not set"},
        {{"HOME=", config}, "no home folder: HOME is empty"},
        {{"HOME=/", config}, "no home folder: HOME is the root folder"},
        {{"HOME=" + missing.string(), config},
         "no home folder: HOME ('" + missing.string() + "') is not a folder"},
        {{"HOME=" + notAFolder.string(), config},
         "no home folder: HOME ('" + notAFolder.string() + "') is not a folder"},
        {{"HOME=" + home.string(),
          "XDG_CONFIG_HOME=" + (scratch.path() / "root-documents").string()},
         "no documents folder: the system reports '" + home.string() + up +
             "', which is the root folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.env.front());
        std::vector<std::string> args = c.env;
        // The binary and its command follow the env arguments, so env runs the program in the
        // changed environment.
        args.insert(args.end(), {STRIPEWELL_CLI, "setup-user"});
        const auto run = RunProcess("/usr/bin/env", args);
        // Each case fails with 1, prints nothing on standard output and gives exactly one line of
        // explanation.
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "stripewell-cli: " + c.message + "\n");
    }
    // The missing HOME folder must not have been created.
    EXPECT_FALSE(std::filesystem::exists(missing));
    // The one usable home must stay empty, because its documents folder resolved to the root and
    // was refused.
    EXPECT_TRUE(std::filesystem::is_empty(home));
    for (const std::filesystem::path& folder : atRoot) {
        EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
        // A failing run may have created these folders at the root, so they are removed after the
        // check to keep the machine as it was.
        std::filesystem::remove_all(folder); // what a failure made
    }
}

// Both binaries must answer --version, and the window program must answer --help, on standard
// output with exit 0.
TEST(CliBinary, BothProgramsTellTheirVersionAndTheWindowItsUsage) {
    // Emptying the display variables shows that these answers need no display, even from the
    // window program.
    const std::vector<std::string> noDisplay = {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="};
    const struct {
        const char* program;
        const char* arg;
        const char* out; // a prefix
    } cases[] = {
        {STRIPEWELL_CLI, "--version", "stripewell-cli 8.0\n"},
        {STRIPEWELL_GUI, "--version", "stripewell 8.0\n"},
        {STRIPEWELL_GUI, "--help", "Usage: stripewell [--help | --version]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.program) + " " + c.arg);
        const auto run = RunProcess(c.program, {c.arg}, noDisplay);
        EXPECT_EQ(run.exitCode, 0);
        // Only a prefix is checked, so text after the first line is free to change.
        EXPECT_TRUE(run.out.starts_with(c.out)) << run.out;
        // An empty standard error rules out any toolkit warning about the missing display.
        EXPECT_EQ(run.err, "");
    }
}

} // namespace
} // namespace stripewell
