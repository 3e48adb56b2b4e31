// SPDX-License-Identifier: MIT
#include "cli/Cli.h"
#include "cli/HelperPrograms.h"
#include "cli/PictureCommands.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace stripewell::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The first slot runs picture commands in this process; the other three are the RunIn
    // functions for the scan, desktop and sheet runners.
    return RunCli(args, std::cout, std::cerr,
                  {RunPictureCommand, RunInScanProgram, RunInDesktopProgram, RunInSheetProgram});
}
