// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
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

// The text on one line, as SingleLine gives it, with every other control character (C0, DEL
// and C1) and tab replaced: tab by a space, the rest by U+FFFD. Read from outside, a value can
// hold a NUL or a terminal's escape sequence, which a report or a message must not pass on.
inline std::string PrintableLine(std::string_view text) {
    static constexpr std::string_view Replacement = "\xEF\xBF\xBD";
    std::string line;
    line.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const bool c1 = byte == 0xC2 && i + 1 < text.size() &&
                        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (byte == '\r' || byte == '\n' || byte == '\t') {
            line += ' ';
        } else if (byte < 0x20 || byte == 0x7F || c1) {
            line += Replacement;
            i += c1 ? 1 : 0;
        } else {
            line += text[i];
        }
    }
    return line;
}

// A value as a message quotes it: on one line and cut after its first 40 characters.
inline std::string Echoed(std::string_view value) {
    constexpr std::size_t Shown = 40;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A character starts at any byte that does not continue a UTF-8 sequence.
        if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80 && characters++ == Shown) {
            return SingleLine(value.substr(0, i)) + "...";
        }
    }
    return SingleLine(value);
}

// Whether the two are the same but for the case of ASCII letters, as names typed by people are
// compared.
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
    const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (fold(a[i]) != fold(b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace stripewell
