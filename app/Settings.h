#pragma once

#include "encoding/Types.h"
#include "output/ExportSettings.h"

#include <QDate>
#include <QString>
#include <array>
#include <string_view>

namespace stripewell::app {

inline constexpr std::string_view SettingsSection = "Settings";
inline constexpr std::string_view TipSection = "TipoftheDay";

// Where a first start takes a key's value from.
enum class FirstStart { Fixed, WindowLeft, WindowTop, CurrentMonth };

struct SettingKey {
    std::string_view key;
    std::string_view defaultValue; // used when the key is missing from the file
    FirstStart firstStart;
    std::string_view firstStartValue;
};

// Every key of the "Settings" section, in the order a first start writes them.
inline constexpr std::array<SettingKey, 17> SettingKeys = {{
    {"HintsOff", "0", FirstStart::Fixed, "0"},
    {"Count", "10", FirstStart::Fixed, "1"},
    {"Left", "0", FirstStart::WindowLeft, ""},
    {"Top", "0", FirstStart::WindowTop, ""},
    {"Type", "A", FirstStart::Fixed, "A"},
    {"HR", "1", FirstStart::Fixed, "1"},
    {"Supplemental", "None", FirstStart::Fixed, "None"},
    {"FontSize", "C", FirstStart::Fixed, "C"},
    {"PointSize", "48", FirstStart::Fixed, "48"},
    {"Resolution", "1200", FirstStart::Fixed, "600"},
    {"Format", "gif", FirstStart::Fixed, "bmp"},
    {"Data", "71234567890", FirstStart::Fixed, "71234567890"},
    {"DataSupplemental", "", FirstStart::Fixed, ""},
    {"Simple", "0", FirstStart::Fixed, "0"},
    {"LabelSize", "4", FirstStart::Fixed, "4"},
    {"LabelExplain", "1", FirstStart::Fixed, "1"},
    {"InstDt", "1001", FirstStart::CurrentMonth, ""},
}};

const SettingKey& Setting(std::string_view key);
std::string DefaultText(std::string_view key);
int DefaultInteger(std::string_view key);
bool DefaultBoolean(std::string_view key);

// Two-digit year times 100 plus the month: April 2015 gives 1504.
int MonthStamp(const QDate& date);

// The documents folder's "Tallon" subfolder, ending with a separator; empty without a location.
QString DocumentsFolder(const QString& documentsLocation);

// The program file's name with its extension, dot included, replaced by "tips.ini".
QString SettingsFileName(const QString& programFileName);

// How stored texts choose the windows' states, and back. Comparisons are exact.
SymbolType TypeFromSetting(std::string_view text);
std::string_view TypeSetting(SymbolType type);
SupplementKind SupplementFromSetting(std::string_view text);
std::string_view SupplementSetting(SupplementKind kind);
BarHeight HeightFromSetting(std::string_view text);
std::string_view HeightSetting(BarHeight height);
output::ExportResolution ResolutionFromSetting(std::string_view text);
std::string_view ResolutionSetting(output::ExportResolution resolution);
int FormatIndexFromSetting(std::string_view text); // 1 bmp, 2 gif, 3 jpg, 4 png
std::string_view FormatSetting(int filterIndex);
int LabelSizeFromSetting(int value); // 1 to 8, anything else 9

} // namespace stripewell::app
