#include "cli/CommandLine.h"

#include "batch/Batch.h"
#include "cli/Cli.h"
#include "cli/Options.h"
#include "encoding/MakeBarCode.h"
#include "encoding/PointSize.h"
#include "encoding/Types.h"
#include "formats/PictureFormat.h"
#include "formats/Resolution.h"
#include "grade/GradeLimits.h"
#include "labels/LabelStock.h"
#include "rows/Columns.h"
#include "rows/Csv.h"
#include "samplepage/SamplePage.h"
#include "scan/PictureReaders.h"
#include "scan/ScanCheck.h"
#include "sizes/ModuleWidth.h"
#include "text/SingleLine.h"
#include "units/Amount.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <utility>

namespace stripewell::cli {

namespace {

using CommandSet = unsigned;

constexpr CommandSet Bit(Command command) {
    return 1u << static_cast<unsigned>(command);
}

constexpr CommandSet Making =
    Bit(Command::Encode) | Bit(Command::Export) | Bit(Command::SamplePage) | Bit(Command::Sheet);
// The sample page sets the bar code at its own five sizes, so it takes no size.
constexpr CommandSet Sizing = Making & ~Bit(Command::SamplePage);
constexpr CommandSet Every = Making | Bit(Command::Verify) | Bit(Command::Batch) |
                             Bit(Command::SetupUser) | Bit(Command::Grade);

// clang-format off
constexpr std::array<CommandRow, 8> Commands = {{
    {Command::Encode, "encode", Runner::Launcher, "NUMBER",
     "print the data string for the Stripewell UPC bar code fonts",
     "Turns a UPC number into the data string for the Stripewell UPC bar code fonts and prints it "
     "on one line, its leading space included. Every character of NUMBER and of the supplement "
     "that is not a digit is dropped first, so \"7 12345-67890\" is read as 71234567890. A "
     "NUMBER of - reads the number from the first line of standard input.",
     "stripewell-cli encode 71234567890\n"
     "stripewell-cli encode --sup5 54495 --json 71234567890\n"
     "stripewell-cli encode --rtf --point-size=56 71234567890 > barcode.rtf\n"
     "stripewell-cli encode --type E --sup2 05 4252614\n"
     "echo 71234567890 | stripewell-cli encode -"},
    {Command::Export, "export", Runner::Pictures, "NUMBER",
     "save the bar code as a picture: {formats}",
     "Makes the data string as encode does and saves it, set in its bar code font, as a black and "
     "white picture, then prints the name of the file it wrote. It warns, as verify does, when a "
     "bar module of the picture is under {reliable-pixels} pixels wide. The {vector-formats} "
     "formats hold the glyphs' outlines instead of pixels: they print sharp at any size, need no "
     "fonts where they are opened, and have the picture's printed size. A NUMBER of - reads the "
     "number from the first line of standard input, and -o - writes the picture to standard "
     "output instead of a file, as the file would hold it.",
     "stripewell-cli export --sup5 54495 -o label 71234567890\n"
     "stripewell-cli export --type E --resolution=300 --format gif -o small 4252614\n"
     "stripewell-cli export --sup5 54495 --format=pdf -o label 71234567890\n"
     "stripewell-cli export --format svg -o - 71234567890 > label.svg"},
    {Command::Verify, "verify", Runner::Scan, "FILE",
     "read the bar codes in a picture as a scanner would",
     "Reads a PNG, BMP, GIF or JPEG picture as a scanner would and prints each UPC or EAN symbol "
     "it finds, one a line: its kind, its digits and its add-on. It warns when a bar module is "
     "under {reliable-pixels} pixels wide (such pictures print unreliably) and exits 1 when it "
     "finds no bar code.",
     "stripewell-cli verify label.png\n"
     "stripewell-cli verify --json label.png"},
    {Command::Batch, "batch", Runner::Pictures, "",
     "make a picture for each row of a CSV file, and a report",
     "Reads a CSV file whose header row names its columns, in any order; only number is needed, "
     "and an empty cell takes the column's default. Its fields may be separated by commas, "
     "semicolons or tabs, as spreadsheets write them: the header row tells which, or "
     "--delimiter. Columns it does not know (a product sheet's price, say) are ignored, with "
     "one warning that names them. It writes one picture per row into DIR (made "
     "when missing; a picture already there under the same name is replaced; a name never leaves "
     "DIR, and a name used twice in a run gets -2, -3, ...) and a "
     "report, by default DIR/{report-name}, with the columns {report-columns}: the row's number, "
     "its data string, font family and picture file, or why it failed. A bad row's message goes "
     "to the report and the run goes on; the exit status is 1 when any row failed. With --verify "
     "every picture is read back as with export --verify, and a row in {vector-formats-or} fails; "
     "pictures with bar modules under {reliable-pixels} pixels are warned of as by export. A "
     "record of more than {max-fields} fields or {max-record-bytes} bytes fails as a row. A "
     "report that would replace the CSV file, and a report or DIR that cannot be written, are "
     "refused before the first row.\n"
     "\n"
     "A run that stops before its last row (Ctrl-C or SIGTERM, a full disk, a quoted field never "
     "closed) still writes the report of the rows before the one it stopped at, ends it with the "
     "line\n"
     "  incomplete,,,,\"stopped at row N: why\"\n"
     "and exits non-zero ({sigint-status} after SIGINT, {sigterm-status} after SIGTERM, 1 "
     "otherwise).",
     "stripewell-cli batch --csv labels.csv --out-dir pictures\n"
     "stripewell-cli batch --csv=- --out-dir=pictures --verify < labels.csv\n"
     "stripewell-cli batch --csv products.csv --delimiter ';' --out-dir pictures\n"
     "printf '71234567890+54495\\n' | stripewell-cli batch --numbers - --out-dir out"},
    {Command::SetupUser, "setup-user", Runner::Desktop, "",
     "make the folder Tallon in your documents folder, as a first start does",
     "Makes the folder Tallon in your documents folder with the tips file (which also keeps the "
     "program's settings) and the label templates, as the program's first start does. A file that "
     "is already there is never replaced. It prints each file it wrote. Without a home folder "
     "(HOME not set, empty, or not a folder) it makes nothing and exits 1.",
     "stripewell-cli setup-user"},
    {Command::SamplePage, "sample-page", Runner::Desktop, "NUMBER",
     "print the sample page into a PDF file",
     "Prints the sample page of the window's \"Sample\" button (the bar code described, then set "
     "at {sample-sizes} points) into a PDF file of one US Letter page, then prints the name of the "
     "file it wrote.",
     "stripewell-cli sample-page --sup2 05 -o sample.pdf 71234567890"},
    {Command::Grade, "grade", Runner::Scan, "FILE",
     "grade the print quality of the bar codes in a picture",
     "Grades each UPC-A and UPC-E symbol in a PNG, BMP, GIF or JPEG picture of up to "
     "{most-megapixels} megapixels, and its add-on, as a bar code verifier does: it finds every "
     "symbol with both decoders and with its own reference decode along the picture's rows and "
     "columns, scans lines across the middle of the bars through a round aperture and grades "
     "each line's reflectance profile (symbol contrast, minimum reflectance and edge contrast, "
     "modulation, defects, decodability and the decode) from 4 (A) to 0 (F). Element edges lie "
     "where the profile crosses halfway between the reflectances of the elements either side, "
     "as ISO/IEC 15416 places them. The profile has one sample a pixel, at the pixels' centres, "
     "where a verifier samples finer: an element only a few pixels wide under an aperture wider "
     "than a pixel is seen off its middle, with less edge contrast than finer sampling gives "
     "(2-pixel modules through 0.150 mm at 300 dpi: 68 %, where finer sampling gives 100 %). "
     "Use a picture of more pixels a module to grade a small symbol. An add-on is looked "
     "for up to 24 modules past its symbol's last bar and graded; a gap outside GS1's 7 to 12 "
     "modules fails it. A symbol's grade is the mean of its lines' grades, the picture's the "
     "lowest of its symbols'. It prints the report, with each line's values and grades, and "
     "exits 1 when the grade is under --min-grade or no symbol is found. A picture has no light "
     "of its own: its pixels stand for reflectances from --reflectance-min (black) to "
     "--reflectance-max (white), a colour picture is read as its red, as the 670 nm of a "
     "scanner's light sees it, and an aperture in millimetres needs the resolution its header "
     "states; a resolution no printer or scanner gives (under {least-dpi} or over {most-dpi} "
     "dpi) is not used.",
     "stripewell-cli grade label.png\n"
     "stripewell-cli grade --min-grade B --plot profile.svg label.png\n"
     "stripewell-cli grade --json --lines 20 label.png"},
    {Command::Sheet, "sheet", Runner::Sheet, "NUMBER",
     "print bar codes on label sheets into a PDF file",
     "Prints bar codes on the labels of a stock's US Letter sheets into a PDF file, each bar code "
     "centred on its label at the size export's pictures of its point size print at. The numbers "
     "come from NUMBER, from a list (--numbers, one number a line) or from a CSV file (--csv, "
     "whose header names a number column and may name a sup column, the add-on's digits, and the "
     "column that --text sets under each bar code). A single number fills the rest of the first "
     "sheet; otherwise each row takes --copies labels. A bar code too large for its label is set "
     "at the largest point size that fits, which standard error tells, unless --no-shrink "
     "refuses the run instead.\n"
     "\n"
     "A row that cannot be printed leaves its labels blank and the run goes on; the exit status "
     "is then 1. The report, by default beside the PDF ({sheet-report-example}), has the "
     "columns {sheet-report-columns}: each row, where its labels are, and why it was left "
     "blank. The PDF and the report are written both or neither: a run that fails, or that "
     "Ctrl-C or SIGTERM stops ({sigint-status} after SIGINT, {sigterm-status} after SIGTERM, "
     "standard error saying at which row and label), leaves the files of their names as they "
     "were. On a terminal it shows the sheets done as it goes. The text of --text is set as it "
     "is read, right to left scripts from the right and joined scripts joined; characters the "
     "font lacks are set in an installed font that has them. --stock list prints the stocks and "
     "their labels.",
     "stripewell-cli sheet --stock list\n"
     "stripewell-cli sheet --stock 5160 --csv labels.csv -o labels.pdf\n"
     "stripewell-cli sheet --stock kv161 --copies 4 --start-at 3 --outline -o widget.pdf "
     "71234567890",
     true},
}};
// clang-format on

std::string Text(std::string_view text) {
    return std::string(text);
}

template <typename Table> std::string Joined(const Table& table, std::string_view separator) {
    std::string joined;
    for (const auto& row : table) {
        joined += joined.empty() ? "" : separator;
        joined += row.name;
    }
    return joined;
}

std::string FormatsWhere(bool vector, std::string_view last) {
    std::vector<std::string_view> words;
    for (const formats::PictureFormatRow& row : formats::PictureFormatTable) {
        if (row.vector == vector) {
            words.push_back(row.commandWord);
        }
    }
    return ListOf(words, last);
}

std::string DefaultResolutionText() {
    return Text(formats::Resolution(formats::DefaultExportResolution).stored);
}
std::string DefaultFormatText() {
    return Text(formats::FormatRow(formats::DefaultPictureFormat).commandWord);
}
std::string DefaultTypeText() {
    return Text(Name(DefaultSymbolType));
}
std::string DefaultHeightText() {
    return Text(Name(DefaultBarHeight));
}
std::string DefaultPointSizeText() {
    return Text(DefaultPointSize);
}

constexpr std::array<std::string_view, 7> SheetReport = {"row",    "number",     "sheet", "label",
                                                         "copies", "point_size", "error"};

std::string Millimetres(double millimetres);
std::string Percent(double share);

// The names a description may use for the values of the program's own tables.
struct Placeholder {
    std::string_view name;
    std::string (*value)();
};

// clang-format off
const std::array<Placeholder, 27> Placeholders = {{
    {"types", [] { return Choices(SymbolTypeTable); }},
    {"type-words", [] { return Joined(SymbolTypeTable, "|"); }},
    {"heights", [] { return Choices(BarHeightTable); }},
    {"height-words", [] { return Joined(BarHeightTable, "|"); }},
    {"resolutions", [] { return formats::ResolutionChoices(); }},
    {"formats", [] { return formats::FormatChoices(); }},
    {"vector-formats", [] { return FormatsWhere(true, " and "); }},
    {"vector-formats-or", [] { return FormatsWhere(true, " or "); }},
    {"sup-kinds", [] { return Choices(rows::SupKindWords()); }},
    {"reliable-pixels", [] {
         char text[16];
         std::snprintf(text, sizeof text, "%g", sizes::ReliableModulePixels);
         return std::string(text);
     }},
    {"max-fields", [] { return std::to_string(rows::CsvReader::MaxFields); }},
    {"max-record-bytes", [] { return std::to_string(rows::CsvReader::MaxRecordBytes); }},
    {"report-name", [] { return Text(batch::DefaultReportName); }},
    {"report-columns", [] { return ListOf(batch::ReportColumns(), " and "); }},
    {"sigint-status", [] { return std::to_string(128 + SIGINT); }},
    {"sigterm-status", [] { return std::to_string(128 + SIGTERM); }},
    {"least-module", [] {
         return Millimetres(sizes::NominalModuleMillimetres * sizes::LeastMagnification);
     }},
    {"greatest-module", [] {
         return Millimetres(sizes::NominalModuleMillimetres * sizes::GreatestMagnification);
     }},
    {"least-magnification", [] { return Percent(sizes::LeastMagnification); }},
    {"greatest-magnification", [] { return Percent(sizes::GreatestMagnification); }},
    {"sample-sizes", [] {
         std::vector<std::string> sizes;
         for (int row = 0; row < samplepage::SampleRowCount; ++row) {
             sizes.push_back(std::to_string(samplepage::SampleRowPointSize(row)));
         }
         return ListOf(std::vector<std::string_view>(sizes.begin(), sizes.end()), " and ");
     }},
    {"stocks", [] {
         std::vector<std::string_view> numbers;
         for (const labels::LabelTemplateRow& row : labels::LabelTemplateTable) {
             if (row.layout) {
                 numbers.push_back(row.labelNumber);
             }
         }
         return ListOf(numbers, ", ");
     }},
    {"most-megapixels", [] { return std::to_string(scan::MostPicturePixels / 1'000'000); }},
    {"least-dpi", [] { return std::to_string(std::lround(grade::LeastDotsPerInch)); }},
    {"most-dpi", [] { return std::to_string(std::lround(grade::MostDotsPerInch)); }},
    {"sheet-report-columns", [] { return ListOf(SheetReport, " and "); }},
    {"sheet-report-example", [] { return "-o labels.pdf writes " + DefaultSheetReport("labels.pdf"); }},
}};
// clang-format on

// The text with each {name} replaced by its value.
std::string Filled(std::string_view text) {
    std::string filled;
    for (;;) {
        const auto open = text.find('{');
        const auto close = text.find('}', open);
        if (open == std::string_view::npos || close == std::string_view::npos) {
            return filled + std::string(text);
        }
        const std::string_view name = text.substr(open + 1, close - open - 1);
        const auto* placeholder = std::ranges::find(Placeholders, name, &Placeholder::name);
        if (placeholder == Placeholders.end()) {
            throw std::logic_error("no value for {" + std::string(name) + "}");
        }
        filled += text.substr(0, open);
        filled += placeholder->value();
        text.remove_prefix(close + 1);
    }
}

// How an option's value goes into what the command is given; the usage error when it cannot.
using Apply = std::string (*)(CommandValues& values, std::string_view name, std::string_view value);

std::string SetPointSize(CommandValues& values, std::string_view name, std::string_view value) {
    if (!ParsePointSize(value)) {
        return InvalidValue(name, value,
                            std::string(PointSizeForm) + ", such as " + DefaultPointSizeText());
    }
    values.inputs.PointSize = ParsePointSize(value);
    return {};
}

std::string SetModuleWidth(CommandValues& values, std::string_view name, std::string_view value,
                           std::optional<double> millimetres, const std::string& expected) {
    // A width that rounds to the limit is within it.
    constexpr double Slack = 1e-9;
    if (!millimetres || sizes::Magnification(*millimetres) < sizes::LeastMagnification - Slack ||
        sizes::Magnification(*millimetres) > sizes::GreatestMagnification + Slack) {
        return InvalidValue(name, value, expected);
    }
    values.moduleMillimetres = millimetres;
    values.moduleAsked = std::string(name) + " " + SingleLine(value);
    return {};
}

std::string Millimetres(double millimetres) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", millimetres);
    return text;
}

std::string Percent(double share) {
    return std::to_string(std::lround(share * 100)) + "%";
}

std::string SetModule(CommandValues& values, std::string_view name, std::string_view value) {
    constexpr std::array Lengths = {units::Unit::Millimetres, units::Unit::Mils,
                                    units::Unit::Inches};
    const std::optional<units::Amount> width = units::ParseAmount(value, Lengths);
    return SetModuleWidth(
        values, name, value,
        width && width->value > 0 ? std::optional(units::Millimetres(*width)) : std::nullopt,
        "a width from " + Millimetres(sizes::NominalModuleMillimetres * sizes::LeastMagnification) +
            "mm to " + Millimetres(sizes::NominalModuleMillimetres * sizes::GreatestMagnification) +
            "mm, such as 0.33mm or 13mil");
}

std::string SetMagnification(CommandValues& values, std::string_view name, std::string_view value) {
    constexpr std::array Share = {units::Unit::Percent, units::Unit::None};
    const std::optional<units::Amount> share = units::ParseAmount(value, Share);
    return SetModuleWidth(values, name, value,
                          share && share->value > 0
                              ? std::optional(share->value / 100 * sizes::NominalModuleMillimetres)
                              : std::nullopt,
                          "a share from " + Percent(sizes::LeastMagnification) + " to " +
                              Percent(sizes::GreatestMagnification) + ", such as 100%");
}

std::string SetType(CommandValues& values, std::string_view name, std::string_view value) {
    const auto* type = FindByName(SymbolTypeTable, value, true);
    if (type == nullptr) {
        return InvalidValue(name, value, Choices(SymbolTypeTable));
    }
    values.inputs.Symbol = type->type;
    return {};
}

std::string SetHeight(CommandValues& values, std::string_view name, std::string_view value) {
    const auto* height = FindByName(BarHeightTable, value, true);
    if (height == nullptr) {
        return InvalidValue(name, value, "one of " + Choices(BarHeightTable));
    }
    values.inputs.Height = height->height;
    return {};
}

std::string SetSupplement(CommandValues& values, SupplementKind kind, std::string_view value) {
    if (values.supplementGiven) {
        return "give at most one of --sup2 and --sup5";
    }
    values.supplementGiven = true;
    values.inputs.Supplement = kind;
    values.inputs.SupplementText = std::string(value);
    return {};
}

std::string SetOutput(CommandValues& values, EncodeOutput output) {
    if (values.output != EncodeOutput::Data && values.output != output) {
        return "give at most one of --json, --rtf and --html";
    }
    values.output = output;
    return {};
}

std::string SetResolution(CommandValues& values, std::string_view name, std::string_view value) {
    const auto resolution = formats::ResolutionFromText(value);
    if (!resolution) {
        return InvalidValue(name, value, formats::ResolutionChoices());
    }
    values.resolution = *resolution;
    return {};
}

std::string SetFormat(CommandValues& values, std::string_view name, std::string_view value) {
    const auto format = formats::FormatFromCommandWord(value);
    if (!format) {
        return InvalidValue(name, value, formats::FormatChoices());
    }
    values.format = *format;
    return {};
}

// -o: a name with a file part. A forced extension replaces everything from the last dot on, so
// for export that part must hold more than an extension.
std::string SetFile(CommandValues& values, std::string_view value, bool extensionForced) {
    if (extensionForced && value == StandardStream) {
        values.file = std::string(value);
        return {};
    }
    // A stream's name is no file, and one with an extension added would be a new file in /dev.
    if (const std::optional<int> stream = StreamDescriptorOf(value)) {
        if (extensionForced && *stream == 1) {
            values.file = std::string(StandardStream);
            return {};
        }
        return "-o '" + SingleLine(value) + "' names " + DescribeStream(*stream) +
               ", not a file: name a file" + (extensionForced ? ", or - for standard output" : "");
    }
    if (value.empty()) {
        return "option -o needs a file name";
    }
    const std::string_view fileName = formats::FileNamePart(value);
    if (fileName.empty() || fileName == "." || fileName == "..") {
        return "option -o needs a file name, not a folder ('" + std::string(value) + "')";
    }
    if (extensionForced && fileName.rfind('.') == 0) {
        return "option -o needs a file name, not only an extension ('" + std::string(value) + "')";
    }
    values.file = std::string(value);
    return {};
}

std::string SetSeparator(CommandValues& values, std::string_view name, std::string_view value) {
    constexpr std::array<std::pair<std::string_view, char>, 6> Separators = {
        {{",", ','}, {"comma", ','}, {";", ';'}, {"semicolon", ';'}, {"tab", '\t'}, {"\t", '\t'}}};
    const auto* found =
        std::ranges::find(Separators, value, &std::pair<std::string_view, char>::first);
    if (found == Separators.end()) {
        return InvalidValue(name, value, ", or ; or tab");
    }
    values.separator = found->second;
    return {};
}

// A value that names a file or folder cannot be empty.
std::string SetPath(std::string& path, std::string_view name, std::string_view value) {
    if (value.empty()) {
        return "option " + std::string(name) + " needs a value";
    }
    path = std::string(value);
    return {};
}

// grade's and sheet's values are read by the helper program that runs them, which has the
// libraries they are read with; here they are only kept, in the order given.
std::string KeepValue(CommandValues& values, std::string_view name, std::string_view value) {
    if (value.empty()) {
        return "option " + std::string(name) + " needs a value";
    }
    values.given.emplace_back(std::string(name), std::string(value));
    return {};
}

std::string KeepFlag(CommandValues& values, std::string_view name, std::string_view) {
    values.given.emplace_back(std::string(name), std::string());
    return {};
}

struct OptionRow {
    std::string_view names; // as CLI11 declares them: "--type", "-h,--help"
    std::string_view value; // the value's name, with {name}s; empty for a flag
    CommandSet commands;
    std::string_view text; // with {name}s
    std::string (*defaultText)();
    Apply apply; // null for the help
    bool required = false;
};

using V = CommandValues;
using N = std::string_view;

// Each command's options in the order its help lists them.
// clang-format off
const std::array<OptionRow, 46> Options = {{
    {"--type", "{type-words}", Making,
     "symbol type: UPC-A, UPC-E, EAN-13, EAN-8, or an ISBN or ISSN as an EAN-13. UPC-E takes the "
     "7-digit short form or an 11- or 12-digit UPC-A number to compress; an ISBN is an ISBN-10 or "
     "ISBN-13, an ISSN its 8 characters, with or without hyphens", DefaultTypeText, SetType},
    {"--sup2", "TEXT", Making, "add a 2-digit supplemental code", nullptr,
     [](V& v, N, N value) { return SetSupplement(v, SupplementKind::TwoDigit, value); }},
    {"--sup5", "TEXT", Making, "add a 5-digit supplemental code (at most one of the two)", nullptr,
     [](V& v, N, N value) { return SetSupplement(v, SupplementKind::FiveDigit, value); }},
    {"--height", "{height-words}", Making,
     "bar height, from the lowest (A) to the tallest (E)",
     [] { return DefaultHeightText() + ", the standard height"; }, SetHeight},
    {"--no-hr", "", Making, "UPC-A without the human-readable digits under the bars", nullptr,
     [](V& v, N, N) { v.inputs.HumanReadable = false; return std::string(); }},
    {"--point-size", "POINTS", Sizing, "point size, a whole number", DefaultPointSizeText,
     SetPointSize},
    {"--module", "WIDTH", Sizing,
     "instead of --point-size, the width of the picture's narrowest bar, such as 0.33mm or "
     "13mil: the point size that comes nearest is used, and standard error says which. From "
     "{least-module} to {greatest-module} mm, GS1's range", nullptr, SetModule},
    {"--magnification", "PERCENT", Sizing,
     "the same as a share of GS1's 0.33 mm module, from {least-magnification} to "
     "{greatest-magnification}: 100% is --module 0.33mm", nullptr, SetMagnification},
    {"--json", "", Bit(Command::Encode),
     "print one JSON object instead of the bare data string: made, data, font_family, "
     "cleaned_number, cleaned_supplement, point_size, number (the 12 digits of the UPC-A number, "
     "its check digit last), check_digit, module_mm (the exported picture's module) and "
     "magnification (in %); or made, error, exit and what was read. A usage error gives only "
     "error and exit (64)", nullptr,
     [](V& v, N, N) { return SetOutput(v, EncodeOutput::Json); }},
    {"--rtf", "", Bit(Command::Encode),
     "print the RTF document that the program's Copy puts on the clipboard: the data string in "
     "its font family and point size, byte for byte, with no newline after it", nullptr,
     [](V& v, N, N) { return SetOutput(v, EncodeOutput::Rtf); }},
    {"--html", "", Bit(Command::Encode),
     "the same for the clipboard's HTML fragment (at most one of --json, --rtf and --html)",
     nullptr, [](V& v, N, N) { return SetOutput(v, EncodeOutput::Html); }},
    {"--resolution", "DPI", Bit(Command::Export), "{resolutions}: scales the picture",
     DefaultResolutionText, SetResolution},
    {"--format", "FORMAT", Bit(Command::Export), "{formats}", DefaultFormatText, SetFormat},
    {"-o", "FILE", Bit(Command::Export),
     "the file to write; its extension is always set to the format's, so "
     "\"-o label.png --format gif\" writes label.gif. An existing file is replaced. - (or "
     "/dev/stdout) writes the picture to standard output instead, in --format's format", nullptr,
     [](V& v, N, N value) { return SetFile(v, value, true); }, true},
    {"--verify", "", Bit(Command::Export),
     "read the written picture back with two decoders, ZXing-cpp and zbar; exit 1 when they "
     "disagree or do not read the number and supplement asked for. Not with {vector-formats}, "
     "which hold outlines, not pixels", nullptr,
     [](V& v, N, N) { v.verify = true; return std::string(); }},
    {"-o", "FILE", Bit(Command::SamplePage),
     "the PDF file to write, under exactly that name. An existing file is replaced", nullptr,
     [](V& v, N, N value) { return SetFile(v, value, false); }, true},
    {"--json", "", Bit(Command::Verify),
     "print one JSON object instead: the file, and for each symbol its format, digits, add_on "
     "and module_pixels, and when the file states its resolution module_mm and magnification (in "
     "%); with error and exit when it finds none. A file it cannot read, or a "
     "usage error, gives only error and exit", nullptr, [](V& v, N, N) { v.json = true; return std::string(); }},
    {"--csv", "FILE", Bit(Command::Batch), "the CSV file to read; - for standard input", nullptr,
     [](V& v, N name, N value) { return SetPath(v.csv, name, value); }},
    {"--numbers", "FILE", Bit(Command::Batch),
     "instead of --csv, a file of numbers, one a line, each with an optional + and add-on "
     "(71234567890+54495); - for standard input. Each makes a picture as a CSV row with only "
     "number, sup_kind and sup would", nullptr,
     [](V& v, N name, N value) { return SetPath(v.numbers, name, value); }},
    {"--out-dir", "DIR", Bit(Command::Batch), "the folder to write the pictures into", nullptr,
     [](V& v, N name, N value) { return SetPath(v.outDir, name, value); }, true},
    {"--report", "FILE", Bit(Command::Batch), "the report to write",
     [] { return "DIR/" + Text(batch::DefaultReportName); },
     [](V& v, N name, N value) { return SetPath(v.report.emplace(), name, value); }},
    {"--verify", "", Bit(Command::Batch),
     "read every picture back as export --verify does; a row in {vector-formats-or} then fails",
     nullptr, [](V& v, N, N) { v.verify = true; return std::string(); }},
    {"--delimiter", "SEP", Bit(Command::Batch),
     "what separates the CSV fields: , or ; or tab", [] { return Text("the header row's"); },
     SetSeparator},
    {"-q,--quiet", "", Bit(Command::Encode) | Bit(Command::Export) | Bit(Command::Verify) |
     Bit(Command::Batch), "say nothing on standard error but errors: no warnings, notes or "
     "progress", nullptr, [](V& v, N, N) { v.quiet = true; return std::string(); }},
    {"--bar-width-reduction", "AMOUNT", Bit(Command::Export) | Bit(Command::Batch),
     "draw every bar this much narrower, half off each edge, so that the ink a press spreads "
     "brings it back to its width: a number of mm, mil, px (the picture's pixels) or % of a bar "
     "module, such as 0.03mm; under half a module. A picture of pixels takes the nearest whole "
     "number of pixels and says so on standard error", [] { return Text("0"); },
     [](V& v, N name, N value) { return SetPath(v.barWidthReduction, name, value); }},
    {"--json", "", Bit(Command::Grade),
     "print the report as one JSON object instead: the picture, the options, and for each symbol "
     "and add-on its lines with their values and grades", nullptr, KeepFlag},
    {"--plot", "FILE", Bit(Command::Grade),
     "also write the first symbol's scan reflectance profile, its middle line with the "
     "threshold, Rmax, Rmin and the edges, and the line's grades, as an SVG file; - (or "
     "/dev/stdout) writes it to standard output, and the report to standard error", nullptr,
     KeepValue},
    {"--aperture", "MM", Bit(Command::Grade),
     "the aperture's diameter in millimetres (or another length: 6mil), over 0 and at most 2",
     [] { return Text("0.150, GS1's for UPC; half a module when the picture states no "
                      "resolution"); }, KeepValue},
    {"--lines", "N", Bit(Command::Grade), "scan lines across the middle of the bars, 1 to 100",
     [] { return Text("10"); }, KeepValue},
    {"--reflectance-min", "PCT", Bit(Command::Grade),
     "the reflectance in per cent that a black pixel stands for", [] { return Text("0"); },
     KeepValue},
    {"--reflectance-max", "PCT", Bit(Command::Grade),
     "the reflectance in per cent that a white pixel stands for, above --reflectance-min",
     [] { return Text("100"); }, KeepValue},
    {"--min-grade", "GRADE", Bit(Command::Grade),
     "A, B, C or D, or a number from 0 to 4: a lower grade exits 1", [] { return Text("C"); },
     KeepValue},
    {"--stock", "STOCK", Bit(Command::Sheet),
     "the label stock: an Avery number ({stocks}), a template's name such as kv161, or list to "
     "print the stocks", nullptr, KeepValue, true},
    {"--csv", "FILE", Bit(Command::Sheet),
     "the CSV file of the numbers, its first row the header; - for standard input", nullptr,
     KeepValue},
    {"--numbers", "FILE", Bit(Command::Sheet),
     "a list of numbers, one a line; - for standard input", nullptr, KeepValue},
    {"-o", "FILE", Bit(Command::Sheet),
     "the PDF file to write, under exactly that name; needed but with --stock list. An existing "
     "file is replaced", nullptr, [](V& v, N, N value) { return SetFile(v, value, false); }},
    {"--copies", "N", Bit(Command::Sheet), "labels for each row",
     [] { return Text("1; a single number fills the rest of the first sheet"); }, KeepValue},
    {"--start-at", "K", Bit(Command::Sheet),
     "the first sheet's first label, counted from 1 along its rows from the top left, so that a "
     "sheet used in part can be used up", [] { return Text("1"); }, KeepValue},
    {"--text", "COLUMN", Bit(Command::Sheet),
     "set the text of this column of the CSV file on one line under each bar code", nullptr,
     KeepValue},
    {"--font", "NAME", Bit(Command::Sheet), "the font of --text: a font's name or a font file",
     [] { return Text("Liberation Sans"); }, KeepValue},
    {"--outline", "", Bit(Command::Sheet),
     "draw every label's border, to hold a printed sheet against the stock", nullptr, KeepFlag},
    {"--offset", "MM,MM", Bit(Command::Sheet),
     "shift everything printed by x,y millimetres (or another length: 0.05in,0), right and "
     "down, as a printer needs it; at most as far as every label stays whole on the page", [] { return Text("0,0"); }, KeepValue},
    {"--no-shrink", "", Bit(Command::Sheet),
     "refuse the run when a bar code does not fit its label, instead of setting it smaller",
     nullptr, KeepFlag},
    {"--bar-width-reduction", "AMOUNT", Bit(Command::Sheet),
     "draw every bar this much narrower, half off each edge, so that the ink a press spreads "
     "brings it back to its width: a number of mm, mil or % of a bar module, such as 0.03mm; "
     "under half a module at the point size set", [] { return Text("0"); },
     [](V& v, N name, N value) { return SetPath(v.barWidthReduction, name, value); }},
    {"--report", "FILE", Bit(Command::Sheet), "the report to write",
     [] { return Text("beside the PDF, ") + DefaultSheetReport("FILE.pdf"); }, KeepValue},
    {"-h,--help", "", Every, "show this help", nullptr, nullptr},
}};
// clang-format on

struct ProgramOption {
    std::string_view names;
    std::string_view text;
};

constexpr std::array<ProgramOption, 2> ProgramOptions = {{
    {"-h,--help", "show this help; COMMAND --help shows the command's own"},
    {"--version", "show the version"},
}};

// clang-format off
const std::array<std::pair<std::string (*)(), std::string_view>, 4> Statuses = {{
    {[] { return std::to_string(Success); },
     "made (and, for export, batch, sample-page and sheet, written); for verify, a bar code was "
     "found; for grade, the grade is at least --min-grade"},
    {[] { return std::to_string(InputError); },
     "the number or supplement was refused; the picture, page, report or folder could not be "
     "made, read or written; verify found no bar code; a batch row failed, or the batch stopped "
     "early; grade found no symbol or a grade under --min-grade; a sheet row was left blank. The "
     "message goes to standard error"},
        {[] { return std::to_string(Usage); }, "bad usage"},
    {[] { return std::to_string(128 + SIGINT) + ", " + std::to_string(128 + SIGTERM); },
     "batch or sheet was stopped by SIGINT or SIGTERM"},
}};
// clang-format on

// One command's parser: its CLI11 application and the rows behind its options.
struct DeclaredCommand {
    DeclaredCommand(const CommandRow& command, std::string description)
        : row(command)
        , app(std::move(description), std::string(command.name)) {}

