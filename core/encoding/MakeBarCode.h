#pragma once

#include "encoding/Types.h"

#include <optional>
#include <string>

namespace stripewell {

// The main window's choices at the moment Make is pressed.
struct MakeInputs {
    std::string NumberText;
    SymbolType Symbol = DefaultSymbolType;
    SupplementKind Supplement = SupplementKind::None;
    std::string SupplementText;
    BarHeight Height = DefaultBarHeight;
    bool HumanReadable = true;
    std::string PointSizeText = std::string(DefaultPointSize);
};

enum class MakeFailure {
    None,
    Input,             // a check of the number or supplement failed: shown in the window
    PointSizeNotNumber // the point size text is no integer: goes to the general error handler
};

struct MakeResult {
    bool Made = false;
    MakeFailure Failure = MakeFailure::None;
    std::string CleanedNumber;
    std::optional<std::string> CleanedSupplement; // present exactly when the supplement was read
    std::string Data;
    std::string FontFamily;
    BarHeight Height = BarHeight::D; // the bar height the family was chosen for
    int PointSizeValue = 0;
    std::string ErrorMessage;
};

MakeResult MakeBarCode(const MakeInputs& inputs);

} // namespace stripewell
