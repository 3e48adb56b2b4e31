#pragma once

#include "encoding/Refusal.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace stripewell {

// A refusal's text with the facts in braces: {number} the number's name, {given digits} and
// {given characters} the count given with its noun ("1 digit", "11 digits"), {needed digits}
// likewise, {checked}, {typed check}, {needed check}, {character} (quoted, or U+XXXX for a
// control character), {position} and {prefix}.
struct RefusalWording {
    RefusalKind kind;
    std::string_view text;
};

// One row per kind but None, in the order of RefusalKind.
inline constexpr std::array<RefusalWording, 12> EnglishRefusals = {{
    {RefusalKind::NoNumber, "no {number} to bar code"},
    {RefusalKind::Ean13Length,
     "an EAN-13 number has 12 digits, 13 with its check digit, and this one has {given digits}"},
    {RefusalKind::Ean8Length,
     "an EAN-8 number has 7 digits, 8 with its check digit, and this one has {given digits}"},
    {RefusalKind::IsbnLength, "an ISBN has 10 characters (an ISBN-10, whose check digit may be X) "
                              "or 13 digits (an ISBN-13), and this one has {given characters}"},
    {RefusalKind::IssnLength,
     "an ISSN has 8 characters, the last its check digit, which may be X, and this one has "
     "{given characters}"},
    {RefusalKind::CheckDigit,
     "the check digit {typed check} is wrong: the {number} {checked} needs {needed check}"},
    {RefusalKind::Character,
     "an {number} has no {character} (character {position}): it is written with digits, an X "
     "for a check digit of 10, and hyphens or spaces between them"},
    {RefusalKind::XNotCheckDigit,
     "an X stands only for a check digit of 10, the last character of an {number}, and this X "
     "is character {position}"},
    {RefusalKind::IsbnPrefix,
     "an ISBN-13 starts with 978 or 979, and this one starts with {prefix}"},
    {RefusalKind::IssnVariantLength,
     "the variant of an ISSN's bar code has 2 digits (00 when none is given), and this one has "
     "{given digits}"},
    {RefusalKind::AddOnLength,
     "the supplemental code must be {needed digits} long, and this one has {given digits}"},
    {RefusalKind::AddOnOnEan8, "an EAN-8 takes no supplemental code: GS1 joins 2- and 5-digit "
                               "add-ons to UPC-A, UPC-E and EAN-13 only"},
}};

// The refusal in the words of the table's row for its kind; empty for no refusal or no row.
std::string Word(const Refusal& refusal, std::span<const RefusalWording> table);

inline std::string EnglishText(const Refusal& refusal) {
    return Word(refusal, EnglishRefusals);
}

} // namespace stripewell
