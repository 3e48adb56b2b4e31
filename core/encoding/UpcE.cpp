// SPDX-License-Identifier: MIT
#include "encoding/UpcE.h"

#include "encoding/CharacterMap.h"
#include "encoding/CleanDigits.h"
#include "encoding/UpcA.h"

#include <algorithm>
#include <optional>

namespace stripewell {

namespace {

// The number-system digit is printed only by the short form; the symbol always encodes 0.
std::string SymbolPiece(bool printNumberSystem, std::string_view sixDigits, int check,
                        SupplementKind supplement) {
    std::string piece(1, charmap::Space);
    if (printNumberSystem) {
        piece += charmap::UpcEPrintedDigit(0);
    }
    piece += charmap::UpcELeftGuard;
    for (int k = 1; k <= 6; ++k) {
        piece += static_cast<char>(sixDigits[k - 1] + UpcEParityOffset(k, check));
    }
    piece += charmap::UpcERightGuard;
    if (supplement == SupplementKind::None) {
        piece += charmap::UpcEPrintedDigit(check);
    }
    return piece;
}

struct Compression {
    std::string symbolDigits;
    std::string_view leftOut; // the digits the rule drops; they must all be zero
};

// The first of the four rules that matches d4 d5 d6 (and d11 for the last one).
std::optional<Compression> Compress(std::string_view d) {
    const int m = DigitValue(d[3]) * 100 + DigitValue(d[4]) * 10 + DigitValue(d[5]);
    if (m == 0 || m == 100 || m == 200) {
        return Compression{{d[1], d[2], d[8], d[9], d[10], d[3]}, d.substr(6, 2)};
    }
    if (m % 100 == 0) {
        return Compression{{d[1], d[2], d[3], d[9], d[10], '3'}, d.substr(6, 3)};
    }
    if (m % 10 == 0) {
        return Compression{{d[1], d[2], d[3], d[4], d[10], '4'}, d.substr(6, 4)};
    }
    if (d[10] >= '5') {
        return Compression{{d[1], d[2], d[3], d[4], d[5], d[10]}, d.substr(6, 4)};
    }
    return std::nullopt;
}

} // namespace

int UpcEParityOffset(int position, int checkDigit) {
    const charmap::DigitRun run = UpcEParityTable[checkDigit][position - 1] == 'O'
                                      ? charmap::UpcEOddDigit
                                      : charmap::UpcEEvenDigit;
    return run.zero - '0';
}

std::string ExpandUpcE(std::string_view x) {
    std::string d = "0";
    switch (x[5]) {
    case '0':
    case '1':
    case '2':
        d += x.substr(0, 2);
        d += x[5];
        d += "0000";
        d += x.substr(2, 3);
        break;
    case '3':
        d += x.substr(0, 3);
        d += "00000";
        d += x.substr(3, 2);
        break;
    case '4':
        d += x.substr(0, 4);
        d += "00000";
        d += x[4];
        break;
    default:
        d += x.substr(0, 5);
        d += "0000";
        d += x[5];
        break;
    }
    return d;
}

Encoded EncodeUpcEShort(std::string_view digits, SupplementKind supplement) {
    const std::string_view symbol = digits.substr(0, 6);
    const int typedCheck = DigitValue(digits[6]);
    if (const int needed = UpcCheckDigit(ExpandUpcE(symbol)); needed != typedCheck) {
        return Encoded::Failure(
            CheckDigitRefusal(NumberKind::UpcE, symbol, digits[6], needed, false));
    }
    return Encoded::Piece(SymbolPiece(true, symbol, typedCheck, supplement));
}

Encoded EncodeUpcEFromUpcA(std::string_view digits, SupplementKind supplement) {
    const std::string_view d = digits.substr(0, 11);
    const int check = UpcCheckDigit(d);
    if (digits.size() == 12 && DigitValue(digits[11]) != check) {
        return Encoded::Failure(CheckDigitRefusal(NumberKind::UpcE, d, digits[11], check, true));
    }
    // The number cannot be printed as UPC-E, but as the UPC-A number it is.
    const auto asUpcA = [d](RefusalKind kind, char digit) {
        Refusal refusal;
        refusal.kind = kind;
        refusal.hint = RefusalHint::AsUpcA;
        refusal.number = NumberKind::UpcE;
        refusal.checked = std::string(d);
        refusal.digit = digit;
        return Encoded::Failure(std::move(refusal));
    };
    const auto compression = Compress(d);
    if (!compression) {
        return asUpcA(RefusalKind::ProductCodeRange, d[10]);
    }
    // Refuse what would scan as another number than the one typed.
    if (d[0] != '0') {
        return asUpcA(RefusalKind::UpcENumberSystem, d[0]);
    }
    if (!std::ranges::all_of(compression->leftOut, [](char c) { return c == '0'; })) {
        return asUpcA(RefusalKind::NotCompressible, 0);
    }
    return Encoded::Piece(SymbolPiece(false, compression->symbolDigits, check, supplement));
}

} // namespace stripewell
