// SPDX-License-Identifier: MIT
#include "rows/FirstLine.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <unistd.h>

namespace stripewell::rows {
namespace {

// What a pipe that is written the bytes and closed gives.
FirstLine FromPipe(const std::string& bytes, std::size_t longest) {
    // A writer whose reader has stopped gets EPIPE, not the signal that would end the test.
    signal(SIGPIPE, SIG_IGN);
    int ends[2];
    EXPECT_EQ(pipe(ends), 0);
    std::thread writer([&] {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t wrote = write(ends[1], bytes.data() + done, bytes.size() - done);
            if (wrote <= 0) {
                break; // the reader stopped reading: closed below
            }
            done += static_cast<std::size_t>(wrote);
        }
        close(ends[1]);
    });
    const FirstLine read = ReadFirstLine(ends[0], longest);
    close(ends[0]);
    writer.join();
    return read;
}

TEST(FirstLine, TheFirstLineWithoutItsEndAndNothingPastTheLongest) {
    using Outcome = FirstLine::Outcome;
    const struct {
        std::string bytes;
        Outcome outcome;
        std::string line;
    } cases[] = {
        {"71234567890\n4252614\n", Outcome::Read, "71234567890"},
        {"4252614+05\r\n", Outcome::Read, "4252614+05"},
        {"no line end", Outcome::Read, "no line end"},
        {"\n71234567890\n", Outcome::Read, ""},
        {"", Outcome::None, ""},
        {std::string(16, '7') + "\n", Outcome::Read, std::string(16, '7')},
        {std::string(17, '7') + "\n", Outcome::TooLong, ""},
        {std::string(100000, '7'), Outcome::TooLong, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 20));
        const FirstLine read = FromPipe(c.bytes, 16);
        EXPECT_EQ(read.outcome, c.outcome);
        if (c.outcome == Outcome::Read) {
            EXPECT_EQ(read.line, c.line);
        }
    }
    const int folder = open("/", O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    const FirstLine read = ReadFirstLine(folder, 16);
    close(folder);
    EXPECT_EQ(read.outcome, Outcome::Unreadable);
    EXPECT_EQ(read.error, EISDIR);
}

} // namespace
} // namespace stripewell::rows
