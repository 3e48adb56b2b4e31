// SPDX-License-Identifier: MIT
#include "startup/StartupPlan.h"

#include "tests/support/FakeFileStore.h"
#include "tests/support/TempDir.h"

#include <climits>
#include <fstream>
#include <gtest/gtest.h>

namespace stripewell::startup {
namespace {

using settings::SettingWrite;
using testing::FakeFileStore;

// The path only has to match between SetFile and the SettingsFile built on the same fake store.
const std::filesystem::path File = "/home/user/Documents/Tallon/stripewelltips.ini";
// Month stamps are two year digits then two month digits: 2612 is December 2026, so 2511 lies 13
// months before it and 2512 only 12.
constexpr int December2026 = 2612;
// A tips file with tips switched on and one tip, appended to the rows that should find tips.
const std::string Tips = "[TipoftheDay]\nEnabled=1\n[Tips]\n0=a tip\n";

// Flattens writes to "section/key=value;" in their order, so one string comparison checks both the
// values and their order.
std::string Text(const std::vector<SettingWrite>& writes) {
    std::string text;
    for (const SettingWrite& write : writes) {
        text += std::string(write.section) + "/" + std::string(write.key) + "=" + write.value + ";";
    }
    return text;
}

// In each row, writes of nullptr stand for the full set of first-start writes. The clipboard note
// falls due for the stored counts 1 and 10, and for the unreadable count read as 10; it stays off
// for 5, a count of 0 and the largest count.
TEST(StartupPlan, EachKindOfStart) {
    const struct {
        const char* what;
        std::string file;
        bool firstStart;
        // The written count is the stored one plus one, but it is held at 2147483647 for the
        // largest count. A count of 0 also rewrites InstDt to this month.
        const char* writes;
        bool noteDue;
        // First starts and a count of 0 report both month stamps as 0.
        int now;
        // The installed stamp is read in decimal or hexadecimal, with section and key in any case,
        // so "instdt=0x9F4" in the last row gives 2548.
        int installed;
        // An update reminder due 13 months after installation takes the last step even when no
        // tips are stored; otherwise a missing tips section ends the start with the warning.
        LastStep lastStep;
        // An "Enabled" of 0 switches the tips off, while a missing value or an unreadable one such
        // as "off" leaves them on.
        bool tipsEnabled;
    } cases[] = {
        {"first start", Tips, true, nullptr, false, 0, 0, LastStep::TipOfTheDay, true},
        {"first start without tips", "", true, nullptr, false, 0, 0, LastStep::TipsMissingWarning,
         true},
        {"normal start", "[Settings]\nCount=5\nInstDt=2605\n" + Tips, false, "Settings/Count=6;",
         false, December2026, 2605, LastStep::TipOfTheDay, true},
        {"tips switched off", "[Settings]\nCount=5\nInstDt=2605\n[TipoftheDay]\nEnabled=0\n", false,
         "Settings/Count=6;", false, December2026, 2605, LastStep::TipOfTheDay, false},
        {"normal start without tips", "[Settings]\nCount=5\nInstDt=2605\n", false,
         "Settings/Count=6;", false, December2026, 2605, LastStep::TipsMissingWarning, true},
        {"reminder due at 13 months", "[Settings]\nCount=5\nInstDt=2511\n" + Tips, false,
         "Settings/Count=6;", false, December2026, 2511, LastStep::UpdateReminder, true},
        {"no reminder at 12 months", "[Settings]\nCount=5\nInstDt=2512\n" + Tips, false,
         "Settings/Count=6;", false, December2026, 2512, LastStep::TipOfTheDay, true},
        // The reminder comes before the tips' check and takes their default.
        {"reminder due without tips", "[Settings]\nCount=5\nInstDt=2511\n", false,
         "Settings/Count=6;", false, December2026, 2511, LastStep::UpdateReminder, true},
        {"second start", "[Settings]\nCount=1\nInstDt=2612\n" + Tips, false, "Settings/Count=2;",
         true, December2026, 2612, LastStep::TipOfTheDay, true},
        {"tenth start", "[Settings]\nCount=10\nInstDt=2612\n" + Tips, false, "Settings/Count=11;",
         true, December2026, 2612, LastStep::TipOfTheDay, true},
        {"note switched off", "[Settings]\nCount=10\nInstDt=2612\nClipWarningOff=1\n" + Tips, false,
         "Settings/Count=11;", false, December2026, 2612, LastStep::TipOfTheDay, true},
        // A count of 0 starts the installation over.
        {"count of 0", "[Settings]\nCount=0\nInstDt=1001\n" + Tips, false,
         "Settings/Count=1;Settings/InstDt=2612;", false, 0, 0, LastStep::TipOfTheDay, true},
        // Bad stored values read as the keys' defaults: a count of 10, the installation in
        // October 2010.
        {"bad count and stamp", "[Settings]\nCount=many\nInstDt=last year\n" + Tips, false,
         "Settings/Count=11;", true, December2026, 1001, LastStep::UpdateReminder, true},
        {"bad tip choice", "[Settings]\nCount=5\nInstDt=2612\n[TipoftheDay]\nEnabled=off\n", false,
         "Settings/Count=6;", false, December2026, 2612, LastStep::TipOfTheDay, true},
        {"largest count", "[settings]\ncount=2147483647\ninstdt=0x9F4\n" + Tips, false,
         "Settings/Count=2147483647;", false, December2026, 2548, LastStep::TipOfTheDay, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFileStore store;
        store.SetFile(File, c.file);
        // The braces hold the window's left and top and this month's stamp, the values a first
        // start stores, as the next test shows.
        const StartupPlan plan =
            PlanStartup(settings::SettingsFile(File, store), {12, 34, December2026});
        EXPECT_EQ(plan.firstStart, c.firstStart);
        // Stored state comes back only for a start that is not the first.
        EXPECT_EQ(plan.stored.has_value(), !c.firstStart);
        // First-start rows expect FirstStartWrites given the same left, top and month as
        // PlanStartup.
        EXPECT_EQ(Text(plan.writes), c.writes != nullptr
                                         ? std::string(c.writes)
                                         : Text(settings::FirstStartWrites(12, 34, December2026)));
        EXPECT_EQ(plan.clipboardNoteDue, c.noteDue);
        EXPECT_EQ(plan.monthStampNow, c.now);
        EXPECT_EQ(plan.monthStampInstalled, c.installed);
        EXPECT_EQ(plan.lastStep, c.lastStep);
        EXPECT_EQ(plan.tipsEnabled, c.tipsEnabled);
        // PlanStartup only lists its writes and the store records none, so writing them is left to
        // the caller.
        EXPECT_TRUE(store.Writes().empty()) << "the plan writes nothing itself";
    }
}

TEST(StartupPlan, AFirstStartSeedsTheWindowsPlaceAndThisMonth) {
    FakeFileStore store;
    const StartupPlan plan = PlanStartup(settings::SettingsFile(File, store), {-7, 250, 1504});
    const std::string writes = Text(plan.writes);
    // The first 71 characters are exactly these four writes (20 + 17 + 17 + 17). InstDt comes
    // last, and any writes between them are left unchecked.
    EXPECT_EQ(writes.substr(0, 71),
              "Settings/HintsOff=0;Settings/Count=1;Settings/Left=-7;Settings/Top=250;");
    EXPECT_TRUE(writes.ends_with("Settings/InstDt=1504;")) << writes;
}

TEST(StartupPlan, TheStoredStateComesWithTheStart) {
    FakeFileStore store;
    // Type=E reads as UPC-E and FontSize=B as height B; the file has no InstDt and still yields a
    // stored state.
    store.SetFile(File, "[Settings]\nCount=3\nType=E\nData=4252614\nFontSize=B\nLeft=120\n");
    const StartupPlan plan = PlanStartup(settings::SettingsFile(File, store), {0, 0, 2612});
    ASSERT_TRUE(plan.stored.has_value());
    EXPECT_EQ(plan.stored->type, SymbolType::UpcE);
    EXPECT_EQ(plan.stored->data, "4252614");
    EXPECT_EQ(plan.stored->height, BarHeight::B);
    EXPECT_EQ(plan.stored->left, 120);
    EXPECT_EQ(plan.stored->startCount, 3);
}

TEST(StartupPlan, TheLaterWritesOfTheStartsDecisions) {
    FakeFileStore store;
    store.SetFile(File, "[Settings]\nCount=10\nInstDt=1504\n[TipoftheDay]\nEnabled=1\n");
    settings::SettingsFile file(File, store);
    // Stopping the reminder moves InstDt to the given month, and the other two writes switch the
    // tips and the clipboard note off.
    const SettingWrite writes[] = {ReminderStoppedWrite(1605), TipsChoiceWrite(false),
                                   ClipboardNoteOffWrite()};
    file.WriteAll(writes);
    // WriteAll changes a key in place and adds a new key at the end of its section, keeping the
    // rest of the file in its order.
    EXPECT_EQ(store.File(File), "[Settings]\nCount=10\nInstDt=1605\nClipWarningOff=1\n"
                                "[TipoftheDay]\nEnabled=0\n");
    // What they wrote, the next start reads: no reminder, no note.
    const StartupPlan next = PlanStartup(file, {0, 0, 1606});
    EXPECT_EQ(next.monthStampInstalled, 1605);
    EXPECT_FALSE(next.clipboardNoteDue);
    EXPECT_EQ(next.lastStep, LastStep::TipOfTheDay);
    EXPECT_FALSE(next.tipsEnabled);
}

// The warning says what is wrong and that the settings will not be kept; only a folder that the
// installation cannot fill asks for the product to be re-installed.
TEST(UserFolder, FoundMadeOrMissingAndWhy) {
    const testing::TempDir home;
    // STRIPEWELL_DATA_FOLDER is the installed data folder the set-up copies from; a folder under
    // the temporary home that does not exist plays an installation without it.
    const std::filesystem::path installed = STRIPEWELL_DATA_FOLDER;
    const std::filesystem::path notInstalled = home.path() / "no installation";
    // "There/Tallon" exists on disk before the search, so that case needs no copies, while "Fresh"
    // is made and takes 9 writes through the store.
    std::filesystem::create_directories(home.path() / "There" / "Tallon");
    // A plain file named AFile stands where a documents folder would be, so its "Tallon" folder
    // cannot be made.
    std::ofstream(home.path() / "AFile") << "not a folder";
    const std::string notKept = " Your settings will not be kept.";
    // Builds the path the warnings name: the documents folder followed by "/Tallon/".
    auto folderOf = [&](const char* documents) {
        return (home.path() / documents).string() + "/Tallon/";
    };
    const struct {
        const char* what;
        std::string location;
        std::string problem; // why there is no location
        std::filesystem::path data;
        // When set, the store refuses writes, and its error text appears in the warning after
        // "cannot be made: ".
        bool refuseWrites;
        bool found;
        std::size_t writes; // through the store: the set-up's copies
        std::string warning;
    } cases[] = {
        {"there", (home.path() / "There").string(), "", installed, false, true, 0, ""},
        {"made by the set-up", (home.path() / "Fresh").string(), "", installed, false, true, 9, ""},
        {"no home folder", "", "no home folder: HOME is not set", installed, false, false, 0,
         "No home folder: HOME is not set." + notKept},
        {"no documents folder, no reason given", "", "", installed, false, false, 0,
         "No documents folder: the system reports none." + notKept},
        {"a file in the way", (home.path() / "AFile").string(), "", installed, false, false, 0,
         "The folder " + folderOf("AFile") + " cannot be made: a file is in the way." + notKept},
        {"a refused write", (home.path() / "Refused").string(), "", installed, true, false, 0,
         "The folder " + folderOf("Refused") + " cannot be made: unable to write to " +
             folderOf("Refused") + "stripewelltips.ini: Read-only file system." + notKept},
        {"an installation without the files", (home.path() / "Uninstalled").string(), "",
         notInstalled, false, false, 0,
         "The folder " + folderOf("Uninstalled") + " is missing, please re-install this product."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFileStore store;
        if (c.refuseWrites) {
            store.RefuseWrites();
        }
        // An empty location with a problem turns the problem into the warning, capitalised and
        // ended with a full stop. With no problem given either, the warning blames a missing
        // documents folder.
        const UserFolder folder =
            FindUserFolder(c.location, c.problem, c.data, "stripewelltips.ini", store);
        EXPECT_EQ(folder.found, c.found);
        // The path is the location plus "/Tallon/" even when the folder is not found, and it is
        // empty only when there is no location.
        EXPECT_EQ(folder.path, c.location.empty() ? "" : c.location + "/Tallon/");
        // Every failure but the missing installation ends with the note that settings will not be
        // kept; the missing installation asks for a re-install instead.
        EXPECT_EQ(folder.warning, c.warning);
        EXPECT_EQ(store.Writes().size(), c.writes);
    }
}

} // namespace
} // namespace stripewell::startup
