// SPDX-License-Identifier: MIT
#pragma once

// Books and periodicals carry their ISBN or ISSN as an EAN-13: an ISBN-13 is one already, an
// ISSN takes the prefix 977. Both are read as people write them: digits with hyphens or spaces
// between them, a check digit of 10 written X, and the word ISBN or ISSN before them if you like.

#include "encoding/Ean.h"
#include "encoding/Refusal.h"

#include <string>
#include <string_view>

namespace stripewell {

// The check character of an ISBN-10's 9 digits or an ISSN's 7: modulo 11 with the weights from
// 10 (or 8) down to 2, X for 10.
char Mod11CheckCharacter(std::string_view digits);

struct Isbn {
    std::string digits;     // the ISBN-13, its check digit last
    std::string hyphenated; // those digits with a hyphen wherever a hyphen or space was typed
                            // between two; empty when none was
};

struct IsbnReading {
    Isbn isbn;
    Refusal refusal;

    explicit operator bool() const { return !refusal; }
};

// An ISBN-10 (its check digit checked, then 978 before its first 9 digits and the EAN check digit
// after them, its hyphens kept and one after 978) or an ISBN-13 starting 978 or 979.
IsbnReading ReadIsbn(std::string_view text);

// "ISBN 978-3-16-148410-0" when hyphens or spaces were typed, "ISBN 9783161484100" otherwise.
std::string IsbnLine(const Isbn& isbn);

// The ISBN-13's EAN-13, its line filled in.
EanResult EncodeIsbn(std::string_view text, const AddOn& addOn = {});

struct Issn {
    std::string characters;  // 8: seven digits and the check digit, 0 to 9 or X
    bool hyphenated = false; // a hyphen or space was typed between two of them
};

struct IssnReading {
    Issn issn;
    Refusal refusal;

    explicit operator bool() const { return !refusal; }
};

IssnReading ReadIssn(std::string_view text);

// "ISSN 0317-8471", the standard form, when a hyphen or space was typed; "ISSN 03178471" else.
std::string IssnLine(const Issn& issn);

// 977, the ISSN's seven digits without its check digit, the 2-digit variant (read for its digits
// alone; 00 when it has none) and the EAN check digit, its line filled in. The add-on, mostly
// the 2-digit issue number, follows as on any EAN-13.
EanResult EncodeIssn(std::string_view text, std::string_view variantText = {},
                     const AddOn& issue = {});

} // namespace stripewell
