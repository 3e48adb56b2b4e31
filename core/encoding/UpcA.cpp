// SPDX-License-Identifier: MIT
#include "encoding/UpcA.h"

#include "encoding/CharacterMap.h"
#include "encoding/CleanDigits.h"

namespace stripewell {

int UpcCheckDigit(std::string_view elevenDigits) {
    int sum = 0;
    for (std::size_t i = 0; i < 11; ++i) {
        sum += DigitValue(elevenDigits[i]) * (i % 2 == 0 ? 3 : 1);
    }
    return (10 - sum % 10) % 10;
}

Refusal CheckDigitRefusal(NumberKind number, std::string_view checked, char typed, int needed,
                          bool optional) {
    Refusal refusal;
    refusal.kind = RefusalKind::CheckDigit;
    refusal.number = number;
    refusal.checked = std::string(checked);
    refusal.typedCheck = typed;
    refusal.neededCheck = static_cast<char>('0' + needed);
    refusal.hint = optional ? RefusalHint::CheckOptional : RefusalHint::None;
    return refusal;
}

Encoded EncodeUpcA(std::string_view digits) {
    const int check = UpcCheckDigit(digits);
    if (digits.size() == 12 && DigitValue(digits[11]) != check) {
        return Encoded::Failure(
            CheckDigitRefusal(NumberKind::UpcA, digits.substr(0, 11), digits[11], check, true));
    }

    std::string piece;
    piece.reserve(14);
    piece += charmap::Space;
    piece += charmap::UpcAOpening(DigitValue(digits[0]));
    for (std::size_t i = 1; i <= 5; ++i) {
        piece += charmap::UpcALeftDigit(DigitValue(digits[i]));
    }
    piece += charmap::UpcACentreGuard;
    for (std::size_t i = 6; i <= 10; ++i) {
        piece += charmap::UpcARightDigit(DigitValue(digits[i]));
    }
    piece += charmap::UpcAClosing(check);
    return Encoded::Piece(std::move(piece));
}

} // namespace stripewell
