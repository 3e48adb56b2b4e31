// SPDX-License-Identifier: MIT
#include "encoding/MakeBarCode.h"

#include "encoding/CleanDigits.h"
#include "encoding/Ean.h"
#include "encoding/Encoded.h"
#include "encoding/FontFamily.h"
#include "encoding/PointSize.h"
#include "encoding/RefusalWording.h"
#include "encoding/StandardNumbers.h"
#include "encoding/Supplement.h"
#include "encoding/UpcA.h"
#include "encoding/UpcE.h"

namespace stripewell {

namespace {

// A number of a length its type does not take. Seven digits given as UPC-A are UPC-E's short
// form. A number a few digits short of a length its type takes may have lost its leading zeros,
// as a spreadsheet drops them from a column it reads as numbers; fewer digits than that are no
// number that lost only zeros.
Encoded WrongLength(RefusalKind kind, SymbolType symbol, const std::string& digits) {
    Refusal refusal;
    refusal.kind = kind;
    refusal.number = symbol == SymbolType::UpcA ? NumberKind::UpcA : NumberKind::UpcE;
    refusal.given = digits.size();
    const std::size_t count = digits.size();
    const std::size_t padded = count >= 8 && count <= 10                                  ? 11
                               : symbol == SymbolType::UpcE && (count == 5 || count == 6) ? 7
                                                                                          : 0;
    if (symbol == SymbolType::UpcA && count == 7) {
        refusal.hint = RefusalHint::UpcEShortForm;
    } else if (symbol == SymbolType::UpcA && count == 13) {
        refusal.hint = RefusalHint::AsEan13;
    } else if (padded != 0) {
        refusal.hint = RefusalHint::LostLeadingZeros;
        refusal.restored = std::string(padded - count, '0') + digits;
    }
    return Encoded::Failure(std::move(refusal));
}

Encoded EncodeSymbol(const std::string& digits, SymbolType symbol, SupplementKind supplement) {
    const std::size_t n = digits.size();
    if (n == 0) {
        Refusal refusal;
        refusal.kind = RefusalKind::NoNumber;
        refusal.number = symbol == SymbolType::UpcA ? NumberKind::UpcA : NumberKind::UpcE;
        return Encoded::Failure(std::move(refusal));
    }
    if (symbol == SymbolType::UpcA) {
        if (n < 11 || n > 12) {
            return WrongLength(RefusalKind::UpcALength, symbol, digits);
        }
        return EncodeUpcA(digits);
    }
    if (n == 7) {
        return EncodeUpcEShort(digits, supplement);
    }
    if (n < 11) {
        return WrongLength(RefusalKind::UpcEShortLength, symbol, digits);
    }
    if (n > 12) {
        return WrongLength(RefusalKind::UpcETooLong, symbol, digits);
    }
    return EncodeUpcEFromUpcA(digits, supplement);
}

Encoded EncodeSupplement(const std::string& digits, SupplementKind supplement) {
    const auto* row = FindByKind(supplement);
    if (supplement == SupplementKind::None) {
        return Encoded::Piece({});
    }
    if (static_cast<int>(digits.size()) != row->digits) {
        Refusal refusal;
        refusal.kind = RefusalKind::AddOnLength;
        refusal.given = digits.size();
        refusal.needed = static_cast<std::size_t>(row->digits);
        return Encoded::Failure(std::move(refusal));
    }
    return Encoded::Piece(supplement == SupplementKind::FiveDigit ? EncodeSupplement5(digits)
                                                                  : EncodeSupplement2(digits));
}

MakeResult Failed(MakeResult result, MakeFailure failure, Refusal refusal) {
    result.Failure = failure;
    result.ErrorMessage = WindowText(refusal);
    result.Refused = std::move(refusal);
    return result;
}

} // namespace

std::optional<int> PointSizeOf(const MakeInputs& inputs) {
    return inputs.PointSize ? inputs.PointSize : ParseDecimalInteger(inputs.PointSizeText);
}

namespace {

// An ISBN or ISSN keeps its hyphens and its X, which its line and a second reading need.
std::string TrimmedSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
}

EanResult EncodeEan(const MakeInputs& in) {
    const AddOn addOn{in.Supplement, in.SupplementText};
    switch (in.Symbol) {
    case SymbolType::Ean8:
        return EncodeEan8(in.NumberText, addOn);
    case SymbolType::Isbn:
        return EncodeIsbn(in.NumberText, addOn);
    case SymbolType::Issn:
        return EncodeIssn(in.NumberText, {}, addOn);
    default:
        return EncodeEan13(in.NumberText, addOn);
    }
}

// The EAN encoders read the number and the add-on in the same order as the UPC ones, and the
// point size after both.
MakeResult MakeEan(const MakeInputs& in) {
    MakeResult result;
    const bool standardNumber = in.Symbol == SymbolType::Isbn || in.Symbol == SymbolType::Issn;
    result.CleanedNumber =
        standardNumber ? TrimmedSpaces(in.NumberText) : CleanDigits(in.NumberText);
    const EanResult made = EncodeEan(in);
    const bool addOnRefused = made.refusal.kind == RefusalKind::AddOnLength ||
                              made.refusal.kind == RefusalKind::AddOnOnEan8;
    if (!made && !addOnRefused) {
        return Failed(std::move(result), MakeFailure::Input, made.refusal);
    }
    if (in.Supplement != SupplementKind::None) {
        result.CleanedSupplement = CleanDigits(in.SupplementText);
    }
    if (!made) {
        return Failed(std::move(result), MakeFailure::Input, made.refusal);
    }
    const std::optional<int> pointSize = PointSizeOf(in);
    if (!pointSize) {
        Refusal refusal;
        refusal.kind = RefusalKind::PointSizeNotNumber;
        refusal.text = in.PointSizeText;
        return Failed(std::move(result), MakeFailure::PointSizeNotNumber, std::move(refusal));
    }
    result.Made = true;
    result.Data = made.code.data;
    result.FontFamily = SelectFontFamily(in.Symbol, in.Height, in.HumanReadable);
    result.Height = in.Height;
    result.PointSizeValue = *pointSize;
    result.Digits = made.code.digits;
    result.Line = made.code.line;
    return result;
}

} // namespace

