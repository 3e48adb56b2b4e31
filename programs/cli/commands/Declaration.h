// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CommandLine.h"
#include "cli/Options.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

// What each command's own file declares: its row of the command table, its options in the order
// its help lists them, and how what they set becomes its typed request. The parser, the help, the
// man page and the help page are made from these declarations (cli/CommandLine.cpp).
namespace stripewell::cli {

using CommandSet = unsigned;

// How an option's value goes into what the command is given; the usage error when it cannot.
using Apply = std::string (*)(CommandValues& values, std::string_view name, std::string_view value);

struct OptionRow {
    std::string_view names; // as CLI11 declares them: "--type", "-h,--help"
    std::string_view value; // the value's name, with {name}s; empty for a flag
    std::string_view text;  // with {name}s
    std::string (*defaultText)();
    Apply apply; // null for the help
    bool required = false;
};

// The command's request from what its options set: its options, and the program that runs it
// when that is not the one its row names; the usage error of options that do not go together.
using TakeRequest = std::variant<Request, UsageError> (*)(CommandValues& values);

struct CommandDeclaration {
    CommandRow row;
    std::span<const OptionRow* const> options;
    TakeRequest take;
};

// The command's declaration, from the table of them all.
const CommandDeclaration& DeclarationOf(Command command);

const CommandDeclaration& EncodeDeclaration();
const CommandDeclaration& ExportDeclaration();
const CommandDeclaration& VerifyDeclaration();
const CommandDeclaration& BatchDeclaration();
const CommandDeclaration& SetupUserDeclaration();
const CommandDeclaration& SamplePageDeclaration();
const CommandDeclaration& GradeDeclaration();
const CommandDeclaration& SheetDeclaration();

// The options that several commands share, declared once (SharedOptions.cpp).
namespace shared {
extern const OptionRow Type;
extern const OptionRow Sup2;
extern const OptionRow Sup5;
extern const OptionRow Height;
extern const OptionRow NoHr;
extern const OptionRow PointSize;
extern const OptionRow Module;
extern const OptionRow Magnification;
extern const OptionRow Quiet;
extern const OptionRow PictureBarWidthReduction; // export's and batch's
extern const OptionRow Help;
} // namespace shared

// The values of the program's own tables as the help shows them.
std::string Text(std::string_view text);
std::string DefaultPointSizeText();
std::string Millimetres(double millimetres); // "0.264"
std::string Percent(double share);           // "80%"

// -o: a name with a file part. A forced extension replaces everything from the last dot on, so
// for export that part must hold more than an extension.
std::string SetFile(CommandValues& values, std::string_view value, bool extensionForced);
// A value that names a file or folder cannot be empty.
std::string SetPath(std::string& path, std::string_view name, std::string_view value);
// A file or folder to write, which - and the names of this program's streams are not.
std::string SetOutputPath(std::string& path, std::string_view name, std::string_view value);
std::string KeepOutputValue(CommandValues& values, std::string_view name, std::string_view value);
// The usage error of a FILE operand of -: the command reads a picture file.
std::optional<UsageError> RefuseStandardInput(const CommandValues& values,
                                              std::string_view command);
std::string SetBarWidthReduction(CommandValues& values, std::string_view name,
                                 std::string_view value);
// grade's and sheet's values are read by the helper program that runs them, which has the
// libraries they are read with; here they are only kept, in the order given.
std::string KeepValue(CommandValues& values, std::string_view name, std::string_view value);
std::string KeepFlag(CommandValues& values, std::string_view name, std::string_view value);

// The NUMBER operand, with an optional + and add-on as a list's line has it, as the number to
// make with the options given for it; the usage error of an add-on given twice.
std::optional<UsageError> TakeNumberOperand(CommandValues& values, MakeInputs& inputs);

// The request of the command, with the options its values give.
template <typename Options> Request RequestOf(Command command, Options options) {
    return Request{command, CommandOf(command).runner, std::move(options)};
}

} // namespace stripewell::cli
