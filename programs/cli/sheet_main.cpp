// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "cli/SheetCommand.h"

#include <iostream>
#include <string>
#include <vector>

// stripewell-cli's sheet: label sheets, with their text shaped.
int main(int argc, char** argv) {
    using namespace stripewell::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);
    CommandRunners runners;
    runners.sheet = RunSheetCommand;
    return RunCli(args, std::cout, std::cerr, runners);
}
