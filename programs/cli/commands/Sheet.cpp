// SPDX-License-Identifier: MIT
#include "cli/commands/Declaration.h"
#include "sheet/LabelSheet.h"
#include "sheet/ReportFile.h"

#include <array>
#include <string>

namespace stripewell::cli {

namespace {

using V = CommandValues;
using N = std::string_view;

// clang-format off
const OptionRow Stock = {"--stock", "STOCK",
    "the label stock: an Avery number ({stocks}), a template's name such as kv161, or list to "
    "print the stocks", nullptr, KeepValue, true};
// Kept as raw text by KeepValue and handed on, unchecked, in the values moved into SheetValues;
// only an empty value fails here.
const OptionRow Csv = {"--csv", "FILE",
    "the CSV file of the numbers, its first row the header; - for standard input", nullptr,
    KeepValue};
const OptionRow Numbers = {"--numbers", "FILE",
    "a list of numbers, one a line; - for standard input", nullptr, KeepValue};
// extensionForced is false, so the name is used exactly as given, and - or any other stream name
// is refused rather than taken as standard output.
const OptionRow File = {"-o", "FILE",
    "the PDF file to write, under exactly that name; needed but with --stock list. An existing "
    "file is replaced", nullptr, [](V& v, N, N value) { return SetFile(v, value, false); }};
// The default text explains two behaviours: one copy per row normally, or filling the sheet when a
// single number is given.
const OptionRow Copies = {"--copies", "N", "labels for each row",
    [] { return Text("1; a single number fills the rest of the first sheet"); }, KeepValue};
// The default shown comes from a default-built SheetRequest, so help always follows that struct's
// startAt.
const OptionRow StartAt = {"--start-at", "K",
    "the first sheet's first label, counted from 1 along its rows from the top left, so that a "
    "sheet used in part can be used up",
    [] { return std::to_string(sheet::SheetRequest{}.startAt); }, KeepValue};
const OptionRow TextColumn = {"--text", "COLUMN",
    "set the text of this column of the CSV file on one line under each bar code", nullptr,
    KeepValue};
// The default font is likewise read from a default-built SheetRequest.
const OptionRow Font = {"--font", "NAME", "the font of --text: a font's name or a font file",
    [] { return sheet::SheetRequest{}.font; }, KeepValue};
// Flags are kept by KeepFlag with an empty value, so the sheet runner can tell them from valued
// options.
const OptionRow Outline = {"--outline", "",
    "draw every label's border, to hold a printed sheet against the stock", nullptr, KeepFlag};
const OptionRow Offset = {"--offset", "MM,MM",
    "shift everything printed by x,y millimetres (or another length: 0.05in,0), right and "
    "down, as a printer needs it; at most as far as every label stays whole on the page",
    [] { return Text("0,0"); }, KeepValue};
const OptionRow NoShrink = {"--no-shrink", "",
    "refuse the run when a bar code does not fit its label, instead of setting it smaller",
    nullptr, KeepFlag};
// Parsed at once by SetBarWidthReduction, unlike the kept options. Its help omits px, which only
// the picture commands' shared option names.
const OptionRow BarWidthReduction = {"--bar-width-reduction", "AMOUNT",
    "draw every bar this much narrower, half off each edge, so that the ink a press spreads "
    "brings it back to its width: a number of mm, mil or % of a bar module, such as 0.03mm; "
    "under half a module at the point size set", [] { return Text("0"); }, SetBarWidthReduction};
// Checked for stream names at parse time, then kept. The default shown is the report name
// DefaultReportFile makes for FILE.pdf.
const OptionRow Report = {"--report", "FILE", "the report to write",
    [] { return Text("beside the PDF, ") + sheet::DefaultReportFile("FILE.pdf"); }, KeepOutputValue};

// Eight shared picture options, then the sheet's thirteen, then quiet and help: 23 in all.
// std::array would fill any missing entry with null, so the count must match the list.
const std::array<const OptionRow*, 23> Options = {
    &shared::Type, &shared::Sup2, &shared::Sup5, &shared::Height, &shared::NoHr,
    &shared::PointSize, &shared::Module, &shared::Magnification, &Stock, &Csv, &Numbers, &File,
    &Copies, &StartAt, &TextColumn, &Font, &Outline, &Offset, &NoShrink, &BarWidthReduction,
    &Report, &shared::Quiet, &shared::Help};
// clang-format on

std::variant<Request, UsageError> Take(CommandValues& values) {
    // Moves every parsed value into SheetValues with no checks here, leaving values moved-from.
    return RequestOf(Command::Sheet, SheetValues{std::move(values)});
}

} // namespace

const CommandDeclaration& SheetDeclaration() {
    static const CommandDeclaration declaration = {
        {Command::Sheet, "sheet", Runner::Sheet, "NUMBER",
         "print bar codes on label sheets into a PDF file",
         "Prints bar codes on the labels of a stock's US Letter sheets into a PDF file, each bar "
         "code centred on its label at the size export's pictures of its point size print at. "
         "The numbers come from NUMBER, from a list (--numbers, one number a line) or from a CSV "
         "file (--csv, whose header names a number column and may name a sup column, the "
         "add-on's digits, and the column that --text sets under each bar code). A single number "
         "fills the rest of the first sheet; otherwise each row takes --copies labels. A bar "
         "code too large for its label is set at the largest point size that fits, which "
         "standard error tells, unless --no-shrink refuses the run instead.\n"
         "\n"
         "A row that cannot be printed leaves its labels blank and the run goes on; the exit "
         "status is then 1. The report, by default beside the PDF ({sheet-report-example}), has "
         "the columns {sheet-report-columns}: each row, where its labels are, and why it was "
         "left blank. The PDF and the report are written both or neither: a run that fails, or "
         "that Ctrl-C or SIGTERM stops ({sigint-status} after SIGINT, {sigterm-status} after "
         "SIGTERM, standard error saying at which row and label), leaves the files of their "
         "names as they were. On a terminal it shows the sheets done as it goes. The text of "
         "--text is set as it is read, right to left scripts from the right and joined scripts "
         "joined; characters the font lacks are set in an installed font that has them. --stock "
         "list prints the stocks and their labels.",
         "stripewell-cli sheet --stock list\n"
         "stripewell-cli sheet --stock 5160 --csv labels.csv -o labels.pdf\n"
         "stripewell-cli sheet --stock kv161 --copies 4 --start-at 3 --outline -o widget.pdf "
         "71234567890",
         true},
        Options,
        Take};
    return declaration;
}

} // namespace stripewell::cli
