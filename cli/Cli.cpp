/*
 * Runs the stripewell-cli command line. RunCli hands the arguments to RunCommandLine, which picks
 * encode, export or sample-page by the first argument and parses the rest with the matching
 * parser. RunCommand then turns the parsed variant into the help text, a usage error, or a call to
 * the command. Each command first makes the bar code with MakeBarCode and maps a refusal to an
 * exit code. Export then passes the result to an export request; sample-page starts a headless
 * toolkit application and the bar code fonts before writing the PDF. RunCli finally checks that
 * standard output accepted what was written.
 */
#include "cli/Cli.h"

#include "cli/Options.h"
#include "cli/SamplePagePdf.h"
#include "output/ExportRequest.h"
#include "platform/BarCodeFonts.h"
#include "platform/SingleLine.h"

#include <QGuiApplication>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>

namespace stripewell::cli {

namespace {

// Printed unchanged for --help, -h and help, and for a help option given to any command.
constexpr std::string_view Help = R"(Usage:
  stripewell-cli encode [options] [--] NUMBER
  stripewell-cli export [options] [--resolution DPI] [--format FORMAT] -o FILE [--] NUMBER
  stripewell-cli sample-page [options] -o FILE [--] NUMBER
  stripewell-cli --help

encode turns a UPC number into the data string for the Stripewell UPC bar code
fonts and prints it on one line (its leading space included). Every character
of NUMBER and of the supplement that is not a digit is dropped first, so
"7 12345-67890" is read as 71234567890.

export makes the same data string and saves it, set in its bar code font, as a
black and white picture, then prints the name of the file it wrote.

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

Option of encode:
  --json              print one JSON object instead of the bare data string

Options of export:
  --resolution DPI    300, 600, 900 or 1200 (default): scales the picture; at
                      1200 and point size 48 a bar module is 20 pixels wide
  --format FORMAT     bmp, gif, jpg or png (default png)
  -o FILE             the file to write; its extension is always set to the
                      format's (.bmp, .gif, .jpg, .png), so "-o label.png
                      --format gif" writes label.gif. An existing file is
                      replaced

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
  stripewell-cli encode --type E --sup2 05 4252614
  stripewell-cli export --sup5 54495 -o label 71234567890
  stripewell-cli export --type E --resolution 300 --format gif -o small.gif 4252614
  stripewell-cli sample-page --sup2 05 -o sample.pdf 71234567890
)";

// Only a point size that is not a number gives exit 2; every other refusal of the number or
// supplement gives 1.
int MakeFailureCode(const MakeResult& result) {
    return result.Failure == MakeFailure::PointSizeNotNumber ? PointSizeError : InputError;
}

int Encode(const EncodeOptions& options, std::ostream& out, std::ostream& err) {
    const MakeResult result = MakeBarCode(options.inputs);
    // The exit code is decided before any output, so JSON mode also returns the failure code even
    // though it reports on out.
    const int code = result.Made ? Success : MakeFailureCode(result);
    // In JSON mode a failure is reported inside the object on out, and nothing goes to err.
    if (options.json) {
        // ordered_json keeps insertion order, so keys appear as made, data, font_family or error,
        // cleaned_number, cleaned_supplement, point_size.
        nlohmann::ordered_json json;
        json["made"] = result.Made;
        if (result.Made) {
            json["data"] = result.Data;
            json["font_family"] = result.FontFamily;
        } else {
            json["error"] = result.ErrorMessage;
        }
        // Present whether or not the code was made; the supplement key appears only when the
        // result holds one.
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
        // The bare data string, its leading space included, on one line.
        out << result.Data << '\n';
    } else {
        err << SingleLine(result.ErrorMessage) << '\n';
    }
    return code;
}

int Export(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    const MakeResult result = MakeBarCode(options.inputs);
    if (!result.Made) {
        err << SingleLine(result.ErrorMessage) << '\n';
        return MakeFailureCode(result);
    }
    // The printed name below is the request's and not the -o argument, so it is the file the
    // export targets, e.g. -o label.png with --format gif names label.gif.
    const output::ExportRequest request =
        output::MakeExportRequest(result, options.resolution, options.format, options.file);
    if (const output::OutputError error = output::RunExport(request)) {
        err << SingleLine(error.message()) << '\n';
        // Any failure to write the picture is exit 1, like a refused number.
        return InputError;
    }
    out << request.file << '\n';
    return Success;
}

// Painting text needs the toolkit's application object, made here unless the caller has one,
// and our own fonts. The command line shows no window, so it asks for no display.
std::unique_ptr<QGuiApplication> StartPainting() {
    std::unique_ptr<QGuiApplication> application;
    // An application the caller already owns is reused, and the returned pointer is then empty, so
    // nothing of the caller's is destroyed.
    if (QCoreApplication::instance() == nullptr) {
        // Standard error carries our own messages, which scripts read; the toolkit's notes on
        // its environment (no runtime folder, for one) are not for them.
        qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtCriticalMsg || type == QtFatalMsg) {
                    std::cerr << message.toLocal8Bit().constData() << '\n';
                }
            });
        // A platform the user has chosen is left alone; otherwise the offscreen one needs no
        // display.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        // Static because the application keeps referring to argc and argv for its whole lifetime.
        static int argc = 1;
        static char name[] = "stripewell-cli";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    // The fonts are loaded whether the application was made here or already existed.
    platform::LoadBarCodeFonts();
    return application;
}

