// SPDX-License-Identifier: MIT
#include "tests/programs/cli/CliOutput.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

// Every door that takes a number says the same of the same input: encode, export and
// sample-page's NUMBER, sheet's NUMBER, a batch CSV row, a --numbers line and a sheet's CSV row.
namespace stripewell {
namespace {

namespace fs = std::filesystem;

struct Said {
    int code = -1;
    std::string message; // without the program's name; a report's error field as it is
};

// The shell command's exit status and what standard error's first line says.
Said FromStandardError(const std::string& command, const fs::path& folder) {
    const auto run = testing::RunProcess(
        "/bin/sh", {"-c", "cd \"$1\" && " + command, STRIPEWELL_CLI, folder.string()});
    std::string line = run.err.substr(0, run.err.find('\n'));
    const std::string program = "stripewell-cli: ";
    if (line.starts_with(program)) {
        line.erase(0, program.size());
    }
    return {run.exitCode, line};
}

// The last field of the report's last line, its quotes taken off.
std::string LastReportError(const fs::path& report) {
    std::ifstream in(report);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        last = line;
    }
    const auto quoted = last.find(",\"");
    if (quoted != std::string::npos && last.ends_with('"')) {
        return last.substr(quoted + 2, last.size() - quoted - 3);
    }
    return last.substr(last.rfind(',') + 1);
}

Said FromReport(const std::string& command, const fs::path& folder, const fs::path& report) {
    const Said run = FromStandardError(command, folder);
    return {run.code, LastReportError(folder / report)};
}

// The part of a message that every door says alike: a hint of what to do next may name the
// door's own way of giving it (--type E, a type column), after a semicolon.
std::string Shared(const std::string& message) {
    return message.substr(0, message.find(';'));
}

TEST(Doors, EachInputGetsOneMessageAndOneExitStatusAtEveryDoor) {
    const struct {
        const char* name;
        std::string number; // as NUMBER and as a --numbers line
        std::string cell;   // the CSV row's number and sup cells
        int code;
        std::string message;
    } inputs[] = {
        {"a wrong check digit", "712345678905", "712345678905,", 1,
         "the check digit 5 is wrong: 71234567890 needs 4 (or give the number without its check "
         "digit)"},
        {"7 digits", "1234567", "1234567,", 1,
         "a UPC-A number has 11 digits, 12 with its check digit, and 7 digits were given"},
        {"13 digits", "7123456789012", "7123456789012,", 1,
         "a UPC-A number has 11 digits, 12 with its check digit, and 13 digits were given"},
        {"a 3-digit add-on", "71234567890+123", "71234567890,123", 1,
         "the supplemental code must be 5 digits long, and 3 digits were given"},
        {"no digits", "no digits", "no digits,", 1,
         "no number to bar code: give the UPC number's 11 digits, 12 with its check digit"},
    };
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.name);
        const testing::TempDir folder;
        {
            std::ofstream(folder.path() / "rows.csv") << "number,sup\n" << input.cell << "\n";
            std::ofstream(folder.path() / "list.txt") << input.number << "\n";
        }
        const std::string number = "'" + input.number + "'";
        const std::vector<std::pair<const char*, Said>> doors = {
            {"encode", FromStandardError("\"$0\" encode " + number, folder.path())},
            {"export", FromStandardError("\"$0\" export -o x " + number, folder.path())},
            {"sample-page",
             FromStandardError("\"$0\" sample-page -o x.pdf " + number, folder.path())},
            {"sheet NUMBER", FromReport("\"$0\" sheet -q --stock 5160 -o n.pdf " + number,
                                        folder.path(), "n.report.csv")},
            {"batch row", FromReport("\"$0\" batch -q --csv rows.csv --out-dir csv", folder.path(),
                                     "csv/report.csv")},
            {"--numbers line", FromReport("\"$0\" batch -q --numbers list.txt --out-dir list",
                                          folder.path(), "list/report.csv")},
            {"sheet row", FromReport("\"$0\" sheet -q --stock 5160 --csv rows.csv -o s.pdf",
                                     folder.path(), "s.report.csv")},
        };
        for (const auto& [door, said] : doors) {
            EXPECT_EQ(said.code, input.code) << door;
            EXPECT_EQ(Shared(said.message), Shared(input.message)) << door;
        }
    }
}

