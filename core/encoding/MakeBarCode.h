#pragma once

#include "encoding/Types.h"

#include <optional>
#include <string>

namespace stripewell {

// The main window's choices at the moment Make is pressed.
struct MakeInputs {
    std::string NumberText;
    SymbolType Symbol = SymbolType::UpcA;
    SupplementKind Supplement = SupplementKind::None;
    std::string SupplementText;
    BarHeight Height = BarHeight::D;
    bool HumanReadable = true;
    std::string PointSizeText = "48";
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
