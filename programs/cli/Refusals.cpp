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

} // namespace

std::string RefusalText(const MakeResult& result) {
    const std::string_view message = result.ErrorMessage;
    const std::string& digits = result.CleanedNumber;
    if (message == messages::NoNumber) {
        return "no number to bar code: give the UPC number's 11 digits, 12 with its check digit";
    }
    if (message == messages::UpcALength) {
        return "a UPC-A number has 11 digits, 12 with its check digit, and " +
               DigitsGiven(digits.size());
    }
    if (message == messages::UpcEShortLength || message == messages::UpcETooLong) {
        return "UPC-E takes 7 digits (its short form) or the 11 or 12 digits of a UPC-A number to "
               "compress, and " +
               DigitsGiven(digits.size());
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
