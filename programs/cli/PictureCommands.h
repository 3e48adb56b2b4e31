// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Cli.h"
#include "exports/ExportRequest.h"

#include <iosfwd>

namespace stripewell::cli {

// export and batch, the commands that draw and write pictures in stripewell-cli itself (sheet,
// which draws label sheets, runs in its own helper), with --verify refused.
int RunPictureCommand(const Invocation& invocation, std::ostream& out, std::ostream& err);

// The same, reading the pictures back with readBack when --verify asks for it.
int RunPictureCommand(const Invocation& invocation, std::ostream& out, std::ostream& err,
                      exports::ReadBack readBack);

} // namespace stripewell::cli