// An empty NUMBER is a number given, refused as every door refuses a number without digits.
TEST(Doors, AnEmptyNumberIsRefusedAsNoNumber) {
    for (const std::string command :
         {"encode", "export -o x", "sample-page -o x.pdf", "sheet -q --stock 5160 -o n.pdf"}) {
        SCOPED_TRACE(command);
        const testing::TempDir folder;
        const Said said = FromStandardError("\"$0\" " + command + " ''", folder.path());
        EXPECT_EQ(said.code, 1);
        const std::string report = command.starts_with("sheet")
                                       ? LastReportError(folder.path() / "n.report.csv")
                                       : said.message;
        EXPECT_TRUE(report.starts_with("no number to bar code")) << report;
    }
}

// A sheet reads every spreadsheet a batch reads: semicolons or tabs, a byte order mark, CRLF line
// ends, quoted separators and columns it does not use (a sheet has no use for name), which each
// names in a warning.
TEST(Doors, ASheetReadsEverySpreadsheetABatchReads) {
    const std::string& semicolons = testing::ProductSheetWithSemicolons;
    const std::string tabs = testing::ProductSheetWithTabs();
    std::string crlf;
    for (const char c : tabs) {
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    }
    const struct {
        const char* what;
        std::string csv;
    } cases[] = {
        {"semicolons", semicolons},
        {"tabs", tabs},
        {"tabs with CRLF", crlf},
        {"a byte order mark", "\xEF\xBB\xBF" + semicolons},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::TempDir folder;
        std::ofstream(folder.path() / "rows.csv", std::ios::binary) << c.csv;
        const auto run = [&](const std::string& command) {
            return testing::RunProcess("/bin/sh", {"-c", "cd \"$1\" && \"$0\" " + command,
                                                   STRIPEWELL_CLI, folder.path().string()});
        };
        const auto batch = run("batch --csv rows.csv --out-dir out");
        const auto sheet = run("sheet --stock 5160 --point-size 30 --csv rows.csv -o s.pdf");
        EXPECT_EQ(batch.exitCode, 0) << batch.err;
        EXPECT_EQ(sheet.exitCode, 0) << sheet.err;
        EXPECT_NE(batch.err.find(": ignoring the columns 'price' and 'Description', which batch "
                                 "does not use"),
                  std::string::npos)
            << batch.err;
        EXPECT_NE(sheet.err.find(": ignoring the columns 'name', 'price' and 'Description', which "
                                 "sheet does not use"),
                  std::string::npos)
            << sheet.err;
        std::ifstream report(folder.path() / "s.report.csv");
        std::stringstream text;
        text << report.rdbuf();
        EXPECT_EQ(text.str(), "row,number,sheet,label,copies,point_size,error\n"
                              "1,71234567890,1,1,1,30,\n"
                              "2,4252614,1,2,1,30,\n"
                              "3,36000291452,1,3,1,30,\n");
    }
}