    const CommandRow& row;
    CLI::App app;
    std::vector<std::pair<CLI::Option*, const OptionRow*>> options;
    CLI::Option* operand = nullptr;
};

std::vector<std::string> NamesOf(const CLI::Option& option) {
    std::vector<std::string> names;
    for (const std::string& name : option.get_snames()) {
        names.push_back("-" + name);
    }
    for (const std::string& name : option.get_lnames()) {
        names.push_back("--" + name);
    }
    return names;
}

std::string Joined(const std::vector<std::string>& words, std::string_view separator) {
    std::string joined;
    for (const std::string& word : words) {
        joined += joined.empty() ? "" : separator;
        joined += word;
    }
    return joined;
}

CommandHelp Describe(const DeclaredCommand& declared);

// The help's layout: the usage, the description, the options with their defaults, the CSV
// columns and the examples, filled in to 79 columns.
class HelpLayout : public CLI::Formatter {
public:
    std::string make_help(const CLI::App* app, std::string, CLI::AppFormatMode) const override;
    const DeclaredCommand* declared = nullptr;
};

// The parser of one command. Only the help needs the texts; a parse goes without them.
std::unique_ptr<DeclaredCommand> Declare(Command command, bool withTexts) {
    const CommandRow& row = CommandOf(command);
    auto declared =
        std::make_unique<DeclaredCommand>(row, withTexts ? Filled(row.description) : std::string());
    CLI::App& app = declared->app;
    // Given twice, an option's value is taken each time, as the last one would be.
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
    // An operand too many is named in our own words, below.
    app.allow_extras();
    for (const OptionRow& option : Options) {
        if ((option.commands & Bit(command)) == 0) {
            continue;
        }
        const std::string names(option.names);
        CLI::Option* added = option.apply == nullptr ? app.set_help_flag(names)
                             : option.value.empty()  ? app.add_flag(names)
                                                     : app.add_option(names);
        if (withTexts) {
            added->description(Filled(option.text));
            added->option_text(Filled(option.value));
            if (option.defaultText != nullptr) {
                added->default_str(option.defaultText());
            }
        }
        if (option.required) {
            added->required();
        }
        declared->options.emplace_back(added, &option);
    }
    if (!row.operand.empty()) {
        declared->operand = app.add_option(std::string(row.operand));
        declared->operand->required(!row.operandOptional);
    }
    if (withTexts) {
        auto layout = std::make_shared<HelpLayout>();
        layout->declared = declared.get();
        app.formatter(layout);
    }
    return declared;
}

bool IsOptionWord(std::string_view word) {
    return word.size() >= 2 && word[0] == '-';
}

// The words as CLI11 is to read them: each option's value a word of its own, so that a value
// may be empty or start with a dash. Refuses, as CLI11 would not, a flag given a value and a
// word that starts with a dash and a digit before "--"; names the first word refused.
std::variant<std::vector<std::string>, UsageError> StrictWords(const DeclaredCommand& declared,
                                                               std::span<const std::string> args) {
    std::vector<std::string> words;
    words.reserve(args.size());
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!IsOptionWord(arg)) {
            words.push_back(arg);
            continue;
        }
        if (arg == "--") {
            words.insert(words.end(), args.begin() + static_cast<std::ptrdiff_t>(i), args.end());
            break;
        }
        std::string name = arg;
        std::optional<std::string> inlineValue;
        if (const auto equals = arg.find('='); arg.starts_with("--") && equals != arg.npos) {
            name = arg.substr(0, equals);
            inlineValue = arg.substr(equals + 1);
        }
        const CLI::Option* option = declared.app.get_option_no_throw(name);
        const bool flag = option != nullptr && option->get_expected_max() == 0;
        if (option == nullptr || option->get_positional() || (flag && inlineValue)) {
            std::string message = "unknown option '" + arg + "'";
            if (arg[1] >= '0' && arg[1] <= '9' && !declared.row.operand.empty()) {
                message += " (put -- before a " + std::string(declared.row.operand) +
                           " that starts with a dash)";
            }
            return UsageError{message};
        }
        words.push_back(name);
        if (flag) {
            continue;
        }
        if (inlineValue) {
            words.push_back(std::move(*inlineValue));
        } else if (i + 1 < args.size()) {
            words.push_back(args[++i]);
        } else {
            return UsageError{"option " + name + " needs a value"};
        }
    }
    return words;
}

