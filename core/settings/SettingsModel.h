#pragma once

#include "encoding/Types.h"
#include "formats/PictureFormat.h"
#include "formats/Resolution.h"
#include "settings/SettingsFile.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace stripewell::settings {

inline constexpr std::string_view SettingsSection = "Settings";
inline constexpr std::string_view TipSection = "TipoftheDay";
inline constexpr std::string_view TipsEnabledKey = "Enabled"; // in TipSection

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
extern const std::array<SettingRule, 19> SettingRules;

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

} // namespace stripewell::settings
