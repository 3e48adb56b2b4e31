// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CommandLine.h"
#include "encoding/MakeBarCode.h"
#include "formats/PictureFormat.h"
#include "formats/Resolution.h"
#include "sizes/BarWidthReduction.h"
#include "text/Lists.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace stripewell::cli {

// What encode prints: the data string alone, a JSON object, or the clipboard's RTF or HTML.
enum class EncodeOutput { Data, Json, Rtf, Html };

// The point size --module or --magnification chose, as standard error tells it; empty when
// neither was given.
struct SizeNote {
    std::string text;
};

struct EncodeOptions {
    MakeInputs inputs;
    EncodeOutput output = EncodeOutput::Data;
    bool quiet = false; // no notes or warnings on standard error
    SizeNote size;
};

// The NUMBER, --csv or --numbers that stands for standard input, and export's -o or grade's --plot
// for standard output; any other file or folder named so is a usage error.
inline constexpr std::string_view StandardStream = "-";

// The descriptor that a name of one of this program's own streams stands for: 1 for /dev/stdout,
// /dev/fd/1 or /proc/self/fd/1, 0 and 2 for standard input's and error's, N for /dev/fd/N; none
// for any other name. Such a name is no file to write beside: -o takes standard output's as -.
std::optional<int> StreamDescriptorOf(std::string_view path);

// "standard output", or "descriptor 5 of this program".
std::string DescribeStream(int descriptor);

struct ExportOptions {
    MakeInputs inputs;
    formats::ExportResolution resolution = formats::DefaultExportResolution;
    formats::PictureFormat format = formats::DefaultPictureFormat;
    std::string file;    // StandardStream for standard output
    bool verify = false; // read the written picture back and fail when it does not scan right
    bool quiet = false;
    SizeNote size;
    std::optional<sizes::BarWidthReduction> barWidthReduction;
};

struct SamplePageOptions {
    MakeInputs inputs;
    std::string file; // the PDF to write
};

struct VerifyOptions {
    std::string file;
    bool json = false;
    bool quiet = false;
};

struct BatchArguments {
    std::string csv;    // "-" for standard input
    std::string outDir; // made when missing
    std::string report; // DIR/report.csv unless given
    bool verify = false;
    char separator = 0;   // 0: the header row's
    bool numbers = false; // csv is a list of numbers, one a line, each with an optional +add-on
    bool quiet = false;
    std::optional<sizes::BarWidthReduction> barWidthReduction; // for every row
};

// grade's --min-grade when none is given.
inline constexpr std::string_view DefaultMinimumGrade = "C";

struct SetupUserOptions {};

struct HelpRequest {};

struct UsageError {
    std::string message;
};

// What any command's options set; each command takes its part.
struct CommandValues {
    MakeInputs inputs;
    EncodeOutput output = EncodeOutput::Data;
    formats::ExportResolution resolution = formats::DefaultExportResolution;
    formats::PictureFormat format = formats::DefaultPictureFormat;
    bool formatGiven = false;
    std::string file;          // -o
    std::string operand;       // NUMBER or FILE
    bool operandGiven = false; // an empty NUMBER is a number given, and refused as one
    bool supplementGiven = false;
    bool verify = false;
    bool json = false; // verify's
    std::string csv;
    std::string outDir;
    std::optional<std::string> report;
    char separator = 0;
    std::string numbers; // batch --numbers
    bool quiet = false;
    std::optional<double> moduleMillimetres; // --module or --magnification
    std::string moduleAsked;                 // the option and value that asked for it
    std::optional<sizes::BarWidthReduction> barWidthReduction;
    std::string barWidthReductionGiven; // as given, for the messages about it
    // grade's and sheet's own options, name and value (empty for a flag), in the order given.
    std::vector<std::pair<std::string, std::string>> given;
};

// grade's and sheet's values, read by the helper program that runs them, which has the
// libraries their values are read with.
struct GradeValues {
    CommandValues given;
};
struct SheetValues {
    CommandValues given;
};

using CommandOptions = std::variant<EncodeOptions, ExportOptions, VerifyOptions, BatchArguments,
                                    SetupUserOptions, SamplePageOptions, GradeValues, SheetValues>;

// A command line read once: the command, the program that runs it (export and batch with
// --verify need the scan helper's decoders) and its options, their values read.
struct Request {
    Command command;
    Runner runner;
    CommandOptions options;
};

using ParsedCommand = std::variant<CommandValues, HelpRequest, UsageError>;
using ParsedRequest = std::variant<Request, HelpRequest, UsageError>;
using ParsedEncode = std::variant<EncodeOptions, HelpRequest, UsageError>;
using ParsedExport = std::variant<ExportOptions, HelpRequest, UsageError>;
using ParsedSamplePage = std::variant<SamplePageOptions, HelpRequest, UsageError>;
using ParsedVerify = std::variant<VerifyOptions, HelpRequest, UsageError>;
using ParsedBatch = std::variant<BatchArguments, HelpRequest, UsageError>;
using ParsedSetupUser = std::variant<SetupUserOptions, HelpRequest, UsageError>;

// The arguments after the command word, read as the command's declaration says: an option's
// value follows it as a word of its own or after "=", "--" ends the options (so that a NUMBER may
// start with "-"), and the first word that does not fit is the usage error.
ParsedCommand ParseCommandArgs(Command command, std::span<const std::string> args);

// How many command lines this program has read: a command line is read once, here or in the one
// helper program it is handed to.
std::size_t CommandLinesRead();

// The arguments after the command word as the command's request, or its help or usage error.
ParsedRequest ParseRequest(Command command, std::span<const std::string> args);

// The command's own options from its parsed request, or its help or usage error.
template <typename Options>
std::variant<Options, HelpRequest, UsageError> OptionsOf(ParsedRequest parsed) {
    if (auto* request = std::get_if<Request>(&parsed)) {
        return std::get<Options>(std::move(request->options));
    }
    if (auto* usage = std::get_if<UsageError>(&parsed)) {
        return std::move(*usage);
    }
    return HelpRequest{};
}

// --module or --magnification: the point size nearest to the module asked for, at the bar
// height chosen, whichever order the options came in, set in values' inputs and told in note;
// the usage error when --point-size was given too.
std::optional<UsageError> ChooseSize(CommandValues& values, SizeNote& note);

// ParseRequest's options of one command.
ParsedEncode ParseEncodeArgs(std::span<const std::string> args);
ParsedExport ParseExportArgs(std::span<const std::string> args);
ParsedSamplePage ParseSamplePageArgs(std::span<const std::string> args);
ParsedVerify ParseVerifyArgs(std::span<const std::string> args);
ParsedBatch ParseBatchArgs(std::span<const std::string> args);
ParsedSetupUser ParseSetupUserArgs(std::span<const std::string> args);

} // namespace stripewell::cli
