// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Types.h"
#include "formats/PictureFormat.h"
#include "formats/Resolution.h"
#include "grade/GradePicture.h"
#include "settings/SettingsFile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace stripewell::settings {

inline constexpr std::string_view SettingsSection = "Settings";
inline constexpr std::string_view TipSection = "TipoftheDay";
inline constexpr std::string_view TipsEnabledKey = "Enabled"; // in TipSection

// Where the label sheets window takes its numbers from.
enum class SheetSource { Current, List, File };

// The label sheets window's choices that are kept.
struct SheetSettings {
    std::string stock = "5160"; // a number or a template's name
    SheetSource numbers = SheetSource::List;
    std::string file; // the CSV file
    std::string textColumn;
    std::string font = "Liberation Sans";
    bool outline = false;
    std::string offset; // as typed: "1.5,-0.5"; empty: none
};

// The batch pictures window's choices that are kept.
struct BatchSettings {
    std::string input;
    bool numbers = false; // the input is a list of numbers, not a CSV file
    char separator = 0;   // ',', ';' or '\t'; 0: the header row's
    std::string outDir;
    std::string barWidthReduction;
};

// What the settings file keeps of the windows from one run to the next.
struct StoredSettings {
    bool hintsOff = false;
    int left = 0;
    int top = 0;
    SymbolType type = SymbolType::UpcA;
    bool humanReadable = true;
    SupplementKind supplement = SupplementKind::None;
    BarHeight height = BarHeight::C;
    std::string pointSize;
    formats::ExportResolution resolution = formats::DefaultExportResolution;
    formats::PictureFormat format = formats::PictureFormat::Gif;
    std::string data;
    std::string dataSupplemental;
    bool simple = false;
    int labelSize = 4; // 1 to 9
    bool labelExplain = true;
    std::string exportFolder; // where the export dialog saved last; empty: none yet
    // The check window's: where it last opened a picture (empty: none yet) and how it grades.
    std::string checkFolder;
    grade::GradeOptions checkOptions;
    SheetSettings sheet;
    BatchSettings batch;
    // Kept by the start-up alone, never written at the close.
    int startCount = 10;           // the starts so far
    int installedMonth = 1001;     // the month stamp of the installation
    bool clipboardNoteOff = false; // "Don't show this warning box again"
};

enum class ValueKind { Text, Integer, Boolean };

// Where a first start takes a key's value from.
enum class FirstStart { Fixed, WindowLeft, WindowTop, CurrentMonth, NotWritten };

// A value as read for its kind: the text, or the integer (a boolean reads as 1 or 0).
struct ReadValue {
    std::string text;
    int number = 0;
};

// One key of the "Settings" section: how it is read, what a first start writes, how it moves
// into the windows' state and, when the program closes, back out.
struct SettingRule {
    std::string_view key;
    ValueKind kind;
    std::string_view defaultValue; // when the key is missing from the file
    FirstStart firstStart;
    std::string_view firstStartValue;
    void (*load)(StoredSettings&, const ReadValue&);
    std::string (*save)(const StoredSettings&); // null: not written at close
    int closeOrder;                             // the close writes by this order
};

// Every key; a first start writes them in this order.
extern const std::array<SettingRule, 36> SettingRules;

const SettingRule& Rule(std::string_view key);
ReadValue ReadSetting(const SettingsFile& file, const SettingRule& rule);

// The windows' state as the file holds it; missing keys take their defaults.
StoredSettings LoadStoredSettings(const SettingsFile& file);

// What a first start writes: every key, in table order.
std::vector<SettingWrite> FirstStartWrites(int left, int top, int monthStamp);

// What the close writes, in order: the tip choice first, then the windows' state.
std::vector<SettingWrite> CloseWrites(const StoredSettings& state, bool tipsEnabled);

// Two-digit year times 100 plus the month (1 to 12): April 2015 gives 1504.
int MonthStamp(int year, int month);

// The documents folder's "Tallon" subfolder, ending with a separator; empty without a location.
std::string DocumentsFolder(const std::string& documentsLocation);

// The program file's name with its extension, dot included, replaced by "tips.ini".
std::string SettingsFileName(const std::string& programFileName);

// How stored texts choose the windows' states. Comparisons are exact; a text that names
// nothing takes the table's last choice (E, 5 digit, height E, 300 dpi, PNG, label 9).
SymbolType TypeFromSetting(std::string_view text);
SupplementKind SupplementFromSetting(std::string_view text);
BarHeight HeightFromSetting(std::string_view text);
formats::ExportResolution ResolutionFromSetting(std::string_view text);
int LabelSizeFromSetting(int value);
// The check window's grade options as the file keeps them: a number of lines outside the grade's
// limits is 10, an aperture that is no number over 0 and at most the grade's limit is GS1's (none
// given), a reflectance that is no number from 0 to 100 is its default, and a black that is not
// under white makes both their defaults.
int CheckLinesFromSetting(int value);
std::optional<double> ApertureFromSetting(std::string_view text);
std::optional<double> ReflectanceFromSetting(std::string_view text);
std::string DecimalSetting(double value);

} // namespace stripewell::settings
