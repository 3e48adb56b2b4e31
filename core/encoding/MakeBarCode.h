// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Refusal.h"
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
    // The point size as a number already read, as the command line reads it once; when given,
    // PointSizeText is not read.
    std::optional<int> PointSize;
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
    // The 12 digits of the UPC-A number the bar code stands for, its check digit last; a UPC-E
    // symbol stands for the UPC-A number it compresses. Empty when nothing was made.
    std::string UpcANumber;
    // The digits the symbol carries, its check digit last: the UPC-A number for UPC-A and UPC-E,
    // 13 for an EAN-13, ISBN or ISSN, 8 for an EAN-8. Empty when nothing was made.
    std::string Digits;
    // The human-readable line above an ISBN's or ISSN's symbol ("ISBN 978-3-16-148410-0");
    // empty for every other type.
    std::string Line;
    Refusal Refused;          // why nothing was made
    std::string ErrorMessage; // the refusal as the main window words it
};

MakeResult MakeBarCode(const MakeInputs& inputs);

// The point size the inputs ask for, as Make reads it; nothing when its text is no integer.
std::optional<int> PointSizeOf(const MakeInputs& inputs);

} // namespace stripewell
