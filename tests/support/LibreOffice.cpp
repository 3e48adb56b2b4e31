// SPDX-License-Identifier: MIT
#include "tests/support/LibreOffice.h"

#include <algorithm>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace stripewell::testing {

namespace {

std::string NameOf(std::string_view entry) {
    return std::string(entry.substr(0, entry.find('=')));
}

// The tester's environment with the home folder and the XDG folders moved under home.
std::vector<std::string> PrivateEnvironment(const std::filesystem::path& home,
                                            const std::vector<std::string>& extraEnv) {
    std::vector<std::string> own = {
        "HOME=" + home.string(),
        "XDG_CONFIG_HOME=" + (home / ".config").string(),
        "XDG_CACHE_HOME=" + (home / ".cache").string(),
        "XDG_DATA_HOME=" + (home / ".local" / "share").string(),
    };
    for (const std::string& entry : extraEnv) {
        std::erase_if(own, [&](const std::string& x) { return NameOf(x) == NameOf(entry); });
        own.push_back(entry);
    }
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        if (std::none_of(own.begin(), own.end(),
                         [&](const std::string& x) { return NameOf(x) == NameOf(*e); })) {
            environment.emplace_back(*e);
        }
    }
    environment.insert(environment.end(), own.begin(), own.end());
    return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Holds an exclusive lock on a file while it lives.
class FileLock {
public:
    explicit FileLock(const std::filesystem::path& file)
        : m_descriptor(::open(file.c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0600)) {
        if (m_descriptor < 0 || ::flock(m_descriptor, LOCK_EX) != 0) {
            throw std::runtime_error("cannot lock " + file.string());
        }
    }
    ~FileLock() { ::close(m_descriptor); }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int m_descriptor;
};

} // namespace

OfficeRun ConvertWithLibreOffice(const std::filesystem::path& home, const std::string& format,
                                 const std::filesystem::path& outDir,
                                 const std::vector<std::filesystem::path>& files,
                                 std::chrono::seconds limit,
                                 const std::vector<std::string>& extraEnv) {
    std::filesystem::create_directories(home);
    const FileLock profileInUse(home / ".libreoffice-profile.lock");
    std::vector<std::string> args = {
        Soffice.string(), "-env:UserInstallation=file://" + (home / "libreoffice-profile").string(),
        "--headless",     "--norestore",
        "--convert-to",   format,
        "--outdir",       outDir.string()};
    for (const std::filesystem::path& file : files) {
        args.push_back(file.string());
    }
    return RunInOwnGroup(args, PrivateEnvironment(home, extraEnv), home / "libreoffice.log", limit);
}

OfficeRun RunInOwnGroup(const std::vector<std::string>& args, std::vector<std::string> environment,
                        const std::filesystem::path& log, std::chrono::seconds limit) {
    std::vector<std::string> argStrings = args;
    std::vector<char*> argv = Pointers(argStrings);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    // A group of its own, so that the program and every process it starts end together.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (spawned != 0) {
        throw std::runtime_error("cannot start " + args.front() + ": " + std::strerror(spawned));
    }

    OfficeRun run;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            run.timedOut = true;
            ::kill(-pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Anything the program left running in its group goes too.
    ::kill(-pid, SIGKILL);
    run.exitCode = !run.timedOut && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream in(log, std::ios::binary);
    run.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (run.timedOut) {
        run.output += "\n(killed after " + std::to_string(limit.count()) + " s)";
    }
    return run;
}

} // namespace stripewell::testing
