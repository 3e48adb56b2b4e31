#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace stripewell::cli {

// Run the command in one of stripewell-cli's helper programs, installed in libexec/stripewell,
// which takes over this process with the same arguments: stripewell-cli-scan for verify and
// --verify, stripewell-cli-desktop for setup-user and sample-page, stripewell-cli-sheet for
// sheet. They return only when the program cannot be started.
int RunInScanProgram(std::span<const std::string> args, std::ostream& out, std::ostream& err);
int RunInDesktopProgram(std::span<const std::string> args, std::ostream& out, std::ostream& err);
int RunInSheetProgram(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace stripewell::cli
