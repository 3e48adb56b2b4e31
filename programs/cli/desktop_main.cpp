// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "cli/DesktopCommands.h"

#include <iostream>
#include <string>
#include <vector>

// stripewell-cli's setup-user and sample-page, which need the toolkit.
int main(int argc, char** argv) {
    using namespace stripewell::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunCli(args, std::cout, std::cerr, {nullptr, nullptr, RunDesktopCommand, nullptr});
}