int SamplePage(const SamplePageOptions& options, std::ostream& out, std::ostream& err) {
    const MakeResult result = MakeBarCode(options.inputs);
    if (!result.Made) {
        err << SingleLine(result.ErrorMessage) << '\n';
        return MakeFailureCode(result);
    }
    // Held until the function returns, so the application outlives the painting done by
    // WriteSamplePagePdf.
    const std::unique_ptr<QGuiApplication> painting = StartPainting();
    const QString data = QString::fromStdString(result.Data);
    output::SamplePageInputs page;
    page.numberText = QString::fromStdString(result.CleanedNumber);
    // Without a supplement the page gets empty supplement text.
    page.supplementText = QString::fromStdString(result.CleanedSupplement.value_or(""));
    page.type = options.inputs.Symbol;
    page.supplement = options.inputs.Supplement;
    page.dataString = data;
    // The sample text is the data string itself, set in the bar code font.
    page.sampleText = data;
    page.fontFamily = QString::fromStdString(result.FontFamily);
    if (const output::OutputError error = WriteSamplePagePdf(page, options.file)) {
        err << SingleLine(error.message()) << '\n';
        return InputError;
    }
    // The PDF is written under exactly the given name, so that name is what is printed.
    out << options.file << '\n';
    return Success;
}

// Every usage failure exits with 64 and points to the help.
int UsageFailure(std::string_view message, std::ostream& err) {
    err << "stripewell-cli: " << message << "\nTry 'stripewell-cli --help' for more information.\n";
    return Usage;
}

// A command's parsed arguments: its help, a usage error, or the command run with its options.
template <typename Options, typename Parsed, typename Command>
int RunCommand(const Parsed& parsed, Command command, std::ostream& out, std::ostream& err) {
    // Help is checked first, then a usage error; only the remaining alternative is a command's
    // options.
    if (std::holds_alternative<HelpRequest>(parsed)) {
        out << Help;
        return Success;
    }
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        return UsageFailure(usage->message, err);
    }
    // std::get throws bad_variant_access if the variant holds neither help, a usage error nor
    // these Options.
    return command(std::get<Options>(parsed), out, err);
}

} // namespace

namespace {

int RunCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    // No arguments at all is a usage error, not the help.
    if (args.empty()) {
        return UsageFailure("missing command", err);
    }
    const std::string_view command = args.front();
    if (command == "--help" || command == "-h" || command == "help") {
        out << Help;
        return Success;
    }
    if (command == "export") {
        // subspan(1) drops the command word, so each parser sees only that command's options and
        // NUMBER.
        return RunCommand<ExportOptions>(ParseExportArgs(args.subspan(1)), Export, out, err);
    }
    if (command == "sample-page") {
        return RunCommand<SamplePageOptions>(ParseSamplePageArgs(args.subspan(1)), SamplePage, out,
                                             err);
    }
    if (command == "encode") {
        return RunCommand<EncodeOptions>(ParseEncodeArgs(args.subspan(1)), Encode, out, err);
    }
    return UsageFailure("unknown command '" + std::string(command) + "'", err);
}

} // namespace

int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const int code = RunCommandLine(args, out, err);
    // What a script reads is the output: when it could not be written, the command failed.
    if (!out.flush()) {
        err << "stripewell-cli: cannot write to standard output\n";
        return code == Success ? InputError : code;
    }
    return code;
}

} // namespace stripewell::cli
