/*
 * Checks the pure rules of the settings code: how the settings file name and the Tallon folder
 * path are formed, the month stamp, and how stored texts map back to states. Reading is exact and
 * case-sensitive, and the unknown texts tested fall to fixed fallback states. Every saved text
 * reads back as the state it came from.
 */
#include "app/Settings.h"

#include <gtest/gtest.h>

namespace stripewell::app {
namespace {

TEST(SettingsRules, FileNameAndFolder) {
    // Each name is the program name with a final .exe removed and tips.ini appended; "my.tool.exe"
    // keeps its inner dot.
    EXPECT_EQ(SettingsFileName(QStringLiteral("stripewell")), "stripewelltips.ini");
    EXPECT_EQ(SettingsFileName(QStringLiteral("UPC.exe")), "UPCtips.ini");
    EXPECT_EQ(SettingsFileName(QStringLiteral("my.tool.exe")), "my.tooltips.ini");
    // A trailing slash is not doubled, and an empty documents path gives an empty folder.
    EXPECT_EQ(DocumentsFolder(QStringLiteral("/home/a/Documents")), "/home/a/Documents/Tallon/");
    EXPECT_EQ(DocumentsFolder(QStringLiteral("/home/a/Documents/")), "/home/a/Documents/Tallon/");
    EXPECT_EQ(DocumentsFolder(QString()), "");
}

TEST(SettingsRules, MonthStamp) {
    // Two-digit year, then month: 2015-04 gives 1504, 2005 loses its leading zero to give 504, and
    // 2100 wraps to year 00, giving 1.
    EXPECT_EQ(MonthStamp(QDate(2015, 4, 30)), 1504);
    EXPECT_EQ(MonthStamp(QDate(2005, 4, 1)), 504);
    EXPECT_EQ(MonthStamp(QDate(2026, 12, 15)), 2612);
    EXPECT_EQ(MonthStamp(QDate(2100, 1, 1)), 1);
}

TEST(SettingsRules, StoredTextsChooseStatesExactly) {
    // Case matters: lower-case "a", "none" and "d", and "AB", are not read as the stored states
    // but fall to the fallbacks asserted.
    EXPECT_EQ(TypeFromSetting("A"), SymbolType::UpcA);
    EXPECT_EQ(TypeFromSetting("a"), SymbolType::UpcE);
    EXPECT_EQ(SupplementFromSetting("None"), SupplementKind::None);
    EXPECT_EQ(SupplementFromSetting("none"), SupplementKind::FiveDigit);
    EXPECT_EQ(SupplementFromSetting("2 digit"), SupplementKind::TwoDigit);
    EXPECT_EQ(HeightFromSetting("D"), BarHeight::D);
    EXPECT_EQ(HeightFromSetting("d"), BarHeight::E);
    EXPECT_EQ(HeightFromSetting("AB"), BarHeight::E);
    EXPECT_EQ(ResolutionFromSetting("600"), output::ExportResolution::Dpi600);
    EXPECT_EQ(ResolutionFromSetting("1200 dpi"), output::ExportResolution::Dpi300);
    EXPECT_EQ(FormatIndexFromSetting("jpg"), 3);
    EXPECT_EQ(FormatIndexFromSetting("BMP"), 4);
    EXPECT_EQ(LabelSizeFromSetting(8), 8);
    // Size 8 is kept as it is, while 0 and 12 both fall back to 9.
    EXPECT_EQ(LabelSizeFromSetting(0), 9);
    EXPECT_EQ(LabelSizeFromSetting(12), 9);

    // Every saved text reads back as the state it came from.
    for (auto kind : {SupplementKind::None, SupplementKind::TwoDigit, SupplementKind::FiveDigit}) {
        EXPECT_EQ(SupplementFromSetting(SupplementSetting(kind)), kind);
    }
    for (auto height : {BarHeight::A, BarHeight::B, BarHeight::C, BarHeight::D, BarHeight::E}) {
        EXPECT_EQ(HeightFromSetting(HeightSetting(height)), height);
    }
    using output::ExportResolution;
    for (auto resolution : {ExportResolution::Dpi300, ExportResolution::Dpi600,
                            ExportResolution::Dpi900, ExportResolution::Dpi1200}) {
        EXPECT_EQ(ResolutionFromSetting(ResolutionSetting(resolution)), resolution);
    }
    for (int index = 1; index <= 4; ++index) {
        EXPECT_EQ(FormatIndexFromSetting(FormatSetting(index)), index);
    }
}

} // namespace
} // namespace stripewell::app
