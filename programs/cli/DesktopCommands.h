#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace stripewell::cli {

// setup-user and sample-page, the commands that need the desktop toolkit: the user's documents
// folder, and painting text into a PDF. args starts with the command's name.
int RunDesktopCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace stripewell::cli
