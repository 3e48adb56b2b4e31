#include "encoding/MakeBarCode.h"

#include "encoding/CleanDigits.h"
#include "encoding/Encoded.h"
#include "encoding/FontFamily.h"
#include "encoding/Messages.h"
#include "encoding/PointSize.h"
#include "encoding/Supplement.h"
#include "encoding/UpcA.h"
#include "encoding/UpcE.h"

namespace stripewell {

namespace {

Encoded EncodeSymbol(const std::string& digits, SymbolType symbol, SupplementKind supplement) {
    const std::size_t n = digits.size();
    if (n == 0) {
        return Encoded::Failure(messages::NoNumber);
    }
    if (symbol == SymbolType::UpcA) {
        if (n < 11 || n > 12) {
            return Encoded::Failure(messages::UpcALength);
        }
        return EncodeUpcA(digits);
    }
    if (n == 7) {
        return EncodeUpcEShort(digits, supplement);
    }
    if (n < 11) {
        return Encoded::Failure(messages::UpcEShortLength);
    }
    if (n > 12) {
        return Encoded::Failure(messages::UpcETooLong);
    }
    return EncodeUpcEFromUpcA(digits, supplement);
}

Encoded EncodeSupplement(const std::string& digits, SupplementKind supplement) {
    switch (supplement) {
    case SupplementKind::FiveDigit:
        if (digits.size() != 5) {
            return Encoded::Failure(messages::Supplement5Length);
        }
        return Encoded::Piece(EncodeSupplement5(digits));
    case SupplementKind::TwoDigit:
        if (digits.size() != 2) {
            return Encoded::Failure(messages::Supplement2Length);
        }
        return Encoded::Piece(EncodeSupplement2(digits));
    case SupplementKind::None:
        break;
    }
    return Encoded::Piece({});
}

MakeResult Failed(MakeResult result, MakeFailure failure, std::string message) {
    result.Failure = failure;
    result.ErrorMessage = std::move(message);
    return result;
}

} // namespace

MakeResult MakeBarCode(const MakeInputs& in) {
    MakeResult result;
    result.CleanedNumber = CleanDigits(in.NumberText);

    const Encoded symbol = EncodeSymbol(result.CleanedNumber, in.Symbol, in.Supplement);
    if (!symbol) {
        return Failed(std::move(result), MakeFailure::Input, symbol.message());
    }

    // The supplement is read only once the number has passed, so its errors come second.
    if (in.Supplement != SupplementKind::None) {
        result.CleanedSupplement = CleanDigits(in.SupplementText);
    }
    const Encoded supplement =
        EncodeSupplement(result.CleanedSupplement.value_or(std::string()), in.Supplement);
    if (!supplement) {
        return Failed(std::move(result), MakeFailure::Input, supplement.message());
    }

    const std::optional<int> pointSize = ParseDecimalInteger(in.PointSizeText);
    if (!pointSize) {
        return Failed(std::move(result), MakeFailure::PointSizeNotNumber,
                      NotAnIntegerMessage(in.PointSizeText));
    }

    result.Made = true;
    result.Data = symbol.piece() + supplement.piece();
    result.FontFamily = SelectFontFamily(in.Symbol, in.Height, in.HumanReadable);
    result.Height = in.Height;
    result.PointSizeValue = *pointSize;
    return result;
}

} // namespace stripewell
