// SPDX-License-Identifier: MIT
#include "tests/core/sheet/SheetFixtures.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <pty.h>
#include <set>
#include <string>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// sheet through the real binary: stopped by a signal, on a full disk, on a terminal.
namespace stripewell {
namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// The lines of the hidden temporary of the report in the folder, as far as it is written.
long ReportLines(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with(".labels.report.csv.")) {
            const std::string text = testing::FileText(entry.path());
            return static_cast<long>(std::count(text.begin(), text.end(), '\n'));
        }
    }
    return 0;
}

// SIGINT and SIGTERM stop a run whose list comes from a pipe that the test holds open: the run
// has read every row written to it and printed all but the last, whose next it waits for, when
// the signal comes (the report's temporary tells). Nothing is
// written, the old files stay as they were, no temporary is left, and standard error says where
// the run stopped; the exit status is the shell's for the signal.
TEST(SheetBinary, ASignalStopsTheRunAndWritesNothing) {
    const struct {
        int signal;
        const char* name;
        int code;
        int rows; // written to the pipe before the signal
        const char* where;
    } cases[] = {
        // The last row written has been read, and waits for the one after it.
        {SIGINT, "SIGINT", 130, 3, "stopped at row 3, before label 3 of sheet 1"},
        {SIGTERM, "SIGTERM", 143, 65, "stopped at row 65, before label 5 of sheet 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testing::TempDir folder;
        const fs::path list = folder.path() / "list";
        ASSERT_EQ(mkfifo(list.c_str(), 0600), 0) << std::strerror(errno);
        // Held open for writing, and for reading too so that opening it waits for no one.
        const int pipe = open(list.c_str(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(pipe, 0) << std::strerror(errno);
        std::string rows;
        for (int i = 0; i < c.rows; ++i) {
            rows += i % 2 == 0 ? "71234567890\n" : "036000291452\n";
        }
        ASSERT_EQ(write(pipe, rows.data(), rows.size()), static_cast<ssize_t>(rows.size()));
        const fs::path pdf = folder.path() / "labels.pdf";
        const fs::path report = folder.path() / "labels.report.csv";
        std::ofstream(pdf) << "old PDF";
        std::ofstream(report) << "old report";

        const auto waiting = [&] {
            int unread = -1;
            return ioctl(pipe, FIONREAD, &unread) == 0 && unread == 0 &&
                   ReportLines(folder.path()) == c.rows; // the header and rows before the last
        };
        const auto run = testing::RunProcessAndSignal(
            STRIPEWELL_CLI, {"sheet", "--stock", "5160", "--numbers", list.string(), "-o", pdf},
            c.signal, waiting);
        close(pipe);
        EXPECT_EQ(run.exitCode, c.code) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_TRUE(run.err.ends_with(std::string("stripewell-cli: interrupted by ") + c.name +
                                      "\nstripewell-cli: " + c.where + "; neither the PDF \"" +
                                      pdf.string() + "\" nor the report \"" + report.string() +
                                      "\" was written\n"))
            << run.err;
        EXPECT_EQ(testing::FileText(pdf), "old PDF");
        EXPECT_EQ(testing::FileText(report), "old report");
        EXPECT_EQ(Names(folder.path()),
                  (std::set<std::string>{"labels.pdf", "labels.report.csv", "list"}));
    }
}

// A report on a disk that fills while the run goes leaves the old PDF as it was: the two are
// written both or neither, and standard error says so.
TEST(SheetBinary, AReportOnAFullDiskLeavesThePdfAsItWas) {
    const testing::TempDir folder;
    const fs::path full = folder.path() / "full";
    fs::create_directory(full);
    if (mount("tmpfs", full.c_str(), "tmpfs", 0, "size=16k") != 0) {
        GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
    }
    const struct Unmount {
        const fs::path& path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{full};
    const fs::path list = folder.path() / "list.txt";
    std::ofstream out(list);
    for (int i = 0; i < 2000; ++i) {
        out << "71234567890\n";
    }
    out.close();
    const fs::path pdf = folder.path() / "labels.pdf";
    const fs::path report = full / "report.csv";
    std::ofstream(pdf) << "old PDF";
    std::ofstream(report) << "old report";

    const auto run = testing::RunProcess(STRIPEWELL_CLI, {"sheet", "--stock", "5160", "--numbers",
                                                          list, "--report", report, "-o", pdf});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.ends_with("stripewell-cli: cannot write the report \"" + report.string() +
                                  "\": No space left on device; the PDF \"" + pdf.string() +
                                  "\" was not written either\n"))
        << run.err;
    EXPECT_EQ(testing::FileText(pdf), "old PDF");
    EXPECT_EQ(testing::FileText(report), "old report");
    EXPECT_EQ(Names(folder.path()), (std::set<std::string>{"full", "labels.pdf", "list.txt"}));
    EXPECT_EQ(Names(full), std::set<std::string>{"report.csv"});
}

struct TerminalRun {
    int exitCode = -1;
    std::string shown; // standard output and error as the terminal shows them
};

// The program run on a terminal of its own, as a user runs it.
TerminalRun OnTerminal(const std::string& program, const std::vector<std::string>& args) {
    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        signal(SIGINT, SIG_DFL);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    TerminalRun run;
    if (pid < 0) {
        return run;
    }
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(terminal, buffer, sizeof buffer);
        if (n > 0) {
            run.shown.append(buffer, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break; // EIO once the program has closed its side
        }
    }
    close(terminal);
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// On a terminal a run tells its sheets as it goes, on one line that it redraws, with a bar when
// it knows how many there will be; the line ends before anything else is said. Standard error
// that is no terminal gets none of it.
TEST(SheetBinary, ALongRunShowsItsProgressOnATerminal) {
    const testing::TempDir folder;
    const fs::path pdf = folder.path() / "labels.pdf";
    const std::vector<std::string> args = {"sheet",      "--stock",    "5160", "--point-size",
                                           "32",         "--copies",   "3000", "-o",
                                           pdf.string(), "71234567890"};
    const TerminalRun shown = OnTerminal(STRIPEWELL_CLI, args);
    EXPECT_EQ(shown.exitCode, 0) << shown.shown;
    EXPECT_TRUE(shown.shown.starts_with("\r[")) << shown.shown;
    EXPECT_NE(
        shown.shown.find("\r[##############################] sheet 100 of 100, 3000 labels\r\n" +
                         pdf.string() + "\r\n"),
        std::string::npos)
        << shown.shown;

    const fs::path list = folder.path() / "list.txt";
    std::ofstream(list) << "71234567890\n036000291452\n0\n";
    const TerminalRun unknown =
        OnTerminal(STRIPEWELL_CLI, {"sheet", "--stock", "5160", "--point-size", "32", "--numbers",
                                    list.string(), "-o", pdf.string()});
    EXPECT_EQ(unknown.exitCode, 1) << unknown.shown;
    EXPECT_TRUE(unknown.shown.starts_with("\rsheet 1, 2 labels\r\n")) << unknown.shown;

    const auto quiet = testing::RunProcess(STRIPEWELL_CLI, args);
    EXPECT_EQ(quiet.exitCode, 0);
    EXPECT_EQ(quiet.err, "");
}

} // namespace
} // namespace stripewell
