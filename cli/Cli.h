#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace stripewell::cli {

enum ExitCode : int {
    Success = 0,
    InputError = 1,
    PointSizeError = 2,
    Usage = 64,
};

// The whole command line after the program name; writes only to the given streams.
int RunCli(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace stripewell::cli