std::string Quoted(std::string_view word) {
    return "'" + std::string(word) + "'";
}

} // namespace

std::span<const CommandRow> CommandTable() {
    return Commands;
}

const CommandRow& CommandOf(Command command) {
    return Commands[static_cast<std::size_t>(command)];
}

const CommandRow* FindCommand(std::string_view name) {
    const auto* row = std::ranges::find(Commands, name, &CommandRow::name);
    return row != Commands.end() ? row : nullptr;
}

std::span<const std::string_view> SheetReportColumns() {
    return SheetReport;
}

std::string InvalidValue(std::string_view option, std::string_view value,
                         std::string_view expected) {
    return "invalid value '" + SingleLine(value) + "' for " + std::string(option) + " (expected " +
           std::string(expected) + ")";
}

std::string DefaultSheetReport(std::string_view pdf) {
    return std::filesystem::path(pdf).replace_extension(".report.csv").string();
}

ParsedCommand ParseCommandArgs(Command command, std::span<const std::string> args) {
    const std::unique_ptr<DeclaredCommand> declared = Declare(command, false);
    CLI::App& app = declared->app;
    auto strict = StrictWords(*declared, args);
    if (auto* usage = std::get_if<UsageError>(&strict)) {
        return std::move(*usage);
    }
    auto& words = std::get<std::vector<std::string>>(strict);
    std::ranges::reverse(words);
    try {
        app.parse(words);
    } catch (const CLI::CallForHelp&) {
        return HelpRequest{};
    } catch (const CLI::RequiredError&) {
        // Said below, in the order a missing argument has always been named.
    } catch (const CLI::ParseError& error) {
        return UsageError{error.what()};
    }

    if (app.remaining_size() > 0) {
        std::string extra = "--";
        for (const std::string& word : app.remaining()) {
            if (word != "--") {
                extra = word;
                break;
            }
        }
        const CommandRow& row = declared->row;
        return UsageError{row.operand.empty()
                              ? std::string(row.name) + " takes no arguments (unexpected " +
                                    Quoted(extra) + ")"
                              : "only one " + std::string(row.operand) +
                                    " may be given (unexpected " + Quoted(extra) + ")"};
    }

    // The values in the order they were given, so that a later one wins as it always has.
    CommandValues values;
    std::vector<std::pair<const CLI::Option*, std::size_t>> taken;
    for (const CLI::Option* option : app.parse_order()) {
        auto used =
            std::ranges::find(taken, option, &std::pair<const CLI::Option*, std::size_t>::first);
        if (used == taken.end()) {
            used = taken.insert(taken.end(), {option, 0});
        }
        const std::string& value = option->results().at(used->second++);
        if (option == declared->operand) {
            values.operand = value;
            continue;
        }
        const auto row = std::ranges::find(declared->options, option,
                                           &std::pair<CLI::Option*, const OptionRow*>::first);
        if (row == declared->options.end() || row->second->apply == nullptr) {
            continue;
        }
        if (std::string error = row->second->apply(values, row->second->names, value);
            !error.empty()) {
            return UsageError{std::move(error)};
        }
    }

    if (declared->operand != nullptr && declared->operand->count() == 0 &&
        !declared->row.operandOptional) {
        return UsageError{"missing " + std::string(declared->row.operand)};
    }
    for (const auto& [option, row] : declared->options) {
        if (row->required && option->count() == 0) {
            return UsageError{"missing " + std::string(row->names) + " " + std::string(row->value)};
        }
    }
    return values;
}

