#include "cli/Refusals.h"

#include "cli/Cli.h"
#include "encoding/Messages.h"
#include "encoding/UpcA.h"
#include "encoding/UpcE.h"
#include "text/SingleLine.h"

#include <string_view>

namespace stripewell::cli {

namespace {

std::string Digit(int value) {
    return std::string(1, static_cast<char>('0' + value));
}

// "1 digit was given", "3 digits were given".
std::string DigitsGiven(std::size_t digits) {
    return std::to_string(digits) + (digits == 1 ? " digit was given" : " digits were given");
}

// The check digit typed last and the digits it checks; the 7-digit UPC-E short form checks the
// UPC-A number its six symbol digits stand for.
std::string WrongCheckDigit(const std::string& digits) {
    const std::string checked = digits.substr(0, digits.size() - 1);
    const int expected =
        checked.size() == 6 ? UpcCheckDigit(ExpandUpcE(checked)) : UpcCheckDigit(checked);
    // UPC-A's check digit can be left out and is worked out; the short form must have it.
    return "the check digit " + std::string(1, digits.back()) + " is wrong: " + checked +
           " needs " + Digit(expected) +
           (checked.size() == 11 ? " (or give the number without its check digit)" : "");
}

constexpr std::string_view AsUpcA = "; it can be printed as UPC-A (--type A)";

// What a number of the wrong length most likely is. Seven digits given as UPC-A are UPC-E's short
// form. A number a few digits short of a length its type takes may have lost its leading zeros,
// as a spreadsheet drops them from a column it reads as numbers; fewer digits than that are no
// number that lost only zeros.
std::string LengthHint(const std::string& digits, bool upcA, NumberSource source) {
    const std::size_t count = digits.size();
    if (upcA && count == 7) {
        constexpr std::string_view ShortForm =
            "; 7 digits look like the short form of a UPC-E number";
        switch (source) {
        case NumberSource::CommandLine:
            return std::string(ShortForm) + ": give --type E";
        case NumberSource::CsvRow:
            return std::string(ShortForm) + ": give the row the type E in a type column";
        case NumberSource::NumberList:
            return std::string(ShortForm) +
                   ", which a --numbers list cannot print: give it in a --csv file with a type "
                   "column of E";
        }
    }
    const std::size_t padded = count >= 8 && count <= 10             ? 11
                               : !upcA && (count == 5 || count == 6) ? 7
                                                                     : 0;
    if (padded == 0 || source == NumberSource::CommandLine) {
        return {};
    }
    const std::string written = std::string(padded - count, '0') + digits;
    if (source == NumberSource::CsvRow) {
        return "; a spreadsheet may have dropped leading zeros: give the column the text format, "
               "or write the number as " +
               written;
    }
    return "; if it lost leading zeros, write the number as " + written;
}

} // namespace

std::string RefusalText(const MakeResult& result, NumberSource source) {
    const std::string_view message = result.ErrorMessage;
    const std::string& digits = result.CleanedNumber;
    if (message == messages::NoNumber) {
        return "no number to bar code: give the UPC number's 11 digits, 12 with its check digit";
    }
    if (message == messages::UpcALength) {
        return "a UPC-A number has 11 digits, 12 with its check digit, and " +
               DigitsGiven(digits.size()) + LengthHint(digits, true, source);
    }
    if (message == messages::UpcEShortLength || message == messages::UpcETooLong) {
        return "UPC-E takes 7 digits (its short form) or the 11 or 12 digits of a UPC-A number to "
               "compress, and " +
               DigitsGiven(digits.size()) + LengthHint(digits, false, source);
    }
    if (message == messages::BadChecksum) {
        return WrongCheckDigit(digits);
    }
    if (message == messages::ProductCodeRange) {
        return "product code must range from 5 through 9: to compress " + digits.substr(0, 11) +
               " to UPC-E, its 11th digit (the last before the check digit) must be 5 to 9 when "
               "its 6th is not 0, and it is " +
               digits.substr(10, 1) + std::string(AsUpcA);
    }
    if (message == messages::UpcENumberSystem) {
        return "a UPC-E number must start with 0, and " + digits.substr(0, 11) + " starts with " +
               digits.substr(0, 1) + std::string(AsUpcA);
    }
    if (message == messages::NotCompressible) {
        return "the UPC-A number " + digits.substr(0, 11) +
               " cannot be compressed to UPC-E: the digits UPC-E leaves out are not all 0" +
               std::string(AsUpcA);
    }
    if (message == messages::Supplement5Length || message == messages::Supplement2Length) {
        const bool five = message == messages::Supplement5Length;
        return std::string("the supplemental code must be ") + (five ? "5" : "2") +
               " digits long, and " + DigitsGiven(result.CleanedSupplement.value_or("").size());
    }
    return Said(message);
}

std::string TwelveDigits(const MakeResult& made) {
    const std::string& digits = made.CleanedNumber;
    const std::string eleven = digits.size() == 7
                                   ? ExpandUpcE(std::string_view(digits).substr(0, 6))
                                   : digits.substr(0, 11);
    return eleven + Digit(UpcCheckDigit(eleven));
}

} // namespace stripewell::cli
