#include "cli/Cli.h"

#include "cli/Options.h"
#include "cli/RefusalWords.h"
#include "cli/VerifyReport.h"
#include "clipboard/ClipboardForms.h"
#include "config/BuildConfig.h"
#include "grade/GradeReport.h"
#include "sizes/ModuleWidth.h"
#include "sizes/SizeChoice.h"
#include "text/SingleLine.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <iostream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string_view>
#include <unistd.h>

namespace stripewell::cli {

namespace {

int Encode(EncodeOptions options, std::ostream& out, std::ostream& err) {
    if (const std::string unread = ReadNumberWhenAsked(options.inputs, STDIN_FILENO);
        !unread.empty()) {
        if (options.output == EncodeOutput::Json) {
            SayJsonFailure(out, unread, InputError);
        }
        err << "stripewell-cli: " << unread << '\n';
        return InputError;
    }
    const MakeResult result = MakeBarCode(options.inputs);
    const int code = result.Made ? Success : MakeFailureCode(result);
    SaySize(options.size, options.inputs, result, options.quiet, err);
    if (result.Made && options.output == EncodeOutput::Rtf) {
        out << clipboard::ClipboardRtf(result.Data, result.FontFamily, result.PointSizeValue);
    } else if (result.Made && options.output == EncodeOutput::Html) {
        out << clipboard::ClipboardHtml(result.Data, result.FontFamily, result.PointSizeValue);
    } else if (options.output == EncodeOutput::Json) {
        nlohmann::ordered_json json;
        json["made"] = result.Made;
        if (result.Made) {
            json["data"] = result.Data;
            json["font_family"] = result.FontFamily;
        } else {
            json["error"] = RefusalWords(result.Refused);
            json["exit"] = code;
        }
        json["cleaned_number"] = result.CleanedNumber;
        if (result.CleanedSupplement) {
            json["cleaned_supplement"] = *result.CleanedSupplement;
        }
        if (result.Made) {
            const std::string number = result.Digits;
            const double module =
                sizes::ModuleMillimetres(result.PointSizeValue, options.inputs.Height);
            json["point_size"] = result.PointSizeValue;
            json["number"] = number;
            json["check_digit"] = number.substr(number.size() - 1);
            json["module_mm"] = std::round(module * 1000) / 1000;
            json["magnification"] = std::lround(sizes::Magnification(module) * 100);
        }
        // Typed text may be any bytes; never let a bad UTF-8 sequence stop the output.
        out << json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    }
    if (result.Made && options.output == EncodeOutput::Data) {
        out << result.Data << '\n';
    } else if (!result.Made) {
        err << "stripewell-cli: " << RefusalWords(result.Refused) << '\n';
    }
    return code;
}

} // namespace

void SaySize(const SizeNote& size, const MakeInputs& inputs, const MakeResult& made, bool quiet,
             std::ostream& err) {
    if (quiet || !made.Made) {
        return;
    }
    if (!size.text.empty()) {
        err << "stripewell-cli: " << size.text << '\n';
    }
    if (const std::string warning = sizes::NarrowModuleWarning(made.PointSizeValue, inputs.Height);
        !warning.empty()) {
        err << "stripewell-cli: " << warning << '\n';
    }
}

std::string Said(std::string_view message) {
    std::string said = SingleLine(message);
    const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
    if (!said.empty() && upper(said[0]) && (said.size() == 1 || lower(said[1]) || said[1] == ' ')) {
        said[0] = static_cast<char>(said[0] - 'A' + 'a');
    }
    return said;
}

void SayJsonFailure(std::ostream& out, std::string_view message, int exit) {
    nlohmann::ordered_json json;
    json["error"] = Said(message);
    json["exit"] = exit;
    out << json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
}

bool AsksForJson(Command command, std::span<const std::string> args) {
    const std::vector<OptionHelp> options = DescribeCommand(command).options;
    const bool hasJson = std::ranges::any_of(options, [](const OptionHelp& option) {
        return std::ranges::find(option.names, "--json") != option.names.end();
    });
    const auto end = std::ranges::find(args, "--");
    return hasJson && std::find(args.begin(), end, "--json") != end;
}

void SayJsonUsageFailure(std::ostream& out, Command command, const std::string& message) {
    switch (command) {
    case Command::Grade: {
        grade::GradeReport failed;
        failed.error = formats::OutputError(message);
        out << grade::GradeReportJson(failed, Usage) << '\n';
        return;
    }
    case Command::Verify:
        out << VerifyReportJson({}, {}, 0, Usage, message) << '\n';
        return;
    default:
        SayJsonFailure(out, message, Usage);
    }
}

std::string ReadNumberWhenAsked(MakeInputs& inputs, int descriptor) {
    if (inputs.NumberText != StandardStream) {
        return {};
    }
    constexpr std::string_view Example = "give it a line, as in 'echo 71234567890 | "
                                         "stripewell-cli encode -'";
    // Read a piece at a time up to the first line end, and never more than the longest line.
    std::string line;
    bool ended = false;
    while (!ended && line.size() <= MaxNumberLineBytes) {
        char piece[256];
        const ssize_t got = read(descriptor, piece, sizeof piece);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            const int why = errno;
            return "standard input " +
                   (why == EISDIR ? std::string("is a folder, not a line with a number")
                                  : "cannot be read (" + std::string(std::strerror(why)) + ")") +
                   ": " + std::string(Example);
        }
        if (got == 0) {
            break;
        }
        const std::string_view read(piece, static_cast<std::size_t>(got));
        const auto end = read.find('\n');
        line += read.substr(0, end);
        ended = end != std::string_view::npos;
    }
    if (line.size() > MaxNumberLineBytes) {
        return "the line on standard input is longer than " + std::to_string(MaxNumberLineBytes) +
               " bytes, more than any number could be";
    }
    if (line.empty() && !ended) {
        return "no number on standard input: " + std::string(Example);
    }
    if (line.ends_with('\r')) {
        line.pop_back();
    }
    inputs.NumberText = std::move(line);
    return {};
}

