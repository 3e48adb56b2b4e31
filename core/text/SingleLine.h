#pragma once

#include <string>
#include <string_view>

namespace stripewell {

// The text with each CR and LF replaced by a space. Typed text can hold line breaks; where it
// ends up on one line (a message, a value in the settings file) a break would split it.
inline std::string SingleLine(std::string_view text) {
    std::string line(text);
    for (char& c : line) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return line;
}

} // namespace stripewell
