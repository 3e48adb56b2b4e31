// SPDX-License-Identifier: MIT
#pragma once

#include "settings/SettingsFile.h"

#include <string>
#include <string_view>

namespace stripewell::tips {

inline constexpr std::string_view TipsMissingWarning =
    "The Tip-of-the-Day file could not be found! Please re-install this product.";
inline constexpr std::string_view TipsBadWarning =
    "The Tip-of-the-Day file is bad! Please re-install this product.";

// A missing tip reads as this, and a tip of exactly this text counts as missing.
inline constexpr std::string_view MissingTip = "XXXX";

// What one step through the tips found.
struct TipStep {
    enum class Outcome {
        Shown,        // text and caption hold the tip and "Tip n of m"
        StoreMissing, // no section "TipoftheDay": nothing was read or written
        StoreBad,     // no tip at "Position" nor at 0: "Position" is now 0, the tip area empties
    };
    Outcome outcome = Outcome::StoreMissing;
    std::string text;
    std::string caption;

    bool operator==(const TipStep&) const = default;
};

// Shows the tip at "Position" and stores the position after it. Forward stepping wraps at the
// first missing tip, not at "Maximum", which serves the caption only. Throws SettingsWriteError.
TipStep NextTip(settings::SettingsFile& file);

// Moves "Position" back so that NextTip shows the tip before the one on screen, wrapping from
// the first tip to "Maximum", then takes that step.
TipStep PreviousTip(settings::SettingsFile& file);

// The update reminder is due 13 or more calendar months after the installation month.
bool UpdateReminderDue(int monthStampNow, int monthStampInstalled);

} // namespace stripewell::tips
