// SPDX-License-Identifier: MIT
#include "batch/Batch.h"

#include "cli/commands/Declaration.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <utility>

namespace stripewell::cli {

namespace {

// Maps --delimiter's six accepted spellings to a separator character. Tab may be given as the word
// or as a literal tab character. Anything else is a usage error that lists the choices.
std::string SetSeparator(CommandValues& values, std::string_view name, std::string_view value) {
    constexpr std::array<std::pair<std::string_view, char>, 6> Separators = {
        {{",", ','}, {"comma", ','}, {";", ';'}, {"semicolon", ';'}, {"tab", '\t'}, {"\t", '\t'}}};
    // The projection compares only each pair's name, and the result is a pointer into the array.
    const auto* found =
        std::ranges::find(Separators, value, &std::pair<std::string_view, char>::first);
    if (found == Separators.end()) {
        return InvalidValue(name, value, ", or ; or tab");
    }
    // Take treats a separator of 0 as --delimiter not given, so every accepted spelling maps to a
    // nonzero character.
    values.separator = found->second;
    return {};
}

using V = CommandValues;
using N = std::string_view;

// clang-format off
const OptionRow Csv = {"--csv", "FILE", "the CSV file to read; - for standard input", nullptr,
    [](V& v, N name, N value) { return SetPath(v.csv, name, value); }};
// Kept apart from --csv so that Take can refuse both being given. Take then moves whichever path
// was given into the same argument.
const OptionRow Numbers = {"--numbers", "FILE",
    "instead of --csv, a file of numbers, one a line, each with an optional + and add-on "
    "(71234567890+54495); - for standard input. Each makes a picture as a CSV row with only "
    "number, sup_kind and sup would", nullptr,
    [](V& v, N name, N value) { return SetPath(v.numbers, name, value); }};
// The trailing true marks --out-dir as required.
const OptionRow OutDir = {"--out-dir", "DIR", "the folder to write the pictures into", nullptr,
    [](V& v, N name, N value) { return SetOutputPath(v.outDir, name, value); }, true};
// emplace engages the optional, so Take can tell a --report given on the command line from the
// default built from DIR.
const OptionRow Report = {"--report", "FILE", "the report to write",
    [] { return "DIR/" + Text(batch::DefaultReportName); },
    [](V& v, N name, N value) { return SetOutputPath(v.report.emplace(), name, value); }};
// A flag: its value is ignored, and the empty string it returns means no usage error.
const OptionRow Verify = {"--verify", "",
    "read every picture back as export --verify does; a row in {vector-formats-or} then fails",
    nullptr, [](V& v, N, N) { v.verify = true; return std::string(); }};
const OptionRow Delimiter = {"--delimiter", "SEP", "what separates the CSV fields: , or ; or tab",
    [] { return Text("the header row's"); }, SetSeparator};

// The help lists the options in this order. The array's size must equal the number of entries.
const std::array<const OptionRow*, 9> Options = {
    &Csv, &Numbers, &OutDir, &Report, &Verify, &Delimiter, &shared::Quiet,
    &shared::PictureBarWidthReduction, &shared::Help};
// clang-format on

std::variant<Request, UsageError> Take(CommandValues& v) {
    // Comparing the two emptinesses catches both wrong cases in one test: both empty means neither
    // was given, and both filled means both were given.
    if (v.csv.empty() == v.numbers.empty()) {
        return UsageError{v.csv.empty() ? "missing --csv FILE or --numbers FILE"
                                        : "give --csv or --numbers, not both"};
    }
    const bool numbers = !v.numbers.empty();
    // A separator other than 0 means --delimiter was given, which has no meaning for a numbers
    // list.
    if (numbers && v.separator != 0) {
        return UsageError{"--delimiter separates the fields of a --csv file; a --numbers "
                          "list has one number a line, each with an optional + and "
                          "add-on"};
    }
    BatchArguments arguments;
    // A numbers list travels in the csv field; the numbers flag below tells batch how to read its
    // lines.
    arguments.csv = numbers ? std::move(v.numbers) : std::move(v.csv);
    // The default report path must be built before outDir is moved on the next statement. With
    // --out-dir pictures it is pictures/ joined with DefaultReportName.
    arguments.report = v.report
                           ? std::move(*v.report)
                           : (std::filesystem::path(v.outDir) / batch::DefaultReportName).string();
    arguments.outDir = std::move(v.outDir);
    arguments.verify = v.verify;
    arguments.separator = v.separator;
    arguments.numbers = numbers;
    arguments.quiet = v.quiet;
    arguments.barWidthReduction = v.barWidthReduction;
    // RequestOf takes the runner from the command's row, which is Runner::Pictures here.
    Request request = RequestOf(Command::Batch, std::move(arguments));
    // Reading the pictures back needs the decoders, which only the scan helper has.
    if (v.verify) {
        request.runner = Runner::Scan;
    }
    return request;
}

} // namespace

// The function-local static is built once, on the first call, so every caller gets a reference to
// the same declaration.
const CommandDeclaration& BatchDeclaration() {
    static const CommandDeclaration declaration = {
        {Command::Batch, "batch", Runner::Pictures, "",
         "make a picture for each row of a CSV file, and a report",
         "Reads a CSV file whose header row names its columns, in any order; only number is "
         "needed, and an empty cell takes the column's default. Its fields may be separated by "
         "commas, semicolons or tabs, as spreadsheets write them: the header row tells which, or "
         "--delimiter. Columns it does not know (a product sheet's price, say) are ignored, with "
         "one warning that names them. It writes one picture per row into DIR (made "
         "when missing; a picture already there under the same name is replaced; a name never "
         "leaves DIR, and a name used twice in a run gets -2, -3, ...) and a "
         "report, by default DIR/{report-name}, with the columns {report-columns}: the row's "
         "number, its data string, font family and picture file, or why it failed. A bad row's "
         "message goes to the report and the run goes on; the exit status is 1 when any row "
         "failed. With --verify every picture is read back as with export --verify, and a row in "
         "{vector-formats-or} fails; pictures with bar modules under {reliable-pixels} pixels "
         "are warned of as by export. A record of more than {max-fields} fields or "
         "{max-record-bytes} bytes fails as a row. A report that would replace the CSV file, and "
         "a report or DIR that cannot be written, are refused before the first row.\n"
         "\n"
         "A run that stops before its last row (Ctrl-C or SIGTERM, a full disk, a quoted field "
         "never closed) still writes the report of the rows before the one it stopped at, ends "
         "it with the line\n"
         "  incomplete,,,,\"stopped at row N: why\"\n"
         "and exits non-zero ({sigint-status} after SIGINT, {sigterm-status} after SIGTERM, 1 "
         "otherwise).",
         "stripewell-cli batch --csv labels.csv --out-dir pictures\n"
         "stripewell-cli batch --csv=- --out-dir=pictures --verify < labels.csv\n"
         "stripewell-cli batch --csv products.csv --delimiter ';' --out-dir pictures\n"
         "printf '71234567890+54495\\n' | stripewell-cli batch --numbers - --out-dir out"},
        Options,
        Take};
    return declaration;
}

} // namespace stripewell::cli
