// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>

namespace stripewell::rows {

// The first line of a descriptor, as NUMBER "-" reads it: without its line end (LF or CRLF),
// read a piece at a time up to that line end and never past the longest line asked for.
struct FirstLine {
    enum class Outcome {
        Read,       // line holds it
        None,       // nothing to read, not even an empty line
        TooLong,    // longer than the longest line
        Unreadable, // error says why: EISDIR for a folder
    };
    Outcome outcome = Outcome::None;
    std::string line;
    int error = 0;
};

FirstLine ReadFirstLine(int descriptor, std::size_t longest);

} // namespace stripewell::rows
