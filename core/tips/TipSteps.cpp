// SPDX-License-Identifier: MIT
#include "tips/TipSteps.h"

#include "settings/SettingsModel.h"

#include <cstdint>

namespace stripewell::tips {

namespace {

using settings::TipSection;
constexpr std::string_view TipsSection = "Tips";

// Positions are stored as the integers they work out to; one past the largest integer is
// stored as text, which reads back as the default.
void WritePosition(settings::SettingsFile& file, std::int64_t position) {
    file.WriteString(TipSection, "Position", std::to_string(position));
}

} // namespace

TipStep NextTip(settings::SettingsFile& file) {
    TipStep step;
    if (!file.SectionExists(TipSection)) {
        return step;
    }
    int position = file.ReadInteger(TipSection, "Position", 0);
    const int maximum = file.ReadInteger(TipSection, "Maximum", 1);
    std::string tip = file.ReadString(TipsSection, std::to_string(position), MissingTip);
    if (tip == MissingTip) {
        position = 0;
        WritePosition(file, 0);
        tip = file.ReadString(TipsSection, "0", MissingTip);
        if (tip == MissingTip) {
            step.outcome = TipStep::Outcome::StoreBad;
            return step;
        }
    }
    step.outcome = TipStep::Outcome::Shown;
    step.caption = "Tip " + std::to_string(std::int64_t{position} + 1) + " of " +
                   std::to_string(std::int64_t{maximum} + 1);
    step.text = std::move(tip);
    WritePosition(file, std::int64_t{position} + 1);
    return step;
}

TipStep PreviousTip(settings::SettingsFile& file) {
    if (!file.SectionExists(TipSection)) {
        return {};
    }
    const int position = file.ReadInteger(TipSection, "Position", 0);
    if (position == 1) {
        WritePosition(file, file.ReadInteger(TipSection, "Maximum", 0));
    } else if (position == 0) {
        WritePosition(file, std::int64_t{file.ReadInteger(TipSection, "Maximum", 0)} - 1);
    } else {
        WritePosition(file, std::int64_t{position} - 2);
    }
    return NextTip(file);
}

bool UpdateReminderDue(int monthStampNow, int monthStampInstalled) {
    return std::int64_t{monthStampNow} - monthStampInstalled > 100;
}

} // namespace stripewell::tips
