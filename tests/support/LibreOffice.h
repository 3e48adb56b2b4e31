// SPDX-License-Identifier: MIT
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace stripewell::testing {

// Where the package libreoffice-writer-nogui puts the program; tests skip without it.
inline const std::filesystem::path Soffice = "/usr/bin/soffice";

struct OfficeRun {
    int exitCode = -1;     // -1 when it did not exit normally
    bool timedOut = false; // killed, with every process it started, when the time was up
    std::string output;    // standard output and error together

    explicit operator bool() const { return exitCode == 0 && !timedOut; }
};

// Converts each file to the format ("pdf", "fodt") into outDir with LibreOffice, headless. It
// runs as a user whose home folder is home: HOME and its profile (home/libreoffice-profile) are
// private to the caller, so no tester's own settings or fonts take part, and two calls on one
// home wait for each other rather than share a profile at once. extraEnv entries ("NAME=value")
// are added to the environment.
// Runs args (the program first) in a process group of its own, its standard output and error
// into log, with exactly environment. When the limit is up, the whole group is killed; every
// process the program started that is still in the group goes when it ends, too.
OfficeRun RunInOwnGroup(const std::vector<std::string>& args, std::vector<std::string> environment,
                        const std::filesystem::path& log, std::chrono::seconds limit);

OfficeRun ConvertWithLibreOffice(const std::filesystem::path& home, const std::string& format,
                                 const std::filesystem::path& outDir,
                                 const std::vector<std::filesystem::path>& files,
                                 std::chrono::seconds limit = std::chrono::seconds(90),
                                 const std::vector<std::string>& extraEnv = {});

} // namespace stripewell::testing