int MakeFailureCode(const MakeResult& result) {
    // The options are checked before Make, so a point size that is no number never gets here.
    return result.Failure == MakeFailure::PointSizeNotNumber ? Usage : InputError;
}

int UsageFailure(std::string_view message, std::ostream& err, std::string_view command) {
    err << "stripewell-cli: " << Said(message) << "\nTry 'stripewell-cli "
        << (command.empty() ? "" : std::string(command) + " ") << "--help' for more information.\n";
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

// A command that draws pictures reads them back with the decoders when --verify asks it to.
CommandRunner RunnerOf(const CommandRow& command, std::span<const std::string> args,
                       const CommandRunners& runners) {
    switch (command.runner) {
    case Runner::Desktop:
        return runners.desktop;
    case Runner::Sheet:
        return runners.sheet;
    case Runner::Scan:
        return runners.scan;
    case Runner::Pictures: {
        const ParsedCommand parsed = ParseCommandArgs(command.command, args);
        const auto* values = std::get_if<CommandValues>(&parsed);
        return values != nullptr && values->verify ? runners.scan : runners.pictures;
    }
    case Runner::Launcher:
        break;
    }
    return nullptr;
}

int RunCommandLine(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                   const CommandRunners& runners) {
    if (args.empty()) {
        return UsageFailure("missing command", err);
    }
    const std::string_view word = args.front();
    if (word == "--help" || word == "-h" || word == "help") {
        if (args.size() > 1) {
            if (const CommandRow* command = FindCommand(args[1])) {
                out << CommandHelpText(command->command);
                return Success;
            }
            return UsageFailure("unknown command '" + args[1] + "'", err);
        }
        out << ProgramHelpText();
        return Success;
    }
    if (word == "--version") {
        out << "stripewell-cli " STRIPEWELL_VERSION "\n";
        return Success;
    }
    const CommandRow* command = FindCommand(word);
    if (command == nullptr) {
        return UsageFailure("unknown command '" + std::string(word) + "'", err);
    }
    // The help and the usage errors come from here, without starting a helper program.
    const CheckedArgs checked = CheckCommandArgs(command->command, args.subspan(1));
    if (std::holds_alternative<HelpRequest>(checked)) {
        out << CommandHelpText(command->command);
        return Success;
    }
    if (const auto* usage = std::get_if<UsageError>(&checked)) {
        if (AsksForJson(command->command, args)) {
            SayJsonUsageFailure(out, command->command, usage->message);
        }
        return UsageFailure(usage->message, err, command->name);
    }
    if (command->command == Command::Encode) {
        return RunCommand<EncodeOptions>(Command::Encode, ParseEncodeArgs(args.subspan(1)), Encode,
                                         out, err);
    }
    return RunWith(RunnerOf(*command, args.subspan(1), runners), args, out, err);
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
