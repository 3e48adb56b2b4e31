// SPDX-License-Identifier: MIT
#include "tests/support/Process.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace stripewell::testing {

namespace {

struct Spawned {
    std::vector<std::string> argStore;
    std::vector<std::string> envStore;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

Spawned Prepare(const std::string& program, const std::vector<std::string>& args,
                const std::vector<std::string>& extraEnv) {
    Spawned s;
    s.argStore.push_back(program);
    s.argStore.insert(s.argStore.end(), args.begin(), args.end());
    auto nameOf = [](std::string_view entry) { return entry.substr(0, entry.find('=')); };
    for (char** e = environ; *e != nullptr; ++e) {
        const bool replaced =
            std::any_of(extraEnv.begin(), extraEnv.end(),
                        [&](const std::string& x) { return nameOf(x) == nameOf(*e); });
        if (!replaced) {
            s.envStore.emplace_back(*e);
        }
    }
    s.envStore.insert(s.envStore.end(), extraEnv.begin(), extraEnv.end());
    for (auto& a : s.argStore) {
        s.argv.push_back(a.data());
    }
    s.argv.push_back(nullptr);
    for (auto& e : s.envStore) {
        s.envp.push_back(e.data());
    }
    s.envp.push_back(nullptr);
    return s;
}

} // namespace

bool RunProcessUntil(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extraEnv, const std::function<bool()>& done,
                     int milliseconds) {
    Spawned s = Prepare(program, args, extraEnv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, s.argv.data(), s.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    }
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    bool held = false;
    while (!(held = done()) && std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return done();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return held;
}

namespace {

// Runs the program to its end, collecting its output; sends it the signal, when there is one,
// as soon as ready() holds.
ProcessResult Run(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& extraEnv, int signal,
                  const std::function<bool()>& ready) {
    std::array<int, 2> outPipe{};
    std::array<int, 2> errPipe{};
    if (pipe(outPipe.data()) != 0 || pipe(errPipe.data()) != 0) {
        throw std::runtime_error("pipe failed");
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, outPipe[1], 1);
    posix_spawn_file_actions_adddup2(&actions, errPipe[1], 2);
    posix_spawn_file_actions_addclose(&actions, outPipe[0]);
    posix_spawn_file_actions_addclose(&actions, errPipe[0]);

    // A test run in the background would pass on an ignored SIGINT.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    Spawned s = Prepare(program, args, extraEnv);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, &attributes, s.argv.data(), s.envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    close(outPipe[1]);
    close(errPipe[1]);
    if (spawned != 0) {
        close(outPipe[0]);
        close(errPipe[0]);
        throw std::runtime_error("cannot start " + program + ": " + std::strerror(spawned));
    }

    ProcessResult result;
    std::array<pollfd, 2> fds{{{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}}};
    std::array<std::string*, 2> sinks{&result.out, &result.err};
    int open = 2;
    bool signalled = signal == 0;
    while (open > 0) {
        if (!signalled && ready()) {
            kill(pid, signal);
            signalled = true;
        }
        if (poll(fds.data(), fds.size(), signalled ? -1 : 20) < 0) {
            break;
        }
        for (std::size_t i = 0; i < fds.size(); ++i) {
            if (fds[i].fd < 0 || (fds[i].revents & (POLLIN | POLLHUP)) == 0) {
                continue;
            }
            std::array<char, 4096> buffer{};
            const ssize_t n = read(fds[i].fd, buffer.data(), buffer.size());
            if (n > 0) {
                sinks[i]->append(buffer.data(), static_cast<std::size_t>(n));
            } else {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }

    int status = 0;
    waitpid(pid, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnv) {
    return Run(program, args, extraEnv, 0, {});
}

ProcessResult RunProcessAndSignal(const std::string& program, const std::vector<std::string>& args,
                                  int signal, const std::function<bool()>& ready,
                                  const std::vector<std::string>& extraEnv) {
    return Run(program, args, extraEnv, signal, ready);
}

} // namespace stripewell::testing
