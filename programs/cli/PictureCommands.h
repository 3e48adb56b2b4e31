#pragma once

#include "exports/ExportRequest.h"

#include <iosfwd>
#include <span>
#include <string>

namespace stripewell::cli {

// export and batch, the commands that draw and write pictures, with --verify refused. args
// starts with the command's name.
int RunPictureCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The same, reading the pictures back with readBack when --verify asks for it.
int RunPictureCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                      exports::ReadBack readBack);

} // namespace stripewell::cli
