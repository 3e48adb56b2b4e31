// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Cli.h"

#include <iosfwd>

namespace stripewell::cli {

// Run the command in one of stripewell-cli's helper programs, installed in libexec/stripewell,
// which takes over this process with the same arguments, read once more there: stripewell-cli-scan
// for verify, grade and --verify, stripewell-cli-desktop for setup-user and sample-page,
// stripewell-cli-sheet for sheet. They return only when the program cannot be started.
int RunInScanProgram(const Invocation& invocation, std::ostream& out, std::ostream& err);
int RunInDesktopProgram(const Invocation& invocation, std::ostream& out, std::ostream& err);
int RunInSheetProgram(const Invocation& invocation, std::ostream& out, std::ostream& err);

} // namespace stripewell::cli
