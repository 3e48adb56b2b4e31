// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace stripewell {

// Why an encoder or Make refused what it was given. The kind says which rule was broken; the
// facts are the values a front end needs to word it, each filled in only by the kinds that name
// it. Each front end words a refusal from a table of its own, keyed by the kind
// (RefusalWording.h).
enum class RefusalKind {
    None,
    NoNumber,           // number
    UpcALength,         // number, given; hint
    UpcEShortLength,    // number, given; hint: fewer than 11 digits and not 7
    UpcETooLong,        // number, given: more than 12 digits
    CheckDigit,         // number, checked, typedCheck, neededCheck; hint
    ProductCodeRange,   // checked (the UPC-A number to compress), digit: its 11th digit
    UpcENumberSystem,   // checked, digit: its first digit
    NotCompressible,    // checked
    AddOnLength,        // given, needed (digits)
    PointSizeNotNumber, // text
    Ean13Length,        // given (digits)
    Ean8Length,         // given (digits)
    IsbnLength,         // given (digits and Xs)
    IssnLength,         // given (digits and Xs)
    Character,          // number, character, position
    XNotCheckDigit,     // number, position
    IsbnPrefix,         // prefix
    IssnVariantLength,  // given (digits)
    AddOnOnEan8,
};

// What the refused number most likely is, for a length no type takes: a front end may suggest
// what to type instead.
enum class RefusalHint {
    None,
    UpcEShortForm,    // 7 digits given as UPC-A: UPC-E's short form
    LostLeadingZeros, // a few digits short of a length its type takes: restored has them back
    AsUpcA,           // a UPC-A number that UPC-E cannot compress, and UPC-A can print
    CheckOptional,    // a check digit that may be left out, and is then worked out
    AsEan13,          // 13 digits given as UPC-A: an EAN-13 number, which EAN-13 prints
};

// The numbers a refusal can be about.
enum class NumberKind { UpcA, UpcE, Ean13, Ean8, Isbn, Isbn10, Isbn13, Issn };

struct NumberKindRow {
    NumberKind kind;
    std::string_view name;
};

inline constexpr std::array<NumberKindRow, 8> NumberKindTable = {{
    {NumberKind::UpcA, "UPC-A"},
    {NumberKind::UpcE, "UPC-E"},
    {NumberKind::Ean13, "EAN-13"},
    {NumberKind::Ean8, "EAN-8"},
    {NumberKind::Isbn, "ISBN"},
    {NumberKind::Isbn10, "ISBN-10"},
    {NumberKind::Isbn13, "ISBN-13"},
    {NumberKind::Issn, "ISSN"},
}};

constexpr bool InNumberKindOrder() {
    for (std::size_t i = 0; i < NumberKindTable.size(); ++i) {
        if (static_cast<std::size_t>(NumberKindTable[i].kind) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InNumberKindOrder(), "the number kind table is in the order of NumberKind");

constexpr std::string_view Name(NumberKind kind) {
    return NumberKindTable[static_cast<std::size_t>(kind)].name;
}

struct Refusal {
    RefusalKind kind = RefusalKind::None;
    RefusalHint hint = RefusalHint::None;
    NumberKind number = NumberKind::UpcA;
    std::size_t given = 0;    // how many digits (or characters) were given
    std::size_t needed = 0;   // how many digits the add-on must have
    std::string checked;      // the digits the check digit checks, or the number to compress
    char typedCheck = 0;      // '0' to '9', or 'X'
    char neededCheck = 0;     // likewise
    char digit = 0;           // the digit that breaks the rule
    std::string restored;     // with hint LostLeadingZeros: the number with its zeros back
    std::string text;         // as typed, for a point size that is no number
    char32_t character = 0;   // as typed; U+FFFD for a byte that is no UTF-8
    std::size_t position = 0; // of that character in the text, counted in characters from 1
    std::string prefix;       // the first three digits of an ISBN-13

    explicit operator bool() const { return kind != RefusalKind::None; }
    bool operator==(const Refusal&) const = default;
};

} // namespace stripewell
