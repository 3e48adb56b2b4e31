// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace stripewell::testing {

// A program running beside the test until it ends or the object goes (SIGTERM, then waited for).
// Its standard output can be read line by line; its standard error goes to errorLog, or is
// dropped when there is none.
class BackgroundProcess {
public:
    // extraEnv entries ("NAME=value") replace or add to the test's environment.
    BackgroundProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& extraEnv = {},
                      const std::filesystem::path& errorLog = {});
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    // The next line of its standard output without its line end; nothing when none came within
    // the time or the output ended.
    std::optional<std::string> ReadLine(int milliseconds);

    // Its exit code once it has ended (-1 when a signal ended it); nothing while it still runs
    // after the time.
    std::optional<int> WaitForExit(int milliseconds);

private:
    pid_t m_pid = -1;
    int m_out = -1;
    std::string m_pending;
    std::optional<int> m_exitCode;
};

// The full path of a program found through PATH; empty when there is none.
std::string FindProgram(const std::string& name);

} // namespace stripewell::testing
