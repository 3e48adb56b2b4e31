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

int MakeFailureCode(const MakeResult& result) {
    return result.Failure == MakeFailure::PointSizeNotNumber ? PointSizeError : InputError;
}

int UsageFailure(std::string_view message, std::ostream& err, std::string_view command) {
    err << "stripewell-cli: " << message << "\nTry 'stripewell-cli "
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
    if (command->command == Command::Encode) {
        return RunCommand<EncodeOptions>(Command::Encode, ParseEncodeArgs(args.subspan(1)), Encode,
                                         out, err);
    }
    const CheckedArgs checked = CheckCommandArgs(command->command, args.subspan(1));
    if (std::holds_alternative<HelpRequest>(checked)) {
        out << CommandHelpText(command->command);
        return Success;
    }
    if (const auto* usage = std::get_if<UsageError>(&checked)) {
        return UsageFailure(usage->message, err, command->name);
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
