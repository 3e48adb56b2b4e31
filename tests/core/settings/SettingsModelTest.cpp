#include "settings/SettingsModel.h"

#include "tests/support/FakeFileStore.h"

#include <gtest/gtest.h>

namespace stripewell::settings {
namespace {

using testing::FakeFileStore;

const std::filesystem::path File = "/home/user/Documents/Tallon/stripewelltips.ini";

TEST(SettingsModel, FileNameAndFolder) {
    EXPECT_EQ(SettingsFileName("stripewell"), "stripewelltips.ini");
    EXPECT_EQ(SettingsFileName("UPC.exe"), "UPCtips.ini");
    EXPECT_EQ(SettingsFileName("my.tool.exe"), "my.tooltips.ini");
    EXPECT_EQ(DocumentsFolder("/home/a/Documents"), "/home/a/Documents/Tallon/");
    EXPECT_EQ(DocumentsFolder("/home/a/Documents/"), "/home/a/Documents/Tallon/");
    EXPECT_EQ(DocumentsFolder(""), "");
}

TEST(SettingsModel, MonthStamp) {
    EXPECT_EQ(MonthStamp(2015, 4), 1504);
    EXPECT_EQ(MonthStamp(2005, 4), 504);
    EXPECT_EQ(MonthStamp(2026, 12), 2612);
    EXPECT_EQ(MonthStamp(2100, 1), 1);
}

TEST(SettingsModel, StoredTextsChooseStatesExactly) {
    EXPECT_EQ(TypeFromSetting("A"), SymbolType::UpcA);
    EXPECT_EQ(TypeFromSetting("a"), SymbolType::UpcE);
    EXPECT_EQ(TypeFromSetting("EAN13"), SymbolType::Ean13);
    EXPECT_EQ(TypeFromSetting("ean8"), SymbolType::UpcE) << "any other text, as before EAN";
    EXPECT_EQ(TypeFromSetting("ISSN "), SymbolType::UpcE);
    EXPECT_EQ(SupplementFromSetting("None"), SupplementKind::None);
    EXPECT_EQ(SupplementFromSetting("none"), SupplementKind::FiveDigit);
    EXPECT_EQ(SupplementFromSetting("2 digit"), SupplementKind::TwoDigit);
    EXPECT_EQ(HeightFromSetting("D"), BarHeight::D);
    EXPECT_EQ(HeightFromSetting("d"), BarHeight::E);
    EXPECT_EQ(HeightFromSetting("AB"), BarHeight::E);
    EXPECT_EQ(ResolutionFromSetting("600"), formats::ExportResolution::Dpi600);
    EXPECT_EQ(ResolutionFromSetting("1200 dpi"), formats::ExportResolution::Dpi300);
    EXPECT_EQ(formats::FormatFromStored("jpg"), formats::PictureFormat::Jpeg);
    EXPECT_EQ(formats::FormatFromStored("BMP"), formats::PictureFormat::Png);
    EXPECT_EQ(LabelSizeFromSetting(8), 8);
    EXPECT_EQ(LabelSizeFromSetting(0), 9);
    EXPECT_EQ(LabelSizeFromSetting(12), 9);
}

TEST(SettingsModel, MissingKeysTakeTheirDefaults) {
    FakeFileStore store;
    const StoredSettings state = LoadStoredSettings(SettingsFile(File, store));
    EXPECT_EQ(state.type, SymbolType::UpcA);
    EXPECT_EQ(state.supplement, SupplementKind::None);
    EXPECT_EQ(state.height, BarHeight::C);
    EXPECT_EQ(state.pointSize, "48");
    EXPECT_EQ(state.resolution, formats::ExportResolution::Dpi1200);
    EXPECT_EQ(state.format, formats::PictureFormat::Gif);
    EXPECT_EQ(state.data, "71234567890");
    EXPECT_EQ(state.labelSize, 4);
    EXPECT_TRUE(state.humanReadable);
    EXPECT_TRUE(state.labelExplain);
    EXPECT_FALSE(state.simple);
    EXPECT_EQ(state.startCount, 10);
    EXPECT_EQ(state.installedMonth, 1001);
    EXPECT_FALSE(state.clipboardNoteOff);
}

// The keys that only the start-up reads load by their rules like every other key.
TEST(SettingsModel, TheStartUpsKeysLoadByTheirRules) {
    FakeFileStore store;
    store.SetFile(File, "[Settings]\nCount=7\nInstDt=0x5DC\nClipWarningOff=2\n");
    const StoredSettings state = LoadStoredSettings(SettingsFile(File, store));
    EXPECT_EQ(state.startCount, 7);
    EXPECT_EQ(state.installedMonth, 1500);
    EXPECT_TRUE(state.clipboardNoteOff);
    for (const SettingRule& rule : SettingRules) {
        EXPECT_NE(rule.load, nullptr) << rule.key;
    }
}

TEST(SettingsModel, EveryStateTheCloseWritesLoadsBackAsItWas) {
    StoredSettings state;
    state.left = -12;
    state.top = 4000;
    state.pointSize = "4x";
    state.data = "0 12345";
    state.dataSupplemental = "54495";
    state.simple = true;
    state.humanReadable = false;
    state.labelExplain = false;
    state.exportFolder = "/home/user/Pictures/labels 2026";
    for (const SymbolTypeRow& type : SymbolTypeTable) {
        for (const SupplementKindRow& supplement : SupplementKindTable) {
            for (const BarHeightRow& height : BarHeightTable) {
                for (const formats::ResolutionRow& resolution : formats::ResolutionTable) {
                    for (const formats::PictureFormatRow& format : formats::PictureFormatTable) {
                        state.type = type.type;
                        state.supplement = supplement.kind;
                        state.height = height.height;
                        state.resolution = resolution.resolution;
                        state.format = format.format;
                        state.labelSize = 1 + format.filterIndex;
                        FakeFileStore store;
                        SettingsFile file(File, store);
                        file.WriteAll(CloseWrites(state, true));
                        const StoredSettings loaded = LoadStoredSettings(file);
                        ASSERT_EQ(CloseWrites(loaded, true), CloseWrites(state, true))
                            << store.File(File).value_or("");
                    }
                }
            }
        }
    }
}

TEST(SettingsModel, CloseWritesTheTipChoiceFirstAndEveryWindowKeyOnce) {
    StoredSettings state;
    const std::vector<SettingWrite> writes = CloseWrites(state, false);
    std::vector<std::string> keys;
    for (const SettingWrite& write : writes) {
        keys.emplace_back(write.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Enabled", "Left", "Top", "Type", "HR",
                                              "Supplemental", "FontSize", "PointSize", "Resolution",
                                              "Data", "DataSupplemental", "Simple", "Format",
                                              "LabelSize", "LabelExplain", "ExportFolder"}));
    EXPECT_EQ(writes.front().section, TipSection);
    EXPECT_EQ(writes.front().value, "0");
}

// The export dialog's folder is kept when the file gives it back as it was; any other is not
// kept, so that the next start never opens a folder the user did not choose.
TEST(SettingsModel, AnExportFolderIsKeptOnlyWhenTheFileGivesItBack) {
    const struct {
        std::string folder;
        std::string kept;
    } cases[] = {
        {"/home/user/Pictures", "/home/user/Pictures"},
        {"/home/user/my labels/2026", "/home/user/my labels/2026"},
        {"/home/user/x=y;z", "/home/user/x=y;z"},
        {"", ""},
        {"/home/user/ends in a blank ", ""},
        {" /starts with a blank", ""},
        {"\"/quoted\"", ""},
        {"'/quoted'", ""},
        {"/a line\nbreak", ""},
        {"/a return\rin it", ""},
        {"/" + std::string(2046, 'x'), "/" + std::string(2046, 'x')},
        {"/" + std::string(2047, 'x'), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder.substr(0, 40));
        StoredSettings state;
        state.exportFolder = c.folder;
        FakeFileStore store;
        SettingsFile file(File, store);
        file.WriteAll(CloseWrites(state, true));
        EXPECT_EQ(file.ReadString(SettingsSection, "ExportFolder", "<missing>"), c.kept);
        EXPECT_EQ(LoadStoredSettings(file).exportFolder, c.kept);
    }
    // A file from before the key loads with none.
    FakeFileStore store;
    store.SetFile(File, "[Settings]\nCount=4\nLeft=10\n");
    EXPECT_EQ(LoadStoredSettings(SettingsFile(File, store)).exportFolder, "");
}

} // namespace
} // namespace stripewell::settings
