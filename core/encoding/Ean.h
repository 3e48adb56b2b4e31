// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Refusal.h"
#include "encoding/Types.h"

#include <array>
#include <string>
#include <string_view>

namespace stripewell {

// One row per first digit of an EAN-13: the number set ("A" odd, "B" even) of each of the six
// digits of the left half. The first digit has no bars of its own; these sets carry it.
inline constexpr std::array<std::string_view, 10> Ean13ParityTable = {
    "AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
    "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA",
};

// The check digit of the digits before it: weight 3 at the last digit and at every second one
// before it, 1 at the others (12 digits for EAN-13, 7 for EAN-8).
int EanCheckDigit(std::string_view digits);

// An add-on after the symbol; its text is read for its digits alone, as a UPC's supplement is.
// It views the caller's text, which must outlive it.
struct AddOn {
    SupplementKind kind = SupplementKind::None;
    std::string_view text;
};

struct EanCode {
    EanSymbol symbol = EanSymbol::Ean13;
    std::string digits; // what the symbol carries, its check digit last: 13 or 8 digits
    std::string addOn;  // the add-on's digits: none, 2 or 5
    std::string data;   // the data string for the symbol's families (SelectEanFontFamily)
    std::string line;   // the human-readable line above an ISBN's or ISSN's symbol; else empty
};

// The code, or why there is none.
struct EanResult {
    EanCode code;
    Refusal refusal;

    explicit operator bool() const { return !refusal; }
};

// The number text is read for its digits alone, as a UPC number is: 12 or 13 for an EAN-13, 7 or
// 8 for an EAN-8. A last digit beyond those is the check digit, compared and never copied. The
// number is checked first, then the add-on, which EAN-8 does not take.
EanResult EncodeEan13(std::string_view numberText, const AddOn& addOn = {});
EanResult EncodeEan8(std::string_view numberText, const AddOn& addOn = {});

} // namespace stripewell
