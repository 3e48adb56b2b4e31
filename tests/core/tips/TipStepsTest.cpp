// SPDX-License-Identifier: MIT
#include "tips/TipSteps.h"

#include "tests/support/FakeFileStore.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace stripewell::tips {
namespace {

using Outcome = TipStep::Outcome;

std::string TwelveTips(std::string_view tipoftheDay) {
    std::string file = "[TipoftheDay]\n" + std::string(tipoftheDay) + "[Tips]\n";
    for (int i = 0; i < 12; ++i) {
        file += std::to_string(i) + "=tip " + std::to_string(i) + "\n";
    }
    return file;
}

// Each row: a file, the steps taken ('n' next, 'p' previous), what the last step found and the
// "Position" stored afterwards.
TEST(TipSteps, StepThroughTheStoredTips) {
    const struct {
        int line;
        std::string file;
        std::string steps;
        Outcome outcome;
        std::string caption;
        std::string text;
        std::string position;
    } cases[] = {
        {__LINE__, TwelveTips("Maximum=11\n"), "n", Outcome::Shown, "Tip 1 of 12", "tip 0", "1"},
        {__LINE__, TwelveTips("Position=2\nMaximum=11\n"), "n", Outcome::Shown, "Tip 3 of 12",
         "tip 2", "3"},
        // Forward wraps at the first missing tip.
        {__LINE__, TwelveTips("Position=11\nMaximum=11\n"), "nn", Outcome::Shown, "Tip 1 of 12",
         "tip 0", "1"},
        // Previous on tip 0 shows the last tip, on tip 5 tip 4.
        {__LINE__, TwelveTips("Position=0\nMaximum=11\n"), "np", Outcome::Shown, "Tip 12 of 12",
         "tip 11", "12"},
        {__LINE__, TwelveTips("Position=5\nMaximum=11\n"), "np", Outcome::Shown, "Tip 5 of 12",
         "tip 4", "5"},
        // "Position" 0 while the window is open: Previous shows tip Maximum - 1.
        {__LINE__, TwelveTips("Position=0\nMaximum=11\n"), "p", Outcome::Shown, "Tip 11 of 12",
         "tip 10", "11"},
        // A tip of exactly "XXXX" ends the tips; "xxxx" is a tip.
        {__LINE__, "[TipoftheDay]\nPosition=3\nMaximum=11\n[Tips]\n0=a\n1=b\n2=c\n3=XXXX\n4=e\n",
         "n", Outcome::Shown, "Tip 1 of 12", "a", "1"},
        {__LINE__, "[TipoftheDay]\nPosition=1\n[Tips]\n0=a\n1=XXXX\n2=c\n", "n", Outcome::Shown,
         "Tip 1 of 2", "a", "1"},
        {__LINE__, "[TipoftheDay]\nPosition=1\n[Tips]\n0=a\n1=xxxx\n", "n", Outcome::Shown,
         "Tip 2 of 2", "xxxx", "2"},
        // "Maximum" absent: the caption says "of 2"; Previous from tip 0 shows tip 0 again, and
        // Previous with "Position" 0 asks for tip -1, which wraps to tip 0.
        {__LINE__, TwelveTips("Enabled=1\n"), "nn", Outcome::Shown, "Tip 2 of 2", "tip 1", "2"},
        {__LINE__, TwelveTips("Enabled=1\n"), "np", Outcome::Shown, "Tip 1 of 2", "tip 0", "1"},
        {__LINE__, TwelveTips("Position=0\n"), "p", Outcome::Shown, "Tip 1 of 2", "tip 0", "1"},
        // "Position" beyond "Maximum" with tips stored there.
        {__LINE__, TwelveTips("Position=14\nMaximum=11\n") + "14=tip 14\n", "n", Outcome::Shown,
         "Tip 15 of 12", "tip 14", "15"},
        // A "Position" that is no number reads as 0; a hexadecimal one is read.
        {__LINE__, TwelveTips("Position=three\nMaximum=11\n"), "n", Outcome::Shown, "Tip 1 of 12",
         "tip 0", "1"},
        {__LINE__, TwelveTips("Position=0x0A\nMaximum=11\n"), "n", Outcome::Shown, "Tip 11 of 12",
         "tip 10", "11"},
        // The largest position steps on without overflowing.
        {__LINE__, "[TipoftheDay]\nPosition=2147483647\n[Tips]\n2147483647=far\n", "n",
         Outcome::Shown, "Tip 2147483648 of 2", "far", "2147483648"},
        // No tips: the store is bad and "Position" goes back to 0.
        {__LINE__, "[TipoftheDay]\nPosition=4\nMaximum=11\n", "n", Outcome::StoreBad, "", "", "0"},
        {__LINE__, "[TipoftheDay]\nPosition=4\n[Tips]\n0=XXXX\n", "p", Outcome::StoreBad, "", "",
         "0"},
        // No section "TipoftheDay", or an empty one: nothing is written.
        {__LINE__, "[Tips]\n0=a\n", "n", Outcome::StoreMissing, "", "", "<none>"},
        {__LINE__, "[TipoftheDay]\n[Tips]\n0=a\n", "p", Outcome::StoreMissing, "", "", "<none>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        testing::FakeFileStore files;
        files.SetFile("tips.ini", c.file);
        settings::SettingsFile file("tips.ini", files);
        TipStep step;
        for (const char s : c.steps) {
            step = s == 'n' ? NextTip(file) : PreviousTip(file);
        }
        EXPECT_EQ(step.outcome, c.outcome);
        EXPECT_EQ(step.caption, c.caption);
        EXPECT_EQ(step.text, c.text);
        EXPECT_EQ(file.ReadString("TipoftheDay", "Position", "<none>"), c.position);
        if (c.outcome == Outcome::StoreMissing) {
            EXPECT_TRUE(files.Writes().empty());
        }
    }
}

TEST(TipSteps, RefusedWriteRaisesTheSettingsError) {
    testing::FakeFileStore files;
    files.SetFile("tips.ini", TwelveTips("Maximum=11\n"));
    files.RefuseWrites();
    settings::SettingsFile file("tips.ini", files);
    EXPECT_THROW(NextTip(file), settings::SettingsWriteError);
    EXPECT_THROW(PreviousTip(file), settings::SettingsWriteError);
}

TEST(TipSteps, TheReminderIsDueFromThirteenMonthsOn) {
    const struct {
        int now;
        int installed;
        bool due;
    } cases[] = {
        {1603, 1504, false}, {1604, 1504, false}, {1605, 1504, true}, {2612, 1001, true},
        {1101, 1001, false}, {0, 0, false},       {504, 412, false},  {2147483647, -2, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UpdateReminderDue(c.now, c.installed), c.due) << c.now << " " << c.installed;
    }
}

} // namespace
} // namespace stripewell::tips