namespace {

CommandHelp Describe(const DeclaredCommand& declared) {
    const CommandRow& row = declared.row;
    CommandHelp help;
    help.row = &row;
    help.summary = Filled(row.summary);
    help.description = declared.app.get_description();

    help.usage = "stripewell-cli " + std::string(row.name);
    const bool optional = std::ranges::any_of(declared.options, [](const auto& option) {
        return !option.first->get_required() && option.second->apply != nullptr;
    });
    if (optional) {
        help.usage += " [options]";
    }
    if (row.command == Command::Batch) {
        help.usage += " --csv FILE|--numbers FILE"; // one of the two, which CLI11 cannot require
    }
    for (const auto& [option, optionRow] : declared.options) {
        OptionHelp shown;
        shown.names = NamesOf(*option);
        shown.value = option->get_option_text();
        shown.text = option->get_description();
        shown.defaultText = option->get_default_str();
        shown.required = option->get_required();
        if (shown.required) {
            help.usage += " " + Joined(shown.names, ",") + " " + shown.value;
        }
        if (optionRow->apply == nullptr && declared.operand != nullptr) {
            help.options.push_back({{"--"},
                                    "",
                                    "end of options: what follows is the " +
                                        declared.operand->get_name() +
                                        ", even if it starts with a dash",
                                    "",
                                    false});
        }
        help.options.push_back(std::move(shown));
    }
    if (declared.operand != nullptr) {
        help.usage += row.operandOptional ? " [[--] " + declared.operand->get_name() + "]"
                                          : " [--] " + declared.operand->get_name();
    }
    if (row.command == Command::Batch) {
        for (const rows::Column used : batch::BatchColumns()) {
            const rows::ColumnRow& column = rows::ColumnOf(used);
            help.columns.push_back({std::string(column.name), Filled(column.text),
                                    column.defaultText != nullptr ? column.defaultText() : ""});
        }
    }
    std::string_view examples = row.examples;
    while (!examples.empty()) {
        const auto end = examples.find('\n');
        help.examples.emplace_back(examples.substr(0, end));
        examples.remove_prefix(end == std::string_view::npos ? examples.size() : end + 1);
    }
    return help;
}

constexpr std::size_t HelpWidth = 79;
constexpr std::size_t TermColumn = 22; // where an option's text starts

// A description as the help shows it: its paragraphs filled in, its literal lines as they are.
std::string DescriptionText(std::string_view description) {
    std::string text;
    std::string run;
    const auto endRun = [&] {
        if (!run.empty()) {
            text += Wrapped(run, HelpWidth, 0, 0) + "\n";
            run.clear();
        }
    };
    while (!description.empty()) {
        const auto end = description.find('\n');
        const std::string_view line = description.substr(0, end);
        description.remove_prefix(end == std::string_view::npos ? description.size() : end + 1);
        if (line.empty()) {
            endRun();
            text += "\n";
        } else if (line.starts_with("  ")) {
            endRun();
            text += std::string(line) + "\n";
        } else {
            run += run.empty() ? "" : " ";
            run += line;
        }
    }
    endRun();
    return text;
}

// "  term  text", the text filled in from TermColumn on.
std::string Entry(const std::string& term, const std::string& text) {
    std::string entry = "  " + term;
    if (entry.size() + 2 > TermColumn) {
        entry += "\n" + std::string(TermColumn, ' ');
    } else {
        entry += std::string(TermColumn - entry.size(), ' ');
    }
    return entry + Wrapped(text, HelpWidth, TermColumn, TermColumn) + "\n";
}

std::string WithDefault(const std::string& text, const std::string& defaultText) {
    return defaultText.empty() ? text : text + " (default: " + defaultText + ")";
}

std::string HelpLayout::make_help(const CLI::App*, std::string, CLI::AppFormatMode) const {
    const CommandHelp help = Describe(*declared);
    std::string text = "Usage: " + help.usage + "\n\n" + DescriptionText(help.description);
    text += "\nOptions:\n";
    bool values = false;
    for (const OptionHelp& option : help.options) {
        std::string term = Joined(option.names, ", ");
        if (!option.value.empty()) {
            term += " " + option.value;
            values = true;
        }
        text += Entry(term, WithDefault(option.text, option.defaultText));
    }
    if (values) {
        text += "\nAn option's value may follow it as --name VALUE or --name=VALUE.\n";
    }
    if (!help.columns.empty()) {
        text += "\nCSV columns:\n";
        for (const ColumnHelp& column : help.columns) {
            text += Entry(column.name, WithDefault(column.text, column.defaultText));
        }
    }
    text += help.examples.size() == 1 ? "\nExample:\n" : "\nExamples:\n";
    for (const std::string& example : help.examples) {
        text += "  " + example + "\n";
    }
    return text;
}

} // namespace

