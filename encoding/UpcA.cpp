/*
 * Turns eleven or twelve UPC-A digits into the fourteen characters of one bar code piece set in
 * the bar code font. The check digit is always computed from the first eleven digits, and a
 * twelfth digit that disagrees with it refuses the whole piece.
 */
#include "encoding/UpcA.h"

#include "encoding/CleanDigits.h"
#include "encoding/Messages.h"

namespace stripewell {

// Reads exactly the first eleven characters, so the text must hold at least eleven.
int UpcCheckDigit(std::string_view elevenDigits) {
    int sum = 0;
    for (std::size_t i = 0; i < 11; ++i) {
        // Even indices (the 1st, 3rd, … digit) weigh 3 and odd ones 1. For 03600029145 the even
        // digits sum to 14, giving 42, and the odd digits sum to 16, for 58 in all.
        sum += DigitValue(elevenDigits[i]) * (i % 2 == 0 ? 3 : 1);
    }
    // The outer % 10 turns a sum that is already a multiple of ten into 0 rather than 10. For 58
    // this gives (10 - 8) % 10 = 2.
    return (10 - sum % 10) % 10;
}

Encoded EncodeUpcA(std::string_view digits) {
    const int check = UpcCheckDigit(digits);
    // Only a twelve-digit text is compared. Eleven digits simply take the computed check.
    if (digits.size() == 12 && DigitValue(digits[11]) != check) {
        return Encoded::Failure(messages::BadChecksum);
    }

    std::string piece;
    // The piece is a space, the first digit's glyph, five glyphs, '|', five digits and the check
    // glyph: 1+1+5+1+5+1 = 14 characters.
    piece.reserve(14);
    piece += ' ';
    piece += static_cast<char>(digits[0] - 15); // left guard and the number system digit
    for (std::size_t i = 1; i <= 5; ++i) {
        piece += static_cast<char>(digits[i] + 17);
    }
    piece += '|';
    piece.append(digits.substr(6, 5));
    piece += static_cast<char>(81 + check); // check digit and right guard
    return Encoded::Piece(std::move(piece));
}

} // namespace stripewell
