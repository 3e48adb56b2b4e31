// SPDX-License-Identifier: MIT
#include "encoding/CleanDigits.h"

namespace stripewell {

std::string CleanDigits(std::string_view text) {
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            digits.push_back(c);
        }
    }
    return digits;
}

} // namespace stripewell
