// SPDX-License-Identifier: MIT
// The tips file that the installation gives each user, read with the program's own INI reader
// under the rules of the tip window: every tip from 0 to "Maximum" present, none the sentinel,
// the first missing key right after "Maximum", and no "Settings" section, whose absence marks
// the first start.
#include "settings/DiskFileStore.h"
#include "settings/SettingsFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

using stripewell::settings::DiskFileStore;
using stripewell::settings::SettingsFile;

constexpr const char* TipsFile = STRIPEWELL_TIPS_FILE;
constexpr const char* Sentinel = "XXXX";
// The tip window shows a tip in a text area of 280 x 89 pixels without scroll bars.
constexpr std::size_t LongestTip = 250;
constexpr int FewestTips = 12;

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string Trim(const std::string& text) {
    const auto first = text.find_first_not_of(" \t\r");
    const auto last = text.find_last_not_of(" \t\r");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

std::vector<std::string> Lines() {
    std::ifstream in(TipsFile);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(Trim(line));
    }
    return lines;
}

// The keys of a section as they stand in the file, duplicates and all.
std::vector<std::string> KeysOf(const std::string& section) {
    std::vector<std::string> keys;
    bool inside = false;
    for (const std::string& line : Lines()) {
        if (line.empty() || line.front() == ';') {
            continue;
        }
        if (line.front() == '[') {
            inside = Lower(line) == "[" + Lower(section) + "]";
        } else if (inside) {
            keys.push_back(Trim(line.substr(0, line.find('='))));
        }
    }
    return keys;
}

class TipsFileTest : public testing::Test {
protected:
    DiskFileStore store;
    SettingsFile file{TipsFile, store};

    int Maximum() const { return file.ReadInteger("TipoftheDay", "Maximum", -1); }
};

TEST_F(TipsFileTest, HasNoSettingsSectionSoTheFirstStartSeedsIt) {
    ASSERT_FALSE(Lines().empty()) << TipsFile << " is missing or empty";
    EXPECT_FALSE(file.SectionExists("Settings"));
    for (const std::string& line : Lines()) {
        EXPECT_NE(Lower(line), "[settings]")
            << "an empty section would still be a trap for editors";
    }
}

TEST_F(TipsFileTest, TipOfTheDayKeysStartAtTheFirstTipAndShowTips) {
    ASSERT_TRUE(file.SectionExists("TipoftheDay"));
    struct Case {
        const char* key;
        int expected;
    };
    const Case cases[] = {{"Position", 0}, {"Enabled", 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // -1 shows a missing or non-numeric value instead of taking the reader's default.
        EXPECT_EQ(file.ReadInteger("TipoftheDay", c.key, -1), c.expected);
    }
    EXPECT_GE(Maximum(), FewestTips - 1);
}

TEST_F(TipsFileTest, EveryTipFromZeroToMaximumIsPresentAndShort) {
    const int maximum = Maximum();
    ASSERT_GE(maximum, 0);
    for (int index = 0; index <= maximum; ++index) {
        SCOPED_TRACE("tip " + std::to_string(index));
        const std::string tip = file.ReadString("Tips", std::to_string(index), Sentinel);
        EXPECT_NE(tip, Sentinel) << "missing, so forward stepping would wrap here";
        EXPECT_FALSE(tip.empty());
        EXPECT_LE(tip.size(), LongestTip) << tip;
        EXPECT_TRUE(std::all_of(tip.begin(), tip.end(),
                                [](unsigned char c) { return c >= 0x20 && c < 0x7F; }))
            << "only printable ASCII: " << tip;
        const std::string edges = " \"'";
        EXPECT_TRUE(tip.empty() || (edges.find(tip.front()) == std::string::npos &&
                                    edges.find(tip.back()) == std::string::npos))
            << "the reader would drop blanks or quotes around the tip: " << tip;
    }
}

TEST_F(TipsFileTest, ForwardSteppingWrapsRightAfterTheLastTip) {
    const int maximum = Maximum();
    ASSERT_GE(maximum, 0);
    EXPECT_EQ(file.ReadString("Tips", std::to_string(maximum + 1), Sentinel), Sentinel)
        << "a tip after Maximum would show as Tip " << maximum + 2 << " of " << maximum + 1;
}

TEST_F(TipsFileTest, TipKeysAreTheIndexesInOrderWithoutStrays) {
    std::vector<std::string> expected;
    for (int index = 0; index <= Maximum(); ++index) {
        expected.push_back(std::to_string(index));
    }
    EXPECT_EQ(KeysOf("Tips"), expected) << "the reader ignores duplicates and other keys";
}

} // namespace
