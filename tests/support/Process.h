#pragma once

#include <string>
#include <vector>

namespace stripewell::testing {

struct ProcessResult {
    int exitCode = -1; // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with arguments (no shell) and collects what it writes.
// extraEnv entries ("NAME=value") are added to the current environment.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {});

} // namespace stripewell::testing