// A row's cell that cannot be used leaves the row out with one message, in a batch's report and in
// a sheet's.
TEST(Doors, ACellIsRefusedAlikeInABatchAndInASheet) {
    const struct {
        const char* column;
        const char* cell;
        std::string message;
    } cases[] = {
        {"point_size", "0",
         "invalid point_size '0' (expected a whole number of points, at least 1)"},
        {"height", "F", "invalid height 'F' (expected one of A, B, C, D or E)"},
        {"bar_width_reduction", "0.03mn",
         "invalid bar_width_reduction '0.03mn' (expected 0, or an amount with a unit"},
        {"sup", "123", "the supplemental code must be 5 digits long, and 3 digits were given"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const testing::TempDir folder;
        std::ofstream(folder.path() / "rows.csv")
            << "number," << c.column << "\n71234567890," << c.cell << "\n";
        const Said batch = FromReport("\"$0\" batch -q --csv rows.csv --out-dir out", folder.path(),
                                      "out/report.csv");
        const Said sheet = FromReport("\"$0\" sheet -q --stock 5160 --csv rows.csv -o s.pdf",
                                      folder.path(), "s.report.csv");
        EXPECT_EQ(batch.code, 1);
        EXPECT_EQ(sheet.code, 1);
        EXPECT_TRUE(batch.message.starts_with(c.message)) << batch.message;
        EXPECT_EQ(sheet.message, batch.message);
    }
}

// An input that cannot be read is said alike by batch and sheet, before any row.
TEST(Doors, BatchAndSheetSayAlikeWhyTheirInputCannotBeRead) {
    const struct {
        std::string input; // the options that name it, and what standard input is
        std::string message;
    } cases[] = {
        {"--csv missing.csv",
         "cannot read the CSV file \"missing.csv\": No such file or directory"},
        {"--numbers missing.txt",
         "cannot read the numbers file \"missing.txt\": No such file or directory"},
        {"--csv folder", "\"folder\" is a folder, not a CSV file"},
        {"--numbers folder", "\"folder\" is a folder, not a numbers file"},
        {"--csv - < folder", "standard input is a folder, not a CSV file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        const testing::TempDir folder;
        fs::create_directory(folder.path() / "folder");
        for (const std::string command : {"batch --out-dir out", "sheet --stock 5160 -o s.pdf"}) {
            const Said said = FromStandardError("\"$0\" " + command + " " + c.input, folder.path());
            EXPECT_EQ(said.code, 1) << command;
            EXPECT_EQ(said.message, c.message) << command;
        }
    }
}

// The same option values are refused alike by every command that takes them, each a usage error.
TEST(Doors, EachOptionValueIsRefusedAlikeByEveryCommand) {
    const struct {
        std::string option;
        std::vector<std::string> commands;
        std::string message;
    } cases[] = {
        {"--point-size 0",
         {"encode", "export -o x", "sheet --stock 5160 -o s.pdf"},
         "invalid value '0' for --point-size (expected a whole number of points, at least 1, "
         "such as 48)"},
        {"--module '0.33 mmm'",
         {"encode", "export -o x", "sheet --stock 5160 -o s.pdf"},
         "invalid value '0.33 mmm' for --module (expected a width from 0.264mm to 0.66mm, such "
         "as 0.33mm or 13mil)"},
        {"--magnification 100pc",
         {"encode", "export -o x", "sheet --stock 5160 -o s.pdf"},
         "invalid value '100pc' for --magnification (expected a share from 80% to 200%, such as "
         "100%)"},
        {"--bar-width-reduction 0.03mn",
         {"export -o x", "sheet --stock 5160 -o s.pdf", "batch --numbers - --out-dir d"},
         "invalid value '0.03mn' for --bar-width-reduction"},
    };
    for (const auto& c : cases) {
        for (const std::string& command : c.commands) {
            SCOPED_TRACE(command + " " + c.option);
            const testing::TempDir folder;
            const std::string operand = command.starts_with("batch") ? "" : " 71234567890";
            const Said said = FromStandardError(
                "echo 71234567890 | \"$0\" " + command + " " + c.option + operand, folder.path());
            EXPECT_EQ(said.code, 64);
            EXPECT_TRUE(said.message.starts_with(c.message)) << said.message;
            EXPECT_EQ(fs::directory_iterator(folder.path()), fs::directory_iterator());
        }
    }
}

} // namespace
} // namespace stripewell
