// SPDX-License-Identifier: MIT
#include "cli/commands/Declaration.h"

#include <array>

namespace stripewell::cli {

namespace {

using V = CommandValues;
using N = std::string_view;

// clang-format off
const OptionRow Json = {"--json", "",
    "print one JSON object instead: the file, and for each symbol its format, digits, add_on "
    "and module_pixels, and when the file states its resolution module_mm and magnification (in "
    "%); with error and exit when it finds none. A file it cannot read, or a "
    "usage error, gives only error and exit", nullptr,
    [](V& v, N, N) { v.json = true; return std::string(); }};

// Only --json, --quiet and --help; none of the picture options apply to verify.
const std::array<const OptionRow*, 3> Options = {&Json, &shared::Quiet, &shared::Help};
// clang-format on

std::variant<Request, UsageError> Take(CommandValues& values) {
    // verify reads its FILE operand by name, so - is refused before any request is built.
    if (auto usage = RefuseStandardInput(values, "verify")) {
        return *usage;
    }
    // The operand is moved out; json and quiet are copied as their options set them.
    return RequestOf(Command::Verify,
                     VerifyOptions{std::move(values.operand), values.json, values.quiet});
}

} // namespace

const CommandDeclaration& VerifyDeclaration() {
    static const CommandDeclaration declaration = {
        {Command::Verify, "verify", Runner::Scan, "FILE",
         "read the bar codes in a picture as a scanner would",
         "Reads a PNG, BMP, GIF or JPEG picture as a scanner would and prints each UPC or EAN "
         "symbol it finds, one a line: its kind, its digits and its add-on. It warns when a bar "
         "module is under {reliable-pixels} pixels wide (such pictures print unreliably) and "
         "exits 1 when it finds no bar code.",
         "stripewell-cli verify label.png\n"
         "stripewell-cli verify --json label.png"},
        Options,
        Take};
    return declaration;
}

} // namespace stripewell::cli
