#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace stripewell {

// Why Make refused what it was given. The kind says which rule was broken; the facts are the
// values a front end needs to word it, each filled in only by the kinds that name it. Each front
// end words a refusal from a table of its own, keyed by the kind (RefusalWording.h).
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
};

// What the refused number most likely is, for a length no type takes: a front end may suggest
// what to type instead.
enum class RefusalHint {
    None,
    UpcEShortForm,    // 7 digits given as UPC-A: UPC-E's short form
    LostLeadingZeros, // a few digits short of a length its type takes: restored has them back
    AsUpcA,           // a UPC-A number that UPC-E cannot compress, and UPC-A can print
    CheckOptional,    // a check digit that may be left out, and is then worked out
};

// The numbers a refusal can be about.
enum class NumberKind { UpcA, UpcE };

struct NumberKindRow {
    NumberKind kind;
    std::string_view name;
};

inline constexpr std::array<NumberKindRow, 2> NumberKindTable = {{
    {NumberKind::UpcA, "UPC-A"},
    {NumberKind::UpcE, "UPC-E"},
}};

constexpr std::string_view Name(NumberKind kind) {
    return NumberKindTable[static_cast<std::size_t>(kind)].name;
}

struct Refusal {
    RefusalKind kind = RefusalKind::None;
    RefusalHint hint = RefusalHint::None;
    NumberKind number = NumberKind::UpcA;
    int given = 0;        // how many digits were given
    int needed = 0;       // how many digits the add-on must have
    std::string checked;  // the digits the check digit checks, or the number to compress
    char typedCheck = 0;  // '0' to '9'
    char neededCheck = 0; // likewise
    char digit = 0;       // the digit that breaks the rule
    std::string restored; // with hint LostLeadingZeros: the number with its zeros back
    std::string text;     // as typed, for a point size that is no number

    explicit operator bool() const { return kind != RefusalKind::None; }
    bool operator==(const Refusal&) const = default;
};

} // namespace stripewell
