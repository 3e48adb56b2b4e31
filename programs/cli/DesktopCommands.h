// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Cli.h"

#include <iosfwd>

namespace stripewell::cli {

// setup-user and sample-page, the commands that need the desktop toolkit: the user's documents
// folder, and painting text into a PDF.
int RunDesktopCommand(const Invocation& invocation, std::ostream& out, std::ostream& err);

} // namespace stripewell::cli
