// SPDX-License-Identifier: MIT
#include "settings/SettingsFile.h"
#include "tests/support/FakeFileStore.h"

#include <climits>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace stripewell::settings {
namespace {

using namespace std::string_literals;
using testing::FakeFileStore;

const std::filesystem::path File = "/home/user/Documents/Tallon/stripewelltips.ini";

// Each case makes exactly one store write to the same path and checks the resulting bytes. A new
// section goes at the end, after one blank line (none is added if the file already ends in one),
// and an unended last line is ended first. A new key goes after the section's last non-blank line,
// comments included. A replacement keeps the line up to and including the blanks after '=' and
// drops the old value's trailing blanks. Line endings follow the file's CRLF or LF.
TEST(SettingsFileWrite, ChangesOnlyWhatItMust) {
    const struct {
        const char* what;
        std::optional<std::string> before;
        const char* section;
        const char* key;
        std::string value;
        std::string after;
    } cases[] = {
        {"creates the file", std::nullopt, "Settings", "Count", "1", "[Settings]\nCount=1\n"},
        {"fills an empty file", "", "Settings", "Count", "1", "[Settings]\nCount=1\n"},
        {"appends the section after a blank line", "[Tips]\nTip1=Hello\n", "Settings", "Count", "1",
         "[Tips]\nTip1=Hello\n\n[Settings]\nCount=1\n"},
        {"adds no second blank line", "[Tips]\nTip1=Hello\n\n", "Settings", "Count", "1",
         "[Tips]\nTip1=Hello\n\n[Settings]\nCount=1\n"},
        {"ends an unended last line first", "[Tips]\nTip1=Hello", "Settings", "Count", "1",
         "[Tips]\nTip1=Hello\n\n[Settings]\nCount=1\n"},
        {"appends the key to its section", "[Settings]\nA=1\n\n[Tips]\nT=x\n", "Settings", "B", "2",
         "[Settings]\nA=1\nB=2\n\n[Tips]\nT=x\n"},
        {"appends the key after the section's comment", "[Settings]\nA=1\n; end\n[Tips]\n",
         "Settings", "B", "2", "[Settings]\nA=1\n; end\nB=2\n[Tips]\n"},
        {"fills an empty section", "[Settings]\n[Tips]\n", "Settings", "B", "2",
         "[Settings]\nB=2\n[Tips]\n"},
        {"fills an unended header", "[Settings]", "Settings", "B", "2", "[Settings]\nB=2\n"},
        {"adds after an unended key", "[Settings]\nA=1", "Settings", "B", "2",
         "[Settings]\nA=1\nB=2\n"},
        {"replaces in place", "; mine\n[Settings]\nA=1\nCount=5\nZ=9\n\n[Tips]\nT=x\n", "Settings",
         "Count", "6", "; mine\n[Settings]\nA=1\nCount=6\nZ=9\n\n[Tips]\nT=x\n"},
        {"keeps the file's spelling and spacing", "[SETTINGS]\n  count = 5  \nZ=9\n", "Settings",
         "Count", "6", "[SETTINGS]\n  count = 6\nZ=9\n"},
        {"replaces a quoted value", "[Settings]\nCount=\"5\"\n", "Settings", "Count", "6",
         "[Settings]\nCount=6\n"},
        {"replaces an unended value", "[Settings]\nCount=5", "Settings", "Count", "6",
         "[Settings]\nCount=6"},
        {"replaces the first of two keys", "[Settings]\nCount=5\nCount=7\n", "Settings", "Count",
         "6", "[Settings]\nCount=6\nCount=7\n"},
        {"writes to the first of two sections", "[Settings]\nA=1\n[Tips]\n[Settings]\nCount=5\n",
         "Settings", "Count", "6", "[Settings]\nA=1\nCount=6\n[Tips]\n[Settings]\nCount=5\n"},
        {"does not count keys above every section", "Count=5\n[Settings]\n", "Settings", "Count",
         "6", "Count=5\n[Settings]\nCount=6\n"},
        {"keeps CRLF for a new key", "[Settings]\r\nA=1\r\n", "Settings", "B", "2",
         "[Settings]\r\nA=1\r\nB=2\r\n"},
        {"keeps CRLF for a new section", "[Tips]\r\nT=x\r\n", "Settings", "Count", "1",
         "[Tips]\r\nT=x\r\n\r\n[Settings]\r\nCount=1\r\n"},
        {"keeps CRLF when replacing", "[Settings]\r\nCount=5\r\nZ=9\r\n", "Settings", "Count", "6",
         "[Settings]\r\nCount=6\r\nZ=9\r\n"},
        {"writes CR and LF as spaces", "[Settings]\nData=1\n[Tips]\n", "Settings", "Data",
         "a\r\n[Tips]\nX=1\r", "[Settings]\nData=a  [Tips] X=1 \n[Tips]\n"},
        {"writes texts as given", "[Settings]\nData=1\n", "Settings", "Data", " \"x\" ",
         "[Settings]\nData= \"x\" \n"},
        {"writes an empty value", "[Settings]\nData=1\n", "Settings", "Data", "",
         "[Settings]\nData=\n"},
        {"keeps odd lines", "a\0=\n[Tips\n=x\n[Settings]\n\xff\nA=1\n"s, "Settings", "A", "2",
         "a\0=\n[Tips\n=x\n[Settings]\n\xff\nA=2\n"s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFileStore store;
        if (c.before) {
            store.SetFile(File, *c.before);
        }
        SettingsFile(File, store).WriteString(c.section, c.key, c.value);
        // ASSERT stops the case before Writes()[0] could index an empty list.
        ASSERT_EQ(store.Writes().size(), 1u);
        EXPECT_EQ(store.Writes()[0].file, File);
        EXPECT_EQ(store.File(File), c.after);
    }
}

TEST(SettingsFileWrite, IntegersInDecimalAndBooleansAsOneOrZero) {
    FakeFileStore store;
    SettingsFile settings(File, store);
    // The keys are new, so each is appended in call order; INT_MIN must also read back exactly.
    settings.WriteInteger("Settings", "Left", -5000);
    settings.WriteInteger("Settings", "Max", INT_MAX);
    settings.WriteInteger("Settings", "Min", INT_MIN);
    settings.WriteBool("Settings", "HR", true);
    settings.WriteBool("Settings", "Simple", false);
    EXPECT_EQ(store.File(File),
              "[Settings]\nLeft=-5000\nMax=2147483647\nMin=-2147483648\nHR=1\nSimple=0\n");
    EXPECT_EQ(settings.ReadInteger("Settings", "Min", 0), INT_MIN);
    EXPECT_EQ(settings.ReadInteger("Settings", "Left", 0), -5000);
    EXPECT_FALSE(settings.ReadBool("Settings", "Simple", true));
}

TEST(SettingsFileWrite, EveryWriteReadsTheFileAnew) {
    FakeFileStore store;
    SettingsFile settings(File, store);
    settings.WriteString("Settings", "Type", "A");
    // The file is edited behind the SettingsFile's back, so the second write must start from this
    // content and keep ByHand=1.
    store.SetFile(File, "[Settings]\nType=A\nByHand=1\n");
    settings.WriteString("Settings", "Type", "E");
    EXPECT_EQ(store.File(File), "[Settings]\nType=E\nByHand=1\n");
    ASSERT_EQ(store.Writes().size(), 2u);
    // Writes() records each write's full content, so the first write is checked as it was stored.
    EXPECT_EQ(store.Writes()[0].content, "[Settings]\nType=A\n");
}

TEST(SettingsFileWrite, ARefusedWriteRaisesTheMessageAndChangesNothing) {
    const std::string before = "[Settings]\nCount=5\n";
    FakeFileStore store;
    store.SetFile(File, before);
    // The first write is accepted and every later one is refused.
    store.RefuseWritesAfter(1);
    SettingsFile settings(File, store);
    settings.WriteInteger("Settings", "Count", 6);
    const std::string afterFirst = "[Settings]\nCount=6\n";
    ASSERT_EQ(store.File(File), afterFirst);

    try {
        settings.WriteString("Settings", "Data", "1");
        FAIL() << "the refused write did not raise";
    } catch (const SettingsWriteError& error) {
        EXPECT_STREQ(error.what(),
                     "Unable to write to /home/user/Documents/Tallon/stripewelltips.ini");
    }
    // The second refusal must also be catchable as std::runtime_error.
    EXPECT_THROW(settings.WriteBool("Settings", "HR", true), std::runtime_error);
    // Both refused writes reach the store and are counted, and the file keeps the first write's
    // content.
    EXPECT_EQ(store.RefusedWrites(), 2);
    EXPECT_EQ(store.File(File), afterFirst);
}

// Each of these names could not be found again by the reader. Empty names and outer blanks are
// lost to trimming. ']' ends a header, '=' splits a key, a leading '[' or ';' makes a header or
// comment, and CR or LF breaks the line. invalid_argument is thrown before anything reaches the
// store.
TEST(SettingsFileWrite, NamesThatCannotBeReadBackAreRefused) {
    const struct {
        const char* section;
        const char* key;
    } cases[] = {
        {"", "Count"},           {"Settings", ""},       {" Settings", "Count"},
        {"Settings", "Count "},  {"Set]tings", "Count"}, {"Settings", "Co=unt"},
        {"Settings", "[Count"},  {"Settings", ";Count"}, {"Settings", "Co\nunt"},
        {"Set\rtings", "Count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        FakeFileStore store;
        EXPECT_THROW(SettingsFile(File, store).WriteString(c.section, c.key, "1"),
                     std::invalid_argument);
        EXPECT_TRUE(store.Writes().empty());
    }
}

TEST(SettingsFileWrite, WhatIsWrittenReadsBack) {
    const char* const values[] = {"71234567890", "", "2 digit", "48", "a=b", "[Tips]", ";x"};
    FakeFileStore store;
    store.SetFile(File, "[TipoftheDay]\nEnabled=1\n\n[Tips]\nTip1=Hello\n");
    SettingsFile settings(File, store);
    for (const char* value : values) {
        SCOPED_TRACE(value);
        // Only the first '=' splits a line, so values holding '=', '[' or ';', or an empty value,
        // read back unchanged. The other sections' keys stay as they were.
        settings.WriteString("Settings", "Data", value);
        EXPECT_EQ(settings.ReadString("Settings", "Data", "<default>"), value);
        EXPECT_EQ(settings.ReadString("Tips", "Tip1", "<default>"), "Hello");
        EXPECT_TRUE(settings.ReadBool("TipoftheDay", "Enabled", false));
    }
}

TEST(SettingsFileWrite, WriteAllIsOneReplacementOrNone) {
    FakeFileStore store;
    store.SetFile(File, "[Tips]\r\nTip1=Hello\r\n");
    SettingsFile settings(File, store);
    const SettingWrite writes[] = {
        SettingWrite::Boolean("TipoftheDay", "Enabled", false),
        SettingWrite::Integer("Settings", "Left", -20),
        {"Settings", "Data", "7123\n[Settings]"},
        SettingWrite::Integer("Settings", "Left", 30),
    };
    // WriteAll applies every write to one read of the file and stores the result once. New
    // sections appear in first-use order with the file's CRLF. The later Left=30 replaces the line
    // Left=-20 added, and the line break in Data becomes one space.
    settings.WriteAll(writes);
    const std::string expected = "[Tips]\r\nTip1=Hello\r\n\r\n[TipoftheDay]\r\nEnabled=0\r\n\r\n"
                                 "[Settings]\r\nLeft=30\r\nData=7123 [Settings]\r\n";
    EXPECT_EQ(store.File(File), expected);
    EXPECT_EQ(store.Writes().size(), 1u);

    store.RefuseWrites();
    EXPECT_THROW(settings.WriteAll(writes), SettingsWriteError);
    EXPECT_EQ(store.File(File), expected);
    const SettingWrite badName[] = {{"Settings", "A", "1"}, {"Settings", "B=", "2"}};
    store.AcceptWrites();
    // The bad key is in the second write, yet the valid first write is not stored either: Writes()
    // still holds only the earlier one.
    EXPECT_THROW(settings.WriteAll(badName), std::invalid_argument);
    EXPECT_EQ(store.Writes().size(), 1u);
}

} // namespace
} // namespace stripewell::settings
