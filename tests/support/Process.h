// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace stripewell::testing {

struct ProcessResult {
    int exitCode = -1; // -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with arguments (no shell) and collects what it writes.
// extraEnv entries ("NAME=value") are added to the current environment, replacing a variable of
// the same name.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv = {});

// Runs a program as RunProcess does and sends it the signal once ready() holds, asking every
// 20 ms until the program ends.
ProcessResult RunProcessAndSignal(const std::string& program, const std::vector<std::string>& args,
                                  int signal, const std::function<bool()>& ready,
                                  const std::vector<std::string>& extraEnv = {});

// Starts a program (its output discarded) and ends it with SIGTERM as soon as done() holds,
// or when the time is up. Returns whether done() held.
bool RunProcessUntil(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv, const std::function<bool()>& done,
                     int milliseconds);

} // namespace stripewell::testing
