// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Encoded.h"

#include <string>
#include <string_view>

namespace stripewell {

// The check value of 11 digits: weight 3 at the odd positions from the left, 1 at the even ones.
int UpcCheckDigit(std::string_view elevenDigits);

// A check digit typed that is not the one the digits need; optional when it may be left out.
Refusal CheckDigitRefusal(NumberKind number, std::string_view checked, char typed, int needed,
                          bool optional);

// The 14-character UPC-A piece of 11 or 12 digits; a twelfth digit is compared, never copied.
Encoded EncodeUpcA(std::string_view digits);

} // namespace stripewell
