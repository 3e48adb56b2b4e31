// SPDX-License-Identifier: MIT
#include "settings/SettingsModel.h"

#include "tests/support/FakeFileStore.h"

#include <gtest/gtest.h>

namespace stripewell::settings {
namespace {

using testing::FakeFileStore;

const std::filesystem::path File = "/home/user/Documents/Tallon/stripewelltips.ini";

TEST(SettingsModel, FileNameAndFolder) {
    // The last extension, if any, is dropped and "tips.ini" added, so inner dots stay.
    EXPECT_EQ(SettingsFileName("stripewell"), "stripewelltips.ini");
    EXPECT_EQ(SettingsFileName("UPC.exe"), "UPCtips.ini");
    EXPECT_EQ(SettingsFileName("my.tool.exe"), "my.tooltips.ini");
    // DocumentsFolder joins "Tallon/" with exactly one separator, whether or not the input ends in
    // one. An empty input stays empty.
    EXPECT_EQ(DocumentsFolder("/home/a/Documents"), "/home/a/Documents/Tallon/");
    EXPECT_EQ(DocumentsFolder("/home/a/Documents/"), "/home/a/Documents/Tallon/");
    EXPECT_EQ(DocumentsFolder(""), "");
}

TEST(SettingsModel, MonthStamp) {
    // The stamp is (year mod 100) times 100 plus month: 2015, 4 gives 15 * 100 + 4 = 1504; 2100, 1
    // gives 0 + 1 = 1.
    EXPECT_EQ(MonthStamp(2015, 4), 1504);
    EXPECT_EQ(MonthStamp(2005, 4), 504);
    EXPECT_EQ(MonthStamp(2026, 12), 2612);
    EXPECT_EQ(MonthStamp(2100, 1), 1);
}

TEST(SettingsModel, StoredTextsChooseStatesExactly) {
    // Texts match exactly and with case, and any other text falls to one fixed choice per setting,
    // which can differ from the missing-key default. For example, "a" gives UpcE while a missing
    // Type loads UpcA, and "none" gives FiveDigit. Label sizes 0 and 12 both fall to 9.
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
    // The store holds no file, so every field takes its missing-key default.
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
    // 0x5DC is 5 * 256 + 13 * 16 + 12 = 1500. ClipWarningOff=2 is nonzero, so it reads as true.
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
    // Awkward values are set once, including negative positions, a non-number point size and a ';'
    // inside a path. The loops then run every combination of the five tables. labelSize follows
    // the format's filter index so it changes too. Comparing the two write lists checks every
    // stored field without comparing states, and the file's text is printed on failure.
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
    state.checkFolder = "/home/user/Pictures/scans";
    state.checkOptions.lines = 37;
    state.checkOptions.apertureMm = 0.254;
    state.checkOptions.reflectance = {3.5, 91.2};
    state.sheet = {"kv161",   SheetSource::File, "/home/user/labels; 2026.csv",
                   "name",    "DejaVu Serif",    true,
                   "1.5,-0.5"};
    state.batch = {"/home/user/rows.txt", true, '\t', "/home/user/Pictures/out", "2%"};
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
    // With false, the first write sets the tip choice to "0". Count, InstDt and ClipWarningOff are
    // missing from the list, so the close never writes them.
    const std::vector<SettingWrite> writes = CloseWrites(state, false);
    std::vector<std::string> keys;
    for (const SettingWrite& write : writes) {
        keys.emplace_back(write.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Enabled",
                                              "Left",
                                              "Top",
                                              "Type",
                                              "HR",
                                              "Supplemental",
                                              "FontSize",
                                              "PointSize",
                                              "Resolution",
                                              "Data",
                                              "DataSupplemental",
                                              "Simple",
                                              "Format",
                                              "LabelSize",
                                              "LabelExplain",
                                              "ExportFolder",
                                              "CheckFolder",
                                              "CheckLines",
                                              "CheckAperture",
                                              "CheckReflectanceMin",
                                              "CheckReflectanceMax",
                                              "SheetStock",
                                              "SheetNumbers",
                                              "SheetFile",
                                              "SheetTextColumn",
                                              "SheetFont",
                                              "SheetOutline",
                                              "SheetOffset",
                                              "BatchInput",
                                              "BatchNumbers",
                                              "BatchDelimiter",
                                              "BatchFolder",
                                              "BatchBarWidthReduction"}));
    EXPECT_EQ(writes.front().section, TipSection);
    EXPECT_EQ(writes.front().value, "0");
}

// The export dialog's folder is kept when the file gives it back as it was; any other is not
// kept, so that the next start never opens a folder the user did not choose.
TEST(SettingsModel, AnExportFolderIsKeptOnlyWhenTheFileGivesItBack) {
    // After writing, a folder is kept only if reading it back gives the same text. Blanks at
    // either end are trimmed, quotes are removed, CR and LF become spaces, and "/" plus 2047 'x'
    // is 2048 bytes and gets cut. The key is still written, but empty: the read gives "" rather
    // than "<missing>".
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

// The check window's keys: a file from before them, or one whose values the window cannot take,
// loads the window's defaults; a first start writes none of them, so that its file holds what it
// always held.
TEST(SettingsModel, TheCheckWindowsKeysLoadWhatTheWindowCanTake) {
    // Lines must be 1 to 100, else 10. Aperture 2 and 0.15 are kept, while 0, 2.001, "0.1mm" and
    // an empty value give none. Each reflectance bound outside 0 to 100, or not a finite number,
    // falls to its own default. A minimum not below the maximum, as in 60/40 or 50/50, resets
    // both. CheckLines=0x14 reads as hex 20, and Data=1 must load in every case.
    const struct {
        const char* keys;
        int lines;
        std::optional<double> aperture;
        double black;
        double white;
    } cases[] = {
        {"", 10, std::nullopt, 0, 100},
        {"CheckLines=1\nCheckAperture=2\nCheckReflectanceMin=0\nCheckReflectanceMax=100\n", 1, 2.0,
         0, 100},
        {"CheckLines=100\nCheckAperture=0.150\nCheckReflectanceMin=99.9\n"
         "CheckReflectanceMax=100\n",
         100, 0.15, 99.9, 100},
        {"CheckLines=0\nCheckAperture=0\nCheckReflectanceMin=-1\nCheckReflectanceMax=100.5\n", 10,
         std::nullopt, 0, 100},
        {"CheckLines=101\nCheckAperture=2.001\nCheckReflectanceMin=5\nCheckReflectanceMax=x\n", 10,
         std::nullopt, 5, 100},
        {"CheckLines=ten\nCheckAperture=0.1mm\nCheckReflectanceMin=nan\n"
         "CheckReflectanceMax=inf\n",
         10, std::nullopt, 0, 100},
        {"CheckReflectanceMin=60\nCheckReflectanceMax=40\n", 10, std::nullopt, 0, 100},
        {"CheckReflectanceMin=50\nCheckReflectanceMax=50\n", 10, std::nullopt, 0, 100},
        {"CheckLines=0x14\nCheckAperture=\n", 20, std::nullopt, 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        FakeFileStore store;
        store.SetFile(File, std::string("[Settings]\nCount=4\nData=1\n") + c.keys);
        const StoredSettings state = LoadStoredSettings(SettingsFile(File, store));
        EXPECT_EQ(state.checkOptions.lines, c.lines);
        EXPECT_EQ(state.checkOptions.apertureMm, c.aperture);
        EXPECT_EQ(state.checkOptions.reflectance.black, c.black);
        EXPECT_EQ(state.checkOptions.reflectance.white, c.white);
        EXPECT_EQ(state.data, "1");
    }
    // 2612 is the month stamp for December 2026; a first start must add no Check keys.
    for (const SettingWrite& write : FirstStartWrites(0, 0, 2612)) {
        EXPECT_FALSE(write.key.starts_with("Check")) << write.key;
    }
}

// The label sheets and batch pictures windows' keys: a file without them (an older version's)
// loads the windows' first choices; a name the window has no choice for loads its first choice;
// a first start writes none of them, so that an older version's file only gains keys.
TEST(SettingsModel, TheSheetAndBatchWindowsKeysLoadWhatTheWindowsCanTake) {
    // Source and delimiter names match exactly: "File" gives List, and ";" or an empty value gives
    // 0. A stock name in the file, such as kv060, is kept, and the font takes its first choice in
    // every case.
    const struct {
        const char* keys;
        SheetSource numbers;
        char separator;
        std::string stock;
    } cases[] = {
        {"", SheetSource::List, 0, "5160"},
        {"SheetNumbers=current\nBatchDelimiter=semicolon\nSheetStock=kv060\n", SheetSource::Current,
         ';', "kv060"},
        {"SheetNumbers=file\nBatchDelimiter=tab\n", SheetSource::File, '\t', "5160"},
        {"SheetNumbers=File\nBatchDelimiter=comma\n", SheetSource::List, ',', "5160"},
        {"SheetNumbers=\nBatchDelimiter=;\n", SheetSource::List, 0, "5160"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        FakeFileStore store;
        store.SetFile(File, std::string("[Settings]\nCount=4\nData=1\n") + c.keys);
        const StoredSettings state = LoadStoredSettings(SettingsFile(File, store));
        EXPECT_EQ(state.sheet.numbers, c.numbers);
        EXPECT_EQ(state.batch.separator, c.separator);
        EXPECT_EQ(state.sheet.stock, c.stock);
        EXPECT_EQ(state.sheet.font, "Liberation Sans");
        EXPECT_EQ(state.data, "1");
    }
    // A first start must add no Sheet or Batch keys, so an older file only gains keys the first
    // start always wrote.
    for (const SettingWrite& write : FirstStartWrites(0, 0, 2612)) {
        EXPECT_FALSE(write.key.starts_with("Sheet") || write.key.starts_with("Batch")) << write.key;
    }
}

// Keys this version does not know, as an older version finds the check window's and this one a
// later version's, are passed over by the load and kept by the close's writes.
TEST(SettingsModel, KeysOfAnotherVersionAreIgnoredAndKept) {
    // A key the close does not write must survive the close's WriteAll. Data is among the keys the
    // close writes, so its value is replaced, and that case proves the check below can fail.
    StoredSettings state;
    state.data = "71234567890";
    state.checkFolder = "/home/user/scans";
    state.checkOptions.lines = 12;
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } others[] = {
        {"Settings", "LaterWindowMode", "2"},
        {"Settings", "Data", "x"}, // a known key, to show the check below can fail
        {"Settings", "LaterWindowFolder", "/home/user/batches"},
        {"Later", "Anything", "at all"},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(std::string(other.section) + "." + other.key);
        FakeFileStore store;
        SettingsFile file(File, store);
        file.WriteString(other.section, other.key, other.value);
        file.WriteAll(CloseWrites(state, true));
        const bool known = std::string_view(other.key) == "Data";
        EXPECT_EQ(CloseWrites(LoadStoredSettings(file), true), CloseWrites(state, true));
        EXPECT_EQ(file.ReadString(other.section, other.key, "gone"),
                  known ? "71234567890" : other.value)
            << store.File(File).value_or("");
    }
}

} // namespace
} // namespace stripewell::settings
