// SPDX-License-Identifier: MIT
#include "cli/commands/Declaration.h"

#include <array>

namespace stripewell::cli {

namespace {

// Only --help is accepted; setup-user takes no other option.
const std::array<const OptionRow*, 1> Options = {&shared::Help};

// Ignores whatever was parsed and returns a default SetupUserOptions, so nothing on the command
// line changes the run.
std::variant<Request, UsageError> Take(CommandValues&) {
    return RequestOf(Command::SetupUser, SetupUserOptions{});
}

} // namespace

const CommandDeclaration& SetupUserDeclaration() {
    // Built on the first call as a function-local static; every later call returns the same
    // object.
    static const CommandDeclaration declaration = {
        {Command::SetupUser, "setup-user", Runner::Desktop, "",
         "make the folder Tallon in your documents folder, as a first start does",
         "Makes the folder Tallon in your documents folder with the tips file (which also keeps "
         "the program's settings) and the label templates, as the program's first start does. A "
         "file that is already there is never replaced. It prints each file it wrote. Without a "
         "home folder (HOME not set, empty, or not a folder) it makes nothing and exits 1.",
         "stripewell-cli setup-user"},
        Options,
        Take};
    return declaration;
}

} // namespace stripewell::cli
