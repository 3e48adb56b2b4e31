// SPDX-License-Identifier: MIT
#include "cli/Cli.h"

#include "cli/Options.h"
#include "cli/RefusalWords.h"
#include "cli/VerifyReport.h"
#include "clipboard/ClipboardForms.h"
#include "config/BuildConfig.h"
#include "grade/GradeReport.h"
#include "rows/FirstLine.h"
#include "rows/RowReader.h"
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
        out << EncodeJson(nullptr, DefaultBarHeight, Usage, message) << '\n';
    }
}

std::string ReadNumberWhenAsked(MakeInputs& inputs, int descriptor) {
    if (inputs.NumberText != StandardStream) {
        return {};
    }
    constexpr std::string_view Example = "give it a line, as in 'echo 71234567890 | "
                                         "stripewell-cli encode -'";
    const rows::FirstLine read = rows::ReadFirstLine(descriptor, MaxNumberLineBytes);
    switch (read.outcome) {
    case rows::FirstLine::Outcome::Read:
        break;
    case rows::FirstLine::Outcome::None:
        return "no number on standard input: " + std::string(Example);
    case rows::FirstLine::Outcome::TooLong:
        return "the line on standard input is longer than " + std::to_string(MaxNumberLineBytes) +
               " bytes, more than any number could be";
    case rows::FirstLine::Outcome::Unreadable:
        return "standard input " +
               (read.error == EISDIR
                    ? std::string("is a folder, not a line with a number")
                    : "cannot be read (" + std::string(std::strerror(read.error)) + ")") +
               ": " + std::string(Example);
    }
    if (read.line.find('+') != std::string::npos && !inputs.SupplementText.empty()) {
        return "give the add-on after the number's + or with --sup2 or --sup5, not both";
    }
    return rows::TakeNumber(read.line, inputs);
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
int RunWith(const CommandRunner runner, const Invocation& invocation, std::ostream& out,
            std::ostream& err) {
    if (runner == nullptr) {
        err << "stripewell-cli: " << invocation.args.front() << " is not available here\n";
        return InputError;
    }
    return runner(invocation, out, err);
}

CommandRunner RunnerOf(Runner runner, const CommandRunners& runners) {
    switch (runner) {
    case Runner::Pictures:
        return runners.pictures;
    case Runner::Scan:
        return runners.scan;
    case Runner::Desktop:
        return runners.desktop;
    case Runner::Sheet:
        return runners.sheet;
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
    const ParsedRequest parsed = ParseRequest(command->command, args.subspan(1));
    if (std::holds_alternative<HelpRequest>(parsed)) {
        out << CommandHelpText(command->command);
        return Success;
    }
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        if (AsksForJson(command->command, args)) {
            SayJsonUsageFailure(out, command->command, usage->message);
        }
        return UsageFailure(usage->message, err, command->name);
    }
    const Request& request = std::get<Request>(parsed);
    if (request.runner == Runner::Launcher) {
        return RunEncode(std::get<EncodeOptions>(request.options), out, err);
    }
    return RunWith(RunnerOf(request.runner, runners), {args, request}, out, err);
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
