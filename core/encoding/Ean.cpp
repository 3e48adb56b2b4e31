// SPDX-License-Identifier: MIT
#include "encoding/Ean.h"

#include "encoding/CharacterMap.h"
#include "encoding/CleanDigits.h"
#include "encoding/Supplement.h"

namespace stripewell {

namespace {

Refusal Refused(RefusalKind kind, NumberKind number, std::size_t given = 0) {
    Refusal refusal;
    refusal.kind = kind;
    refusal.number = number;
    refusal.given = given;
    return refusal;
}

EanResult Failed(Refusal refusal) {
    EanResult result;
    result.refusal = std::move(refusal);
    return result;
}

// The digits of the number with its check digit, or the refusal of its length or check digit.
EanResult Checked(std::string_view numberText, EanSymbol symbol) {
    const bool ean13 = symbol == EanSymbol::Ean13;
    const NumberKind number = ean13 ? NumberKind::Ean13 : NumberKind::Ean8;
    const std::size_t length = ean13 ? 13 : 8;
    std::string digits = CleanDigits(numberText);
    if (digits.empty()) {
        return Failed(Refused(RefusalKind::NoNumber, number));
    }
    if (digits.size() != length && digits.size() != length - 1) {
        return Failed(Refused(ean13 ? RefusalKind::Ean13Length : RefusalKind::Ean8Length, number,
                              digits.size()));
    }
    const std::string_view data = std::string_view(digits).substr(0, length - 1);
    const char check = static_cast<char>('0' + EanCheckDigit(data));
    if (digits.size() == length && digits.back() != check) {
        Refusal refusal = Refused(RefusalKind::CheckDigit, number);
        refusal.checked = std::string(data);
        refusal.typedCheck = digits.back();
        refusal.neededCheck = check;
        return Failed(std::move(refusal));
    }
    EanResult result;
    result.code.symbol = symbol;
    result.code.digits = std::string(data) + check;
    return result;
}

// The add-on's digits and its piece of the data string, or the refusal of its length.
EanResult WithAddOn(EanResult result, const AddOn& addOn) {
    if (addOn.kind == SupplementKind::None) {
        return result;
    }
    const std::size_t needed = addOn.kind == SupplementKind::TwoDigit ? 2 : 5;
    std::string digits = CleanDigits(addOn.text);
    if (digits.size() != needed) {
        Refusal refusal = Refused(RefusalKind::AddOnLength, NumberKind::Ean13, digits.size());
        refusal.needed = needed;
        return Failed(std::move(refusal));
    }
    result.code.data += needed == 2 ? EncodeSupplement2(digits) : EncodeSupplement5(digits);
    result.code.addOn = std::move(digits);
    return result;
}

} // namespace

int EanCheckDigit(std::string_view digits) {
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        sum += DigitValue(digits[i]) * ((digits.size() - i) % 2 == 1 ? 3 : 1);
    }
    return (10 - sum % 10) % 10;
}

EanResult EncodeEan13(std::string_view numberText, const AddOn& addOn) {
    EanResult result = Checked(numberText, EanSymbol::Ean13);
    if (!result) {
        return result;
    }
    const std::string& d = result.code.digits;
    std::string& data = result.code.data;
    const std::string_view sets = Ean13ParityTable[static_cast<std::size_t>(DigitValue(d[0]))];
    data += charmap::Ean13Opening(DigitValue(d[0]));
    for (std::size_t i = 1; i <= 6; ++i) {
        data += (sets[i - 1] == 'A' ? charmap::EanLeftOddDigit
                                    : charmap::EanLeftEvenDigit)(DigitValue(d[i]));
    }
    data += charmap::EanCentreGuard;
    for (std::size_t i = 7; i <= 12; ++i) {
        data += charmap::EanRightDigit(DigitValue(d[i]));
    }
    data += charmap::EanRightGuard;
    return WithAddOn(std::move(result), addOn);
}

EanResult EncodeEan8(std::string_view numberText, const AddOn& addOn) {
    EanResult result = Checked(numberText, EanSymbol::Ean8);
    if (!result) {
        return result;
    }
    if (addOn.kind != SupplementKind::None) {
        return Failed(Refused(RefusalKind::AddOnOnEan8, NumberKind::Ean8));
    }
    const std::string& d = result.code.digits;
    std::string& data = result.code.data;
    data += charmap::Ean8LeftGuard;
    for (std::size_t i = 0; i < 4; ++i) {
        data += charmap::EanLeftOddDigit(DigitValue(d[i]));
    }
    data += charmap::EanCentreGuard;
    for (std::size_t i = 4; i < 8; ++i) {
        data += charmap::EanRightDigit(DigitValue(d[i]));
    }
    data += charmap::EanRightGuard;
    return result;
}

} // namespace stripewell
