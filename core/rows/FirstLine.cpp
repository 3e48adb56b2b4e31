// SPDX-License-Identifier: MIT
#include "rows/FirstLine.h"

#include <cerrno>
#include <string_view>
#include <unistd.h>

namespace stripewell::rows {

FirstLine ReadFirstLine(int descriptor, std::size_t longest) {
    FirstLine read;
    bool ended = false;
    while (!ended && read.line.size() <= longest) {
        char piece[256];
        const ssize_t got = ::read(descriptor, piece, sizeof piece);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            read.error = errno;
            read.outcome = FirstLine::Outcome::Unreadable;
            return read;
        }
        if (got == 0) {
            break;
        }
        const std::string_view bytes(piece, static_cast<std::size_t>(got));
        const auto end = bytes.find('\n');
        read.line += bytes.substr(0, end);
        ended = end != std::string_view::npos;
    }
    if (read.line.size() > longest) {
        read.outcome = FirstLine::Outcome::TooLong;
        return read;
    }
    if (read.line.empty() && !ended) {
        read.outcome = FirstLine::Outcome::None;
        return read;
    }
    if (read.line.ends_with('\r')) {
        read.line.pop_back();
    }
    read.outcome = FirstLine::Outcome::Read;
    return read;
}

} // namespace stripewell::rows
