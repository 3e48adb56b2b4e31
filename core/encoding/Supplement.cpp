// SPDX-License-Identifier: MIT
#include "encoding/Supplement.h"

#include "encoding/CharacterMap.h"
#include "encoding/CleanDigits.h"

namespace stripewell {

namespace {

char InSet(char set, char digit) {
    // Set A maps a digit's value through AddOnOddDigit, and any other set letter through
    // AddOnEvenDigit.
    return (set == 'A' ? charmap::AddOnOddDigit : charmap::AddOnEvenDigit)(DigitValue(digit));
}

template <std::size_t N, typename CharOf> std::string SupplementPiece(CharOf charOf) {
    // Space and start come first, then N characters with a separator between each two: 2N + 1 in
    // all, 5 for two digits and 11 for five.
    std::string piece{charmap::Space, charmap::AddOnStart};
    for (std::size_t k = 1; k <= N; ++k) {
        if (k > 1) {
            piece += charmap::AddOnSeparator;
        }
        piece += charOf(static_cast<int>(k));
    }
    return piece;
}

} // namespace

char Supplement2Char(std::string_view twoDigits, int position) {
    static constexpr std::array<std::string_view, 4> sets = {"AA", "AB", "BA", "BB"};
    const int value = DigitValue(twoDigits[0]) * 10 + DigitValue(twoDigits[1]);
    // The value modulo 4 picks the sets: "34" is 34, 34 % 4 is 2, giving "BA", so its 3 takes set
    // B and its 4 set A.
    return InSet(sets[value % 4][position - 1], twoDigits[position - 1]);
}

char Supplement5Char(int checksum, char digit, int position) {
    return InSet(Supplement5ParityTable[checksum][position - 1], digit);
}

std::string EncodeSupplement2(std::string_view twoDigits) {
    return SupplementPiece<2>([&](int k) { return Supplement2Char(twoDigits, k); });
}

std::string EncodeSupplement5(std::string_view s) {
    // Positions 1, 3 and 5 weigh 3 and positions 2 and 4 weigh 9: "52495" gives 42 + 99 = 141, so
    // t % 10 picks row 1, "BABAA".
    const int t = 3 * (DigitValue(s[0]) + DigitValue(s[2]) + DigitValue(s[4])) +
                  9 * (DigitValue(s[1]) + DigitValue(s[3]));
    return SupplementPiece<5>([&](int k) { return Supplement5Char(t % 10, s[k - 1], k); });
}

} // namespace stripewell
