#pragma once

#include <array>
#include <string>
#include <string_view>

namespace stripewell {

// Why an encoder refused what it was given. The kind says which rule was broken; the facts are
// the values a front end needs to word it, each filled in only by the kinds that name it.
enum class RefusalKind {
    None,
    NoNumber,          // number
    Ean13Length,       // given (digits)
    Ean8Length,        // given (digits)
    IsbnLength,        // given (digits and Xs)
    IssnLength,        // given (digits and Xs)
    CheckDigit,        // number, checked, typedCheck, neededCheck
    Character,         // number, character, position
    XNotCheckDigit,    // number, position
    IsbnPrefix,        // prefix
    IssnVariantLength, // given (digits)
    AddOnLength,       // given, needed (digits)
    AddOnOnEan8,
};

// The numbers a refusal can be about.
enum class NumberKind { Ean13, Ean8, Isbn, Isbn10, Isbn13, Issn };

struct NumberKindRow {
    NumberKind kind;
    std::string_view name;
};

inline constexpr std::array<NumberKindRow, 6> NumberKindTable = {{
    {NumberKind::Ean13, "EAN-13"},
    {NumberKind::Ean8, "EAN-8"},
    {NumberKind::Isbn, "ISBN"},
    {NumberKind::Isbn10, "ISBN-10"},
    {NumberKind::Isbn13, "ISBN-13"},
    {NumberKind::Issn, "ISSN"},
}};

constexpr std::string_view Name(NumberKind kind) {
    return NumberKindTable[static_cast<std::size_t>(kind)].name;
}

struct Refusal {
    RefusalKind kind = RefusalKind::None;
    NumberKind number = NumberKind::Ean13;
    std::size_t given = 0;    // how many digits (or characters) were given
    std::size_t needed = 0;   // how many digits the add-on must have
    std::string checked;      // the digits the check digit checks
    char typedCheck = 0;      // '0' to '9', or 'X'
    char neededCheck = 0;     // likewise
    char32_t character = 0;   // as typed; U+FFFD for a byte that is no UTF-8
    std::size_t position = 0; // of that character in the text, counted in characters from 1
    std::string prefix;       // the first three digits of an ISBN-13

    explicit operator bool() const { return kind != RefusalKind::None; }
    bool operator==(const Refusal&) const = default;
};

} // namespace stripewell
