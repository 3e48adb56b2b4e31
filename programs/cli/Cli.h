// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CommandLine.h"
#include "cli/Options.h"
#include "encoding/MakeBarCode.h"

#include <iosfwd>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace stripewell::cli {

enum ExitCode : int {
    Success = 0,
    InputError = 1,
    Usage = 64,
};

// A command line as a runner gets it: the words it was given, the command's name first, and
// what they ask for, read once.
struct Invocation {
    std::span<const std::string> args;
    const Request& request;
};

// Runs one command: in this program with the request, or in another with the words.
using CommandRunner = int (*)(const Invocation& invocation, std::ostream& out, std::ostream& err);

// Who runs the commands that need more than the bar code logic. stripewell-cli draws and writes
// pictures itself and hands the rest to programs of their own, so that encode and export start
// without the decoders or the toolkit.
struct CommandRunners {
    CommandRunner pictures = nullptr; // export and batch
    CommandRunner scan = nullptr;     // verify, grade, and export or batch with --verify
    CommandRunner desktop = nullptr;  // setup-user, sample-page
    CommandRunner sheet = nullptr;
};

// The whole command line after the program name, read once; writes only to the given streams.
// The request's runner runs it; a command without its runner fails.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err,
           const CommandRunners& runners = {});

// A message as standard error says it after "stripewell-cli: ", and as reports and JSON hold it:
// on one line, its first word lower-case. The core words its messages for the window's boxes,
// where a sentence starts with a capital; a first word that is a name ("UPC-A", "ZXing-cpp")
// keeps its capitals.
std::string Said(std::string_view message);

// encode's JSON object: every field there, whether it was made (result) or refused, or the
// command line was (no result); error is empty when it was made.
std::string EncodeJson(const MakeResult* result, BarHeight height, int exit,
                       std::string_view error);

// The longest line that NUMBER "-" reads from standard input: more than any number could be with
// the spaces and dashes it may be written with.
inline constexpr std::size_t MaxNumberLineBytes = 1024;

// NUMBER "-": the number is the first line read from the descriptor, without its line end, with
// an optional + and add-on. Why there is none when there is no line, a line longer than
// MaxNumberLineBytes, or nothing that can be read (a folder); empty when the number was read or
// not asked for.
std::string ReadNumberWhenAsked(MakeInputs& inputs, int descriptor);

// Whether the command has --json and its arguments (before any --) give it.
bool AsksForJson(Command command, std::span<const std::string> args);

// A usage error as a script that asked for JSON reads it, with every field of the command's
// report: grade's, verify's or encode's.
void SayJsonUsageFailure(std::ostream& out, Command command, const std::string& message);

// What standard error says of a made bar code's size, unless quiet: the point size --module or
// --magnification chose, and a warning when the picture's module is under GS1's least
// magnification.
void SaySize(const SizeNote& size, const MakeInputs& inputs, const MakeResult& made, bool quiet,
             std::ostream& err);

// encode, which stripewell-cli runs itself.
int RunEncode(EncodeOptions options, std::ostream& out, std::ostream& err);

// The exit status of a Make that failed.
int MakeFailureCode(const MakeResult& result);

// Prints the usage message, which points to the command's help (the program's when command is
// empty), and gives the usage status.
int UsageFailure(std::string_view message, std::ostream& err, std::string_view command = {});

// A command's parsed arguments: its help, a usage error, or the command run with its options.
template <typename Options, typename Parsed, typename Run>
int RunCommand(Command command, const Parsed& parsed, Run run, std::ostream& out,
               std::ostream& err) {
    if (std::holds_alternative<HelpRequest>(parsed)) {
        out << CommandHelpText(command);
        return Success;
    }
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        return UsageFailure(usage->message, err, CommandOf(command).name);
    }
    return run(std::get<Options>(parsed), out, err);
}

} // namespace stripewell::cli
