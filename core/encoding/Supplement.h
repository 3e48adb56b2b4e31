// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace stripewell {

// One row per checksum: the character set ("A" odd, "B" even) of each of the five digits.
inline constexpr std::array<std::string_view, 10> Supplement5ParityTable = {
    "BBAAA", "BABAA", "BAABA", "BAAAB", "ABBAA", "AABBA", "AAABB", "ABABA", "ABAAB", "AABAB",
};

// The character of one digit of a 2-digit supplement; position is 1 or 2.
char Supplement2Char(std::string_view twoDigits, int position);

// The character of one digit of a 5-digit supplement; position is 1 to 5.
char Supplement5Char(int checksum, char digit, int position);

// " /" then the digits' characters with "." between each two: 5 characters.
std::string EncodeSupplement2(std::string_view twoDigits);

// The same layout for five digits: 11 characters. The checksum only chooses the sets.
std::string EncodeSupplement5(std::string_view fiveDigits);

} // namespace stripewell
