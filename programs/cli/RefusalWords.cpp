// SPDX-License-Identifier: MIT
#include "cli/RefusalWords.h"

#include "encoding/RefusalWording.h"

#include <algorithm>
#include <array>

namespace stripewell::cli {

namespace {

// clang-format off
constexpr std::array<RefusalWording, 19> Refusals = {{
    {RefusalKind::NoNumber,
     "no number to bar code: give the UPC number's 11 digits, 12 with its check digit"},
    {RefusalKind::UpcALength,
     "a UPC-A number has 11 digits, 12 with its check digit, and {digits given}"},
    {RefusalKind::UpcEShortLength,
     "UPC-E takes 7 digits (its short form) or the 11 or 12 digits of a UPC-A number to "
     "compress, and {digits given}"},
    {RefusalKind::UpcETooLong,
     "UPC-E takes 7 digits (its short form) or the 11 or 12 digits of a UPC-A number to "
     "compress, and {digits given}"},
    {RefusalKind::CheckDigit, "the check digit {typed check} is wrong: {checked} needs {needed check}"},
    {RefusalKind::ProductCodeRange,
     "product code must range from 5 through 9: to compress {checked} to UPC-E, its 11th digit "
     "(the last before the check digit) must be 5 to 9 when its 6th is not 0, and it is {digit}"},
    {RefusalKind::UpcENumberSystem,
     "a UPC-E number must start with 0, and {checked} starts with {digit}"},
    {RefusalKind::NotCompressible,
     "the UPC-A number {checked} cannot be compressed to UPC-E: the digits UPC-E leaves out are "
     "not all 0"},
    {RefusalKind::AddOnLength,
     "the supplemental code must be {needed digits} long, and {digits given}"},
    {RefusalKind::PointSizeNotNumber,
     "invalid point size '{text}' (expected a whole number of points, at least 1)"},
    {RefusalKind::Ean13Length,
     "an EAN-13 number has 12 digits, 13 with its check digit, and {digits given}"},
    {RefusalKind::Ean8Length,
     "an EAN-8 number has 7 digits, 8 with its check digit, and {digits given}"},
    {RefusalKind::IsbnLength, "an ISBN has 10 characters (an ISBN-10, whose check digit may be X) "
                              "or 13 digits (an ISBN-13), and this one has {given characters}"},
    {RefusalKind::IssnLength,
     "an ISSN has 8 characters, the last its check digit, which may be X, and this one has "
     "{given characters}"},
    {RefusalKind::Character,
     "an {number} has no {character} (character {position}): it is written with digits, an X "
     "for a check digit of 10, and hyphens or spaces between them"},
    {RefusalKind::XNotCheckDigit,
     "an X stands only for a check digit of 10, the last character of an {number}, and this X "
     "is character {position}"},
    {RefusalKind::IsbnPrefix,
     "an ISBN-13 starts with 978 or 979, and this one starts with {prefix}"},
    {RefusalKind::IssnVariantLength,
     "the variant of an ISSN's bar code has 2 digits (00 when none is given), and {digits given}"},
    {RefusalKind::AddOnOnEan8, "an EAN-8 takes no supplemental code: GS1 joins 2- and 5-digit "
                               "add-ons to UPC-A, UPC-E and EAN-13 only"},
}};

constexpr bool InKindOrder() {
    for (std::size_t i = 0; i < Refusals.size(); ++i) {
        if (static_cast<std::size_t>(Refusals[i].kind) != i + 1) {
            return false;
        }
    }
    return static_cast<std::size_t>(RefusalKind::AddOnOnEan8) == Refusals.size();
}
static_assert(InKindOrder(), "the command line words every kind, in its order");
// clang-format on

// What to type instead, by where the number came from: the command line's NUMBER, a CSV row, a
// line of a list.
struct HintWords {
    RefusalHint hint;
    std::string_view commandLine;
    std::string_view csvRow;
    std::string_view numberList;
};

// clang-format off
constexpr std::array<HintWords, 5> Hints = {{
    {RefusalHint::UpcEShortForm,
     "; 7 digits look like the short form of a UPC-E number: give --type E",
     "; 7 digits look like the short form of a UPC-E number: give the row the type E in a type "
     "column",
     "; 7 digits look like the short form of a UPC-E number, which a --numbers list cannot "
     "print: give it in a --csv file with a type column of E"},
    {RefusalHint::LostLeadingZeros,
     "",
     "; a spreadsheet may have dropped leading zeros: give the column the text format, or write "
     "the number as {restored}",
     "; if it lost leading zeros, write the number as {restored}"},
    {RefusalHint::AsUpcA,
     "; it can be printed as UPC-A (--type A)",
     "; it can be printed as UPC-A (--type A)",
     "; it can be printed as UPC-A (--type A)"},
    {RefusalHint::CheckOptional,
     " (or give the number without its check digit)",
     " (or give the number without its check digit)",
     " (or give the number without its check digit)"},
    {RefusalHint::AsEan13,
     "; 13 digits look like an EAN-13 number: give --type EAN13",
     "; 13 digits look like an EAN-13 number: give the row the type EAN13 in a type column",
     "; 13 digits look like an EAN-13 number, which a --numbers list cannot print: give it in a "
     "--csv file with a type column of EAN13"},
}};
// clang-format on

// What to give when no number was given, by the number asked for; a UPC's is the table's row.
struct NoNumberWords {
    NumberKind number;
    std::string_view text;
};

constexpr std::array<NoNumberWords, 4> NoNumbers = {{
    {NumberKind::Ean13,
     "no number to bar code: give the EAN-13 number's 12 digits, 13 with its check digit"},
    {NumberKind::Ean8,
     "no number to bar code: give the EAN-8 number's 7 digits, 8 with its check digit"},
    {NumberKind::Isbn, "no ISBN to bar code: give its 10 or 13 characters"},
    {NumberKind::Issn, "no ISSN to bar code: give its 8 characters"},
}};

} // namespace

std::string RefusalWords(const Refusal& refusal, NumberSource source) {
    const auto* noNumber = std::ranges::find(NoNumbers, refusal.number, &NoNumberWords::number);
    std::string words = refusal.kind == RefusalKind::NoNumber && noNumber != NoNumbers.end()
                            ? std::string(noNumber->text)
                            : Word(refusal, Refusals);
    const auto* hint = std::ranges::find(Hints, refusal.hint, &HintWords::hint);
    if (hint != Hints.end()) {
        const std::string_view text = source == NumberSource::CsvRow       ? hint->csvRow
                                      : source == NumberSource::NumberList ? hint->numberList
                                                                           : hint->commandLine;
        // Worded as if it were a row of the refusal's own kind.
        const RefusalWording row[] = {{refusal.kind, text}};
        words += Word(refusal, row);
    }
    return words;
}

} // namespace stripewell::cli