MakeResult MakeBarCode(const MakeInputs& in) {
    if (EanSymbolOf(in.Symbol)) {
        return MakeEan(in);
    }
    MakeResult result;
    result.CleanedNumber = CleanDigits(in.NumberText);

    const Encoded symbol = EncodeSymbol(result.CleanedNumber, in.Symbol, in.Supplement);
    if (!symbol) {
        return Failed(std::move(result), MakeFailure::Input, symbol.refusal());
    }

    // The supplement is read only once the number has passed, so its errors come second.
    if (in.Supplement != SupplementKind::None) {
        result.CleanedSupplement = CleanDigits(in.SupplementText);
    }
    const Encoded supplement =
        EncodeSupplement(result.CleanedSupplement.value_or(std::string()), in.Supplement);
    if (!supplement) {
        return Failed(std::move(result), MakeFailure::Input, supplement.refusal());
    }

    const std::optional<int> pointSize = PointSizeOf(in);
    if (!pointSize) {
        Refusal refusal;
        refusal.kind = RefusalKind::PointSizeNotNumber;
        refusal.text = in.PointSizeText;
        return Failed(std::move(result), MakeFailure::PointSizeNotNumber, std::move(refusal));
    }

    result.Made = true;
    result.Data = symbol.piece() + supplement.piece();
    result.FontFamily = SelectFontFamily(in.Symbol, in.Height, in.HumanReadable);
    result.Height = in.Height;
    result.PointSizeValue = *pointSize;
    const std::string& digits = result.CleanedNumber;
    const std::string eleven = digits.size() == 7
                                   ? ExpandUpcE(std::string_view(digits).substr(0, 6))
                                   : digits.substr(0, 11);
    result.UpcANumber = eleven + static_cast<char>('0' + UpcCheckDigit(eleven));
    result.Digits = result.UpcANumber;
    return result;
}

} // namespace stripewell
