#include "cli/Cli.h"
#include "cli/DesktopCommands.h"

#include <iostream>
#include <string>
#include <vector>

// The command line's desktop commands, which stripewell-cli starts in this program.
int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return stripewell::cli::RunCli(args, std::cout, std::cerr, stripewell::cli::RunDesktopCommand);
}