CommandHelp DescribeCommand(Command command) {
    return Describe(*Declare(command, true));
}

std::vector<OptionHelp> DescribeProgramOptions() {
    std::vector<OptionHelp> options;
    for (const ProgramOption& option : ProgramOptions) {
        OptionHelp shown;
        std::string_view names = option.names;
        while (!names.empty()) {
            const auto comma = names.find(',');
            shown.names.emplace_back(names.substr(0, comma));
            names.remove_prefix(comma == std::string_view::npos ? names.size() : comma + 1);
        }
        shown.text = std::string(option.text);
        options.push_back(std::move(shown));
    }
    return options;
}

std::vector<ExitStatusHelp> ExitStatuses() {
    std::vector<ExitStatusHelp> statuses;
    for (const auto& [status, text] : Statuses) {
        statuses.push_back({status(), std::string(text)});
    }
    return statuses;
}

std::string CommandHelpText(Command command) {
    return Declare(command, true)->app.help();
}

std::string ProgramHelpText() {
    std::string text = "Usage: stripewell-cli COMMAND [options] [ARGUMENTS]\n"
                       "       stripewell-cli --help | --version\n\n" +
                       Wrapped("Makes the same UPC bar codes as the desktop program stripewell, "
                               "for terminals and scripts.",
                               HelpWidth, 0, 0) +
                       "\n\nCommands:\n";
    for (const CommandRow& command : Commands) {
        text += Entry(std::string(command.name), Filled(command.summary));
    }
    text += "\nOptions:\n";
    for (const OptionHelp& option : DescribeProgramOptions()) {
        text += Entry(Joined(option.names, ", "), option.text);
    }
    text += "\nExit status:\n";
    for (const ExitStatusHelp& status : ExitStatuses()) {
        text += Entry(status.status, status.text);
    }
    text += "\nRun 'stripewell-cli COMMAND --help' for a command's options and examples.\n";
    return text;
}

std::string Wrapped(std::string_view text, std::size_t width, std::size_t indent,
                    std::size_t firstColumn) {
    std::string wrapped;
    std::size_t column = firstColumn;
    bool lineStart = true;
    while (!text.empty()) {
        const auto start = text.find_first_not_of(' ');
        if (start == std::string_view::npos) {
            break;
        }
        text.remove_prefix(start);
        const std::string_view word = text.substr(0, text.find(' '));
        text.remove_prefix(word.size());
        if (!lineStart && column + 1 + word.size() > width) {
            wrapped += "\n" + std::string(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            wrapped += ' ';
            ++column;
        }
        wrapped += word;
        column += word.size();
        lineStart = false;
    }
    return wrapped;
}

} // namespace stripewell::cli
