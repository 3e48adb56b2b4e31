#include "cli/RefusalWords.h"

#include "encoding/RefusalWording.h"

#include <algorithm>
#include <array>

namespace stripewell::cli {

namespace {

// clang-format off
constexpr std::array<RefusalWording, 10> Refusals = {{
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
}};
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
constexpr std::array<HintWords, 4> Hints = {{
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
}};
// clang-format on

} // namespace

std::string RefusalWords(const Refusal& refusal, NumberSource source) {
    std::string words = Word(refusal, Refusals);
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
