#pragma once

#include "encoding/Refusal.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace stripewell {

// A refusal's text with its facts in braces: {number} the number's name, {given digits} and
// {needed digits} a count with its noun ("1 digit", "11 digits"), {digits given} the count in a
// clause ("1 digit was given", "3 digits were given"), {checked}, {typed check}, {needed check},
// {digit}, {restored} and {text}.
struct RefusalWording {
    RefusalKind kind;
    std::string_view text;
};

// The refusal in the words of the table's row for its kind; empty for no refusal or no row.
std::string Word(const Refusal& refusal, std::span<const RefusalWording> table);

// What the main window says of each refusal, in its message box.
inline constexpr std::array<RefusalWording, 10> WindowRefusals = {{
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
}};

inline std::string WindowText(const Refusal& refusal) {
    return Word(refusal, WindowRefusals);
}

} // namespace stripewell
