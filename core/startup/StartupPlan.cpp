#include "startup/StartupPlan.h"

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

} // namespace

UserFolder FindUserFolder(const std::string& documentsLocation,
                          const std::filesystem::path& dataFolder,
                          std::string_view settingsFileName, settings::FileStore& files) {
    UserFolder folder;
    folder.path = settings::DocumentsFolder(documentsLocation);
    std::error_code ignored;
    folder.found = !folder.path.empty() && (std::filesystem::is_directory(folder.path, ignored) ||
                                            static_cast<bool>(help::SetUpUserFolder(
                                                folder.path, dataFolder, settingsFileName, files)));
    if (!folder.found) {
        folder.warning =
            "The folder " + folder.path + " is missing, please re-install this product.";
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
    if (help::UpdateReminderDue(plan.monthStampNow, plan.monthStampInstalled)) {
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
