// SPDX-License-Identifier: MIT
#include "startup/StartupPlan.h"

#include "install/DocumentsFolder.h"
#include "setup/UserSetup.h"
#include "tips/TipSteps.h"

#include <climits>
#include <system_error>

namespace stripewell::startup {

namespace {

using settings::SettingsSection;
using settings::SettingWrite;

SettingWrite IntegerWrite(std::string_view key, int value) {
    return SettingWrite::Integer(SettingsSection, settings::Rule(key).key, value);
}

constexpr std::string_view SettingsNotKept = " Your settings will not be kept.";

// "no home folder: HOME is not set" as a sentence of a message.
std::string Sentence(std::string_view reason) {
    std::string sentence(reason);
    if (!sentence.empty() && sentence.front() >= 'a' && sentence.front() <= 'z') {
        sentence.front() = static_cast<char>(sentence.front() - 'a' + 'A');
    }
    return sentence + ".";
}

} // namespace

UserFolder FindUserFolder(const std::string& documentsLocation, const std::string& documentsProblem,
                          const std::filesystem::path& dataFolder,
                          std::string_view settingsFileName, settings::FileStore& files) {
    UserFolder folder;
    folder.path = settings::DocumentsFolder(documentsLocation);
    if (folder.path.empty()) {
        const std::string_view why =
            documentsProblem.empty() ? install::NoDocumentsFolder : documentsProblem;
        folder.warning = Sentence(why) + std::string(SettingsNotKept);
        return folder;
    }
    std::error_code ignored;
    if (std::filesystem::is_directory(folder.path, ignored)) {
        folder.found = true;
        return folder;
    }
    const setup::UserSetupResult setup =
        setup::SetUpUserFolder(folder.path, dataFolder, settingsFileName, files);
    folder.found = static_cast<bool>(setup);
    if (setup.failure == setup::UserSetupFailure::NotInstalled) {
        folder.warning =
            "The folder " + folder.path + " is missing, please re-install this product.";
    } else if (!folder.found) {
        folder.warning = "The folder " + folder.path + " cannot be made: " + setup.cause + "." +
                         std::string(SettingsNotKept);
    }
    return folder;
}

StartupPlan PlanStartup(const settings::SettingsFile& file, const StartFacts& facts) {
    StartupPlan plan;
    if (!file.SectionExists(SettingsSection)) {
        plan.firstStart = true;
        plan.writes = settings::FirstStartWrites(facts.left, facts.top, facts.monthStamp);
    } else {
        settings::StoredSettings stored = settings::LoadStoredSettings(file);
        const int count = stored.startCount;
        plan.clipboardNoteDue = (count == 10 || count == 1) && !stored.clipboardNoteOff;
        const int nextCount = count == INT_MAX ? count : count + 1;
        plan.writes.push_back(IntegerWrite("Count", nextCount));
        if (nextCount == 1) {
            // A count of 0 starts the installation over: this month becomes its month.
            plan.writes.push_back(IntegerWrite("InstDt", facts.monthStamp));
        } else {
            plan.monthStampNow = facts.monthStamp;
            plan.monthStampInstalled = stored.installedMonth;
        }
        plan.stored = std::move(stored);
    }

    plan.tipsEnabled = file.ReadBool(settings::TipSection, settings::TipsEnabledKey, true);
    if (tips::UpdateReminderDue(plan.monthStampNow, plan.monthStampInstalled)) {
        plan.lastStep = LastStep::UpdateReminder;
    } else if (!file.SectionExists(settings::TipSection)) {
        plan.lastStep = LastStep::TipsMissingWarning;
    } else {
        plan.lastStep = LastStep::TipOfTheDay;
    }
    return plan;
}

SettingWrite ReminderStoppedWrite(int monthStamp) {
    return IntegerWrite("InstDt", monthStamp);
}

SettingWrite TipsChoiceWrite(bool enabled) {
    return SettingWrite::Boolean(settings::TipSection, settings::TipsEnabledKey, enabled);
}

SettingWrite ClipboardNoteOffWrite() {
    return SettingWrite::Boolean(SettingsSection, settings::Rule("ClipWarningOff").key, true);
}

} // namespace stripewell::startup
