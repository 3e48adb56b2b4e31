// SPDX-License-Identifier: MIT
#include "cli/HelperPrograms.h"

#include "cli/Cli.h"
#include "install/InstallPaths.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>
#include <vector>

namespace stripewell::cli {

namespace {

int HandOver(std::string_view name, std::span<const std::string> args, std::ostream& out,
             std::ostream& err) {
    const std::string program = (install::HelperFolder() / name).string();
    // Nothing written so far may be lost when the other program takes over the process.
    out.flush();
    err.flush();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    err << "stripewell-cli: cannot start " << program << ": " << std::strerror(errno) << '\n';
    return InputError;
}

} // namespace

int RunInScanProgram(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    return HandOver("stripewell-cli-scan", invocation.args, out, err);
}

int RunInDesktopProgram(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    return HandOver("stripewell-cli-desktop", invocation.args, out, err);
}

int RunInSheetProgram(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    return HandOver("stripewell-cli-sheet", invocation.args, out, err);
}

} // namespace stripewell::cli
