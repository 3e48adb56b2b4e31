// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Encoded.h"
#include "encoding/Types.h"

#include <array>
#include <string>
#include <string_view>

namespace stripewell {

// One row per check digit: the parity ("O" odd, "E" even) of each of the six symbol digits.
inline constexpr std::array<std::string_view, 10> UpcEParityTable = {
    "EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO",
    "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE",
};

// What the character of a symbol digit adds to the digit's code at position 1 to 6 under check
// digit 0 to 9: the odd or the even digit run of the character map.
int UpcEParityOffset(int position, int checkDigit);

// The eleven UPC-A digits (number system 0) that six UPC-E symbol digits stand for.
std::string ExpandUpcE(std::string_view sixDigits);

// The short form: six symbol digits and the typed check digit, which must match the expansion.
Encoded EncodeUpcEShort(std::string_view sevenDigits, SupplementKind supplement);

// An 11- or 12-digit UPC-A number compressed by the four zero-suppression rules.
Encoded EncodeUpcEFromUpcA(std::string_view digits, SupplementKind supplement);

} // namespace stripewell
