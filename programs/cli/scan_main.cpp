#include "cli/Cli.h"
#include "cli/PictureCommands.h"

#include <iostream>
#include <string>
#include <vector>

// stripewell-cli's export, batch and verify, which need the picture libraries.
int main(int argc, char** argv) {
    using namespace stripewell::cli;
    const std::vector<std::string> args(argv + 1, argv + argc);
    return RunCli(args, std::cout, std::cerr, {RunPictureCommand, nullptr});
}
