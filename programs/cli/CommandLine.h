// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// The command line's declaration, which each command's own file in commands/ makes: its commands,
// each command's options with their defaults, the batch CSV columns and the exit statuses. The
// parser (ParseRequest), each command's --help, the program's --help and the man page's and help
// page's generated parts are all made from it.
namespace stripewell::cli {

enum class Command { Encode, Export, Verify, Batch, SetupUser, SamplePage, Grade, Sheet };

// Who runs a command: stripewell-cli itself (Launcher: the bar code logic alone; Pictures: the
// picture writers, or the reading helper when the command reads its pictures back), the helper
// that reads pictures with the decoders (Scan), the one with the toolkit (Desktop), or the one
// that shapes the text of label sheets (Sheet).
enum class Runner { Launcher, Pictures, Scan, Desktop, Sheet };

struct CommandRow {
    Command command;
    std::string_view name;
    Runner runner;
    std::string_view operand; // "NUMBER", "FILE", or empty when the command takes none
    std::string_view summary; // one line, for the list of commands
    // Paragraphs separated by blank lines; a line that starts with two spaces is shown as it is.
    // {name} stands for a value taken from the tables the program works with.
    std::string_view description;
    std::string_view examples;    // one command line a line
    bool operandOptional = false; // the operand is one of the ways to give the command its input
};

std::span<const CommandRow> CommandTable();
const CommandRow& CommandOf(Command command);
// The command of that name; null when there is none.
const CommandRow* FindCommand(std::string_view name);

// One option as the help and the documents show it.
struct OptionHelp {
    std::vector<std::string> names; // "-h", "--help"
    std::string value;              // "A|E"; empty for a flag
    std::string text;
    std::string defaultText; // empty when it has none
    bool required = false;
};

struct ColumnHelp {
    std::string name;
    std::string text;
    std::string defaultText;
};

// One command as its --help shows it; the man page and the help page show the same.
struct CommandHelp {
    const CommandRow* row = nullptr;
    std::string usage;       // "stripewell-cli export [options] -o FILE [--] NUMBER"
    std::string summary;     // the {name}s filled in
    std::string description; // the same
    std::vector<OptionHelp> options;
    std::vector<ColumnHelp> columns; // batch's CSV columns
    std::vector<std::string> examples;
};

struct ExitStatusHelp {
    std::string status; // "0", or "130, 143"
    std::string text;
};

CommandHelp DescribeCommand(Command command);
// stripewell-cli's own options: --help and --version.
std::vector<OptionHelp> DescribeProgramOptions();
std::vector<ExitStatusHelp> ExitStatuses();

// What stripewell-cli COMMAND --help prints.
std::string CommandHelpText(Command command);

// What stripewell-cli --help prints: the commands, the program's own options, the exit statuses.
std::string ProgramHelpText();

// "invalid value 'x' for --lines (expected ...)", as the usage errors of option values say it.
std::string InvalidValue(std::string_view option, std::string_view value,
                         std::string_view expected);

// The text filled in to at most width columns, each line after the first indented by indent;
// the first starts where the caller's line is at, firstColumn.
std::string Wrapped(std::string_view text, std::size_t width, std::size_t indent,
                    std::size_t firstColumn);

} // namespace stripewell::cli
