// SPDX-License-Identifier: MIT
#pragma once

#include "settings/FileStore.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsModel.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stripewell::startup {

// The user's folder as a start finds it.
struct UserFolder {
    bool found = false;
    std::string path;    // the documents folder's subfolder, ending with a separator
    std::string warning; // when it was not found: what the user is told
};

// Finds the user's folder under the documents location; when the location is empty,
// documentsProblem says why there is none (platform::DocumentsFolderProblem). A folder that is
// not there yet is made and filled as an installer would (setup::SetUpUserFolder); one that
// cannot be made counts as not found. The warning says what is wrong and that the settings will
// not be kept, or, when the installation cannot fill the folder, asks for a re-installation.
UserFolder FindUserFolder(const std::string& documentsLocation, const std::string& documentsProblem,
                          const std::filesystem::path& dataFolder,
                          std::string_view settingsFileName, settings::FileStore& files);

// The last step of a start.
enum class LastStep {
    UpdateReminder,     // the reminder, then the tip box takes tipsEnabled
    TipsMissingWarning, // the settings file holds no tips
    TipOfTheDay,        // the tip box takes tipsEnabled; the tip window shows when it is on
};

// What a start with a user's folder does, in order: the writes (one replacement of the file),
// then the stored state into the windows, then the last step.
struct StartupPlan {
    bool firstStart = false; // the file had no settings yet: the writes seed it
    std::vector<settings::SettingWrite> writes;
    std::optional<settings::StoredSettings> stored; // none on a first start
    bool clipboardNoteDue = false;                  // before the first copy of this run
    int monthStampNow = 0;                          // both 0 when this start counts as the first
    int monthStampInstalled = 0;
    LastStep lastStep = LastStep::TipOfTheDay;
    bool tipsEnabled = true;
};

// The window's place, which a first start stores, and this month's stamp (settings::MonthStamp).
struct StartFacts {
    int left = 0;
    int top = 0;
    int monthStamp = 0;
};

// Reads the settings file and decides the start; writes nothing.
StartupPlan PlanStartup(const settings::SettingsFile& file, const StartFacts& facts);

// The later writes of what the start decided: "Stop Showing This Message" in the update
// reminder (the installation month becomes this month), the tip box's choice, and "Don't show
// this warning box again" in the clipboard note.
settings::SettingWrite ReminderStoppedWrite(int monthStamp);
settings::SettingWrite TipsChoiceWrite(bool enabled);
settings::SettingWrite ClipboardNoteOffWrite();

} // namespace stripewell::startup
