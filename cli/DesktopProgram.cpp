/*
 * Replaces the process with the desktop program, found in the folder above the executable's, and
 * passes it the same arguments. Control comes back, with a message on err and exit 1, only when
 * execv fails.
 */
#include "cli/Cli.h"
#include "cli/DesktopCommands.h"
#include "platform/InstallPaths.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>
#include <vector>

namespace stripewell::cli {

int RunInDesktopProgram(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const std::string program =
        (platform::ExecutableFolder().parent_path() / STRIPEWELL_DESKTOP_PROGRAM)
            .lexically_normal()
            .string();
    // Nothing written so far may be lost when the other program takes over the process.
    out.flush();
    err.flush();
    std::vector<char*> argv;
    // The program path comes first, then each argument, then the null terminator execv needs;
    // program and args keep the strings alive.
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    err << "stripewell-cli: cannot start " << program << ": " << std::strerror(errno) << '\n';
    return InputError;
}

} // namespace stripewell::cli
