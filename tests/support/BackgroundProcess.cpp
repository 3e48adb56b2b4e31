// SPDX-License-Identifier: MIT
#include "tests/support/BackgroundProcess.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

// The child gets this process's environment, and env adds extraEnv on top of it.
extern char** environ;

namespace stripewell::testing {

namespace {

using Clock = std::chrono::steady_clock;

// This is clamped at zero because poll waits forever on a negative timeout.
int MillisecondsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

} // namespace

// The child's standard output goes into a pipe that ReadLine reads, and its standard error is
// appended to errorLog, or to /dev/null when none is given. SIGINT and SIGTERM are reset to their
// default actions in the child, so the destructor's SIGTERM ends it even if this process ignores
// them.
BackgroundProcess::BackgroundProcess(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::vector<std::string>& extraEnv,
                                     const std::filesystem::path& errorLog) {
    std::array<int, 2> out{};
    // With O_CLOEXEC, neither end leaks into this or any other child. The dup2 onto descriptor 1
    // gives the child a copy that stays open.
    if (pipe2(out.data(), O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const std::string log = errorLog.empty() ? "/dev/null" : errorLog.string();
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    // env(1) adds the variables and then becomes the program, keeping the process.
    std::vector<std::string> words = {"env"};
    words.insert(words.end(), extraEnv.begin(), extraEnv.end());
    words.push_back(program);
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    // posix_spawn returns an error number instead of setting errno. Only env's path is fixed; env
    // looks up the program in PATH.
    const int spawned =
        posix_spawn(&m_pid, "/usr/bin/env", &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // Closing the parent's write end lets read see end of file once the child and anything it
    // leaves running close their output.
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    }
    m_out = out[0];
}

// If WaitForExit never saw an exit, the child is sent SIGTERM and waited for with no time limit,
// so it never stays as a zombie.
BackgroundProcess::~BackgroundProcess() {
    if (!m_exitCode) {
        kill(m_pid, SIGTERM);
        int status = 0;
        waitpid(m_pid, &status, 0);
    }
    if (m_out >= 0) {
        close(m_out);
    }
}

// Bytes read past a newline stay in m_pending for the next call. From "12\n34", this returns "12"
// and keeps "34". A timeout or end of file returns nothing and keeps what is pending.
std::optional<std::string> BackgroundProcess::ReadLine(int milliseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (m_pending.find('\n') == std::string::npos) {
        pollfd ready{m_out, POLLIN, 0};
        const int polled = poll(&ready, 1, MillisecondsLeft(deadline));
        // After an interruption the poll is retried with only the time still left.
        if (polled < 0 && errno == EINTR) {
            continue;
        }
        if (polled <= 0) {
            return std::nullopt;
        }
        std::array<char, 256> buffer{};
        const ssize_t n = read(m_out, buffer.data(), buffer.size());
        if (n <= 0) {
            return std::nullopt;
        }
        m_pending.append(buffer.data(), static_cast<std::size_t>(n));
    }
    const std::size_t end = m_pending.find('\n');
    std::string line = m_pending.substr(0, end);
    m_pending.erase(0, end + 1);
    return line;
}

// This polls without blocking every 20 ms. The exit code is kept, so later calls and the
// destructor know the child is gone; death by a signal is recorded as -1.
std::optional<int> BackgroundProcess::WaitForExit(int milliseconds) {
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(milliseconds);
    while (!m_exitCode) {
        int status = 0;
        if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        } else if (Clock::now() >= deadline) {
            return std::nullopt;
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    return m_exitCode;
}

// This returns the first executable match in PATH order, skipping empty entries, with
// "/usr/bin:/bin" used when PATH is unset. It returns an empty string when nothing matches.
std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        const std::filesystem::path candidate = std::filesystem::path(folder) / name;
        if (!folder.empty() && access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

} // namespace stripewell::testing
