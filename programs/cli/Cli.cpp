#include "cli/Cli.h"

#include "cli/Options.h"
#include "config/BuildConfig.h"
#include "output/ClipboardForms.h"
#include "text/SingleLine.h"

#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

namespace stripewell::cli {

namespace {

constexpr std::string_view Help = R"(Usage:
  stripewell-cli encode [options] [--] NUMBER
  stripewell-cli export [options] [--resolution DPI] [--format FORMAT] [--verify]
                        -o FILE [--] NUMBER
  stripewell-cli verify [--json] FILE
  stripewell-cli batch --csv FILE --out-dir DIR [--report FILE] [--verify]
  stripewell-cli setup-user
  stripewell-cli sample-page [options] -o FILE [--] NUMBER
  stripewell-cli --help
  stripewell-cli --version

encode turns a UPC number into the data string for the Stripewell UPC bar code
fonts and prints it on one line (its leading space included). Every character
of NUMBER and of the supplement that is not a digit is dropped first, so
"7 12345-67890" is read as 71234567890.

export makes the same data string and saves it, set in its bar code font, as a
black and white picture, then prints the name of the file it wrote. It warns,
as verify does, when a bar module of the picture is under 2 pixels wide. The
svg and pdf formats hold the glyphs' outlines instead of pixels: they print
sharp at any size, need no fonts where they are opened, and have the picture's
printed size.

verify reads a PNG, BMP, GIF or JPEG picture as a scanner would and prints each
UPC or EAN symbol it finds, one a line: its kind, its digits and its add-on.
It warns when a bar module is under 2 pixels wide (such pictures print
unreliably) and exits 1 when it finds no bar code. --json prints one JSON
object instead.

batch reads a CSV file (- for standard input) whose header row names its
columns, in any order: type, number, sup_kind (none, 2 or 5), sup, height,
hr (1 or 0), point_size, resolution, format and name. Only number is needed;
the others default as for export, and name to the row's number. It writes one
picture per row into DIR (made when missing; a name never leaves DIR, and a
name used twice gets -2, -3, ...) and a report, by default DIR/report.csv, with
the columns row, data, family, file and error. A bad row's message goes to the
report and the run goes on; the exit status is 1 when any row failed. With
--verify every picture is read back as with export --verify, and a row in svg
or pdf fails; pictures with bar modules under 2 pixels are warned of as by
export. A record of more than 512 fields or 1000000 bytes fails as a row. A
report that would replace the CSV file, and a report or DIR that cannot be
written, are refused before the first row. A run that stops before its last
row (Ctrl-C or SIGTERM, a full disk, a quoted field never closed) still writes
the report of the rows before the one it stopped at, ends it with the line
  incomplete,,,,"stopped at row N: why"
and exits non-zero (130 after SIGINT, 143 after SIGTERM, 1 otherwise).

setup-user makes the folder Tallon in your documents folder with the tips
file (which also keeps the program's settings) and the label templates, as the
program's first start does. A file that is already there is never replaced. It
prints each file it wrote. Without a home folder (HOME not set, empty, or not a
folder) it makes nothing and exits 1.

sample-page prints the sample page of the window's "Sample" button (the
bar code described, then set at 36, 40, 44, 48 and 52 points) into a PDF file
of one US Letter page, then prints the name of the file it wrote.

Options of all commands:
  --type A|E          symbol type: UPC-A (default) or UPC-E. UPC-E takes the
                      7-digit short form or an 11/12-digit UPC-A number to compress
  --sup2 TEXT         add a 2-digit supplemental code
  --sup5 TEXT         add a 5-digit supplemental code (at most one of the two)
  --height A|B|C|D|E  bar height, from the lowest (A) to the tallest (E);
                      D, the standard height, is the default
  --no-hr             UPC-A without the human-readable digits under the bars
  --point-size TEXT   point size, a decimal integer (default 48)
  --                  end of options: what follows is the NUMBER, even if it
                      starts with a dash
  -h, --help          show this help
  --version           show the version

Options of encode (at most one):
  --json              print one JSON object instead of the bare data string
  --rtf               print the RTF document that the program's Copy puts on the
                      clipboard: the data string in its font family and point
                      size, byte for byte, with no newline after it
  --html              the same for the clipboard's HTML fragment

Options of export:
  --resolution DPI    300, 600, 900 or 1200 (default): scales the picture; at
                      1200 and point size 48 a bar module is 20 pixels wide
  --format FORMAT     bmp, gif, jpg, png (default), svg or pdf
  -o FILE             the file to write; its extension is always set to the
                      format's (.bmp, .gif, .jpg, .png, .svg, .pdf), so
                      "-o label.png --format gif" writes label.gif. An
                      existing file is replaced
  --verify            read the written picture back; exit 1 when it does not
                      scan as the number and supplement asked for. Not with
                      svg or pdf, which hold outlines, not pixels

Option of sample-page:
  -o FILE             the PDF file to write, under exactly that name. An
                      existing file is replaced

Exit status: 0 made (and, for export and sample-page, written); 1 the number
or supplement was refused, or the picture or page could not be made or
written (the message goes to standard error); 2 the point size is not an
integer; 64 bad usage.

Examples:
  stripewell-cli encode 71234567890
  stripewell-cli encode --sup5 54495 --json 71234567890
  stripewell-cli encode --rtf --point-size 56 71234567890 > barcode.rtf
  stripewell-cli encode --type E --sup2 05 4252614
  stripewell-cli export --sup5 54495 -o label 71234567890
  stripewell-cli export --type E --resolution 300 --format gif -o small.gif 4252614
  stripewell-cli export --sup5 54495 --format pdf -o label 71234567890
  stripewell-cli sample-page --sup2 05 -o sample.pdf 71234567890
)";

int Encode(const EncodeOptions& options, std::ostream& out, std::ostream& err) {
    const MakeResult result = MakeBarCode(options.inputs);
    const int code = result.Made ? Success : MakeFailureCode(result);
    if (result.Made && options.output == EncodeOutput::Rtf) {
        out << output::ClipboardRtf(result.Data, result.FontFamily, result.PointSizeValue);
    } else if (result.Made && options.output == EncodeOutput::Html) {
        out << output::ClipboardHtml(result.Data, result.FontFamily, result.PointSizeValue);
    } else if (options.output == EncodeOutput::Json) {
        nlohmann::ordered_json json;
        json["made"] = result.Made;
        if (result.Made) {
            json["data"] = result.Data;
            json["font_family"] = result.FontFamily;
        } else {
            json["error"] = result.ErrorMessage;
        }
        json["cleaned_number"] = result.CleanedNumber;
        if (result.CleanedSupplement) {
            json["cleaned_supplement"] = *result.CleanedSupplement;
        }
        if (result.Made) {
            json["point_size"] = result.PointSizeValue;
        }
        // Typed text may be any bytes; never let a bad UTF-8 sequence stop the output.
        out << json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    } else if (result.Made) {
        out << result.Data << '\n';
    } else {
        err << SingleLine(result.ErrorMessage) << '\n';
    }
    return code;
}

} // namespace

