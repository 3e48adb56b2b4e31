#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace stripewell::cli {

// export, batch and verify, the commands that draw, write and read pictures. args starts with
// the command's name.
int RunPictureCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace stripewell::cli
