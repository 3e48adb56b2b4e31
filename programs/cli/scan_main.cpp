// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "cli/Verify.h"

#include <iostream>
#include <string>
#include <vector>

// stripewell-cli's verify and grade, and export and batch with --verify: the commands that read
// pictures with the decoders.
int main(int argc, char** argv) {
    using namespace stripewell::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunCli(args, std::cout, std::cerr, {RunScanCommand, RunScanCommand, nullptr, nullptr});
}
