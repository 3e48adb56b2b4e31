// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Refusal.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace stripewell {

// A refusal's text with its facts in braces: {number} the number's name, {given digits},
// {given characters} and {needed digits} a count with its noun ("1 digit", "11 digits"),
// {digits given} the count in a clause ("1 digit was given", "3 digits were given"), {checked},
// {typed check}, {needed check}, {digit}, {restored}, {text}, {character} (quoted, or U+XXXX for
// a control character), {position} and {prefix}.
struct RefusalWording {
    RefusalKind kind;
    std::string_view text;
};

// The refusal in the words of the table's row for its kind; empty for no refusal or no row.
std::string Word(const Refusal& refusal, std::span<const RefusalWording> table);

// What the main window says of each refusal, in its message box.
inline constexpr std::array<RefusalWording, 19> WindowRefusals = {{
    {RefusalKind::NoNumber, "Error, no number to bar code"},
    {RefusalKind::UpcALength, "Error, UPC-A must be 11 or 12 digits long"},
    {RefusalKind::UpcEShortLength, "Error, UPC-E codes must be 7 digits"},
    {RefusalKind::UpcETooLong, "Error, UPC-E is based on 11 data digits"},
    {RefusalKind::CheckDigit, "The checksum you entered is not correct"},
    {RefusalKind::ProductCodeRange, "Error, product code must range from 5 though 9"},
    {RefusalKind::UpcENumberSystem, "Error, UPC-E numbers must start with 0"},
    {RefusalKind::NotCompressible, "Error, this UPC-A number cannot be compressed to UPC-E"},
    {RefusalKind::AddOnLength, "This supplemental code must be {needed digits} long"},
    {RefusalKind::PointSizeNotNumber, "''{text}'' is not a valid integer value"},
    {RefusalKind::Ean13Length, "Error, EAN-13 must be 12 or 13 digits long"},
    {RefusalKind::Ean8Length, "Error, EAN-8 must be 7 or 8 digits long"},
    {RefusalKind::IsbnLength, "Error, an ISBN must be 10 or 13 characters long"},
    {RefusalKind::IssnLength, "Error, an ISSN must be 8 characters long"},
    {RefusalKind::Character, "Error, {character} is not part of an {number}"},
    {RefusalKind::XNotCheckDigit, "Error, X may only be the check digit of an {number}"},
    {RefusalKind::IsbnPrefix, "Error, an ISBN-13 must start with 978 or 979"},
    {RefusalKind::IssnVariantLength, "Error, the ISSN variant must be 2 digits long"},
    {RefusalKind::AddOnOnEan8, "Error, EAN-8 takes no supplemental code"},
}};

inline std::string WindowText(const Refusal& refusal) {
    return Word(refusal, WindowRefusals);
}

} // namespace stripewell