std::string_view HelpText() {
    return Help;
}

int MakeFailureCode(const MakeResult& result) {
    return result.Failure == MakeFailure::PointSizeNotNumber ? PointSizeError : InputError;
}

int UsageFailure(std::string_view message, std::ostream& err) {
    err << "stripewell-cli: " << message << "\nTry 'stripewell-cli --help' for more information.\n";
    return Usage;
}

namespace {

// Hands the command to its runner; without one, this program cannot run it.
int RunWith(const CommandRunner runner, std::span<const std::string> args, std::ostream& out,
            std::ostream& err) {
    if (runner == nullptr) {
        err << "stripewell-cli: " << args.front() << " is not available here\n";
        return InputError;
    }
    return runner(args, out, err);
}

int RunCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const CommandRunners& runners) {
    if (args.empty()) {
        return UsageFailure("missing command", err);
    }
    const std::string_view command = args.front();
    if (command == "--help" || command == "-h" || command == "help") {
        out << Help;
        return Success;
    }
    if (command == "--version") {
        out << "stripewell-cli " STRIPEWELL_VERSION "\n";
        return Success;
    }
    if (command == "setup-user" || command == "sample-page") {
        return RunWith(runners.desktop, args, out, err);
    }
    if (command == "export" || command == "batch" || command == "verify") {
        return RunWith(runners.pictures, args, out, err);
    }
    if (command == "encode") {
        return RunCommand<EncodeOptions>(ParseEncodeArgs(args.subspan(1)), Encode, out, err);
    }
    return UsageFailure("unknown command '" + std::string(command) + "'", err);
}

} // namespace

int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           const CommandRunners& runners) {
    const int code = RunCommandLine(args, out, err, runners);
    // What a script reads is the output: when it could not be written, the command failed.
    if (!out.flush()) {
        err << "stripewell-cli: cannot write to standard output\n";
        return code == Success ? InputError : code;
    }
    return code;
}

} // namespace stripewell::cli
