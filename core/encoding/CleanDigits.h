// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace stripewell {

// Keeps the characters "0" to "9" in their order and drops everything else, silently.
// Works on UTF-8 bytes: no byte of a multi-byte character is an ASCII digit.
std::string CleanDigits(std::string_view text);

inline int DigitValue(char c) {
    return c - '0';
}

} // namespace stripewell
