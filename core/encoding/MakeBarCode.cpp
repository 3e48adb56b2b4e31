#include "encoding/MakeBarCode.h"

#include "encoding/CleanDigits.h"
#include "encoding/Encoded.h"
#include "encoding/FontFamily.h"
#include "encoding/PointSize.h"
#include "encoding/RefusalWording.h"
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

MakeResult MakeBarCode(const MakeInputs& in) {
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
    return result;
}

} // namespace stripewell
