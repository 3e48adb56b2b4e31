// SPDX-License-Identifier: MIT
#include "settings/SettingsModel.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace stripewell::settings {

namespace {

std::string Number(int value) {
    return std::to_string(value);
}
// Booleans are stored as "1" or "0", the same form ReadSetting folds a boolean read to.
std::string Flag(bool value) {
    return value ? "1" : "0";
}

// The row whose name is the text exactly, else the last row.
template <typename Table> const auto& FromName(const Table& table, std::string_view text) {
    const auto* row = FindByName(table, text);
    // FindByName gives null when no row matches; the table must not be empty, since back() is read
    // then.
    return row != nullptr ? *row : table.back();
}

// A text kept only when the file gives it back as it was.
std::string Kept(const std::string& text) {
    // Save functions use this so that a text which would change on the way back is written as the
    // empty text instead.
    return SettingsFile::ReadsBack(text) ? text : std::string();
}

// How the file names the label sheets' sources and the batch's separators; a name of none is
// the first row's.
struct SheetSourceName {
    SheetSource source;
    std::string_view name;
};
// The first row is the fallback in both directions, so an empty or unknown stored name reads as
// List.
constexpr std::array<SheetSourceName, 3> SheetSourceNames = {{
    {SheetSource::List, "list"},
    {SheetSource::Current, "current"},
    {SheetSource::File, "file"},
}};
struct SeparatorName {
    char separator;
    std::string_view name;
};
// The first row pairs 0 with the empty name, so empty or unknown text reads as 0 and 0 writes back
// as empty. A lone tab stored as is would be trimmed away on reading, hence the name "tab".
constexpr std::array<SeparatorName, 4> SeparatorNames = {{
    {0, ""},
    {',', "comma"},
    {';', "semicolon"},
    {'\t', "tab"},
}};

// Compares names exactly and returns the chosen member of the matching row, or of the first row
// when none matches: "semicolon" gives ';' and "Semicolon" gives 0.
template <typename Table, typename Value, typename Row = typename Table::value_type>
Value ByName(const Table& table, std::string_view name, Value Row::*value) {
    const auto* found = std::ranges::find(table, name, &Row::name);
    return (found != table.end() ? *found : table.front()).*value;
}
template <typename Table, typename Value, typename Row = typename Table::value_type>
std::string NameOf(const Table& table, Value wanted, Value Row::*value) {
    const auto* found = std::ranges::find(table, wanted, value);
    return std::string((found != table.end() ? *found : table.front()).name);
}

using S = StoredSettings;
using R = ReadValue;
using K = ValueKind;
using F = FirstStart;

} // namespace

// clang-format off
const std::array<SettingRule, 36> SettingRules = {{
    {"HintsOff", K::Boolean, "0", F::Fixed, "0",
     [](S& s, const R& v) { s.hintsOff = v.number != 0; }, nullptr, 0},
    {"Count", K::Integer, "10", F::Fixed, "1",
     [](S& s, const R& v) { s.startCount = v.number; }, nullptr, 0},
    {"Left", K::Integer, "0", F::WindowLeft, "",
     [](S& s, const R& v) { s.left = v.number; }, [](const S& s) { return Number(s.left); }, 1},
    {"Top", K::Integer, "0", F::WindowTop, "",
     [](S& s, const R& v) { s.top = v.number; }, [](const S& s) { return Number(s.top); }, 2},
    {"Type", K::Text, "A", F::Fixed, "A",
     [](S& s, const R& v) { s.type = TypeFromSetting(v.text); },
     [](const S& s) { return std::string(Name(s.type)); }, 3},
    {"HR", K::Boolean, "1", F::Fixed, "1",
     [](S& s, const R& v) { s.humanReadable = v.number != 0; },
     [](const S& s) { return Flag(s.humanReadable); }, 4},
    {"Supplemental", K::Text, "None", F::Fixed, "None",
     [](S& s, const R& v) { s.supplement = SupplementFromSetting(v.text); },
     [](const S& s) { return std::string(Name(s.supplement)); }, 5},
    {"FontSize", K::Text, "C", F::Fixed, "C",
     [](S& s, const R& v) { s.height = HeightFromSetting(v.text); },
     [](const S& s) { return std::string(Name(s.height)); }, 6},
    {"PointSize", K::Text, DefaultPointSize, F::Fixed, DefaultPointSize,
     [](S& s, const R& v) { s.pointSize = v.text; }, [](const S& s) { return s.pointSize; }, 7},
    {"Resolution", K::Text,
     formats::ResolutionTable[static_cast<std::size_t>(formats::DefaultExportResolution)].stored,
     F::Fixed, "600",
     [](S& s, const R& v) { s.resolution = ResolutionFromSetting(v.text); },
     [](const S& s) { return std::string(formats::Resolution(s.resolution).stored); }, 8},
    {"Format", K::Text, "gif", F::Fixed, "bmp",
     [](S& s, const R& v) { s.format = formats::FormatFromStored(v.text); },
     [](const S& s) { return std::string(formats::FormatRow(s.format).stored); }, 12},
    {"Data", K::Text, "71234567890", F::Fixed, "71234567890",
     [](S& s, const R& v) { s.data = v.text; }, [](const S& s) { return s.data; }, 9},
    {"DataSupplemental", K::Text, "", F::Fixed, "",
     [](S& s, const R& v) { s.dataSupplemental = v.text; },
     [](const S& s) { return s.dataSupplemental; }, 10},
    {"Simple", K::Boolean, "0", F::Fixed, "0",
     [](S& s, const R& v) { s.simple = v.number != 0; },
     [](const S& s) { return Flag(s.simple); }, 11},
    {"LabelSize", K::Integer, "4", F::Fixed, "4",
     [](S& s, const R& v) { s.labelSize = LabelSizeFromSetting(v.number); },
     [](const S& s) { return Number(s.labelSize); }, 13},
    {"LabelExplain", K::Boolean, "1", F::Fixed, "1",
     [](S& s, const R& v) { s.labelExplain = v.number != 0; },
     [](const S& s) { return Flag(s.labelExplain); }, 14},
    // A folder whose name the file cannot give back as it is is not kept.
    {"ExportFolder", K::Text, "", F::NotWritten, "",
     [](S& s, const R& v) { s.exportFolder = v.text; },
     [](const S& s) {
         // The empty text written instead reads back as no folder yet.
         return SettingsFile::ReadsBack(s.exportFolder) ? s.exportFolder : std::string();
     }, 15},
    // The check window's, written at close from the first version that has the window; a
    // version before it leaves them as they are.
    {"CheckFolder", K::Text, "", F::NotWritten, "",
     [](S& s, const R& v) { s.checkFolder = v.text; },
     [](const S& s) {
         // Like the other NotWritten rules, this key is absent until a close writes it, so reads
         // until then take the rule's default column, here empty.
         return SettingsFile::ReadsBack(s.checkFolder) ? s.checkFolder : std::string();
     }, 16},
    {"CheckLines", K::Integer, "10", F::NotWritten, "",
     [](S& s, const R& v) { s.checkOptions.lines = CheckLinesFromSetting(v.number); },
     [](const S& s) { return Number(s.checkOptions.lines); }, 17},
    {"CheckAperture", K::Text, "", F::NotWritten, "",
     [](S& s, const R& v) { s.checkOptions.apertureMm = ApertureFromSetting(v.text); },
     [](const S& s) {
         // No aperture saves as the empty text, and ApertureFromSetting turns empty text back into
         // none, so the choice survives the round trip.
         return s.checkOptions.apertureMm ? DecimalSetting(*s.checkOptions.apertureMm)
                                          : std::string();
     }, 18},
    {"CheckReflectanceMin", K::Text, "0", F::NotWritten, "",
     [](S& s, const R& v) {
         // Text outside 0 to 100, or no number at all, takes the default ReflectanceScale's black.
         // LoadStoredSettings checks it against white once both keys are loaded.
         s.checkOptions.reflectance.black =
             ReflectanceFromSetting(v.text).value_or(grade::ReflectanceScale{}.black);
     },
     [](const S& s) { return DecimalSetting(s.checkOptions.reflectance.black); }, 19},
    {"CheckReflectanceMax", K::Text, "100", F::NotWritten, "",
     [](S& s, const R& v) {
         // Works the same way for white; both are saved through DecimalSetting, so 87.5 is stored
         // as "87.5".
         s.checkOptions.reflectance.white =
             ReflectanceFromSetting(v.text).value_or(grade::ReflectanceScale{}.white);
     },
     [](const S& s) { return DecimalSetting(s.checkOptions.reflectance.white); }, 20},
    // The label sheets and batch pictures windows', likewise written from the first version that
    // has them.
    {"SheetStock", K::Text, "5160", F::NotWritten, "",
     [](S& s, const R& v) { s.sheet.stock = v.text; },
     [](const S& s) { return Kept(s.sheet.stock); }, 21},
    {"SheetNumbers", K::Text, "list", F::NotWritten, "",
     [](S& s, const R& v) {
         // Names match exactly: "List" or "LIST" reads as the first row's source, as any other
         // unknown text does.
         s.sheet.numbers = ByName(SheetSourceNames, v.text, &SheetSourceName::source);
     },
     [](const S& s) { return NameOf(SheetSourceNames, s.sheet.numbers, &SheetSourceName::source); },
     22},
    {"SheetFile", K::Text, "", F::NotWritten, "",
     [](S& s, const R& v) { s.sheet.file = v.text; },
     [](const S& s) { return Kept(s.sheet.file); }, 23},
    {"SheetTextColumn", K::Text, "", F::NotWritten, "",
     [](S& s, const R& v) { s.sheet.textColumn = v.text; },
     [](const S& s) { return Kept(s.sheet.textColumn); }, 24},
    {"SheetFont", K::Text, "Liberation Sans", F::NotWritten, "",
     [](S& s, const R& v) { s.sheet.font = v.text; },
     [](const S& s) { return Kept(s.sheet.font); }, 25},
    {"SheetOutline", K::Boolean, "0", F::NotWritten, "",
     [](S& s, const R& v) { s.sheet.outline = v.number != 0; },
     [](const S& s) { return Flag(s.sheet.outline); }, 26},
    {"SheetOffset", K::Text, "", F::NotWritten, "",
     [](S& s, const R& v) { s.sheet.offset = v.text; },
     [](const S& s) { return Kept(s.sheet.offset); }, 27},
    {"BatchInput", K::Text, "", F::NotWritten, "",
     [](S& s, const R& v) { s.batch.input = v.text; },
     [](const S& s) { return Kept(s.batch.input); }, 28},
    {"BatchNumbers", K::Boolean, "0", F::NotWritten, "",
     [](S& s, const R& v) { s.batch.numbers = v.number != 0; },
     [](const S& s) { return Flag(s.batch.numbers); }, 29},
    {"BatchDelimiter", K::Text, "", F::NotWritten, "",
     [](S& s, const R& v) {
         // A stored "comma" gives ','; empty or unknown text gives 0.
         s.batch.separator = ByName(SeparatorNames, v.text, &SeparatorName::separator);
     },
     [](const S& s) { return NameOf(SeparatorNames, s.batch.separator, &SeparatorName::separator); },
     30},
    {"BatchFolder", K::Text, "", F::NotWritten, "",
     [](S& s, const R& v) { s.batch.outDir = v.text; },
     [](const S& s) { return Kept(s.batch.outDir); }, 31},
    {"BatchBarWidthReduction", K::Text, "", F::NotWritten, "",
     [](S& s, const R& v) { s.batch.barWidthReduction = v.text; },
     [](const S& s) { return Kept(s.batch.barWidthReduction); }, 32},
    {"InstDt", K::Integer, "1001", F::CurrentMonth, "",
     [](S& s, const R& v) { s.installedMonth = v.number; }, nullptr, 0},
    // Written only when the user ticks "Don't show this warning box again" in the clipboard
    // note.
    {"ClipWarningOff", K::Boolean, "0", F::NotWritten, "",
     [](S& s, const R& v) { s.clipboardNoteOff = v.number != 0; }, nullptr, 0},
}};
// clang-format on

const SettingRule& Rule(std::string_view key) {
    // A linear search by exact key. An unknown key is a programming error and throws
    // std::logic_error rather than getting a default rule.
    const auto* found = std::ranges::find(SettingRules, key, &SettingRule::key);
    if (found == SettingRules.end()) {
        throw std::logic_error("unknown setting " + std::string(key));
    }
    return *found;
}

// Text keys are read as they are, with the rule's default. Integer and boolean keys parse the
// default with std::stoi (InstDt's "1001" gives 1001), read through ReadInteger, and keep the
// number's decimal text as well. A Text key leaves number at 0.
ReadValue ReadSetting(const SettingsFile& file, const SettingRule& rule) {
    ReadValue value;
    switch (rule.kind) {
    case ValueKind::Text:
        value.text = file.ReadString(SettingsSection, rule.key, rule.defaultValue);
        break;
    case ValueKind::Integer:
    case ValueKind::Boolean: {
        // stoi throws on a default that is not an integer; every integer and boolean row in
        // SettingRules has a plain integer default.
        const int fallback = std::stoi(std::string(rule.defaultValue));
        value.number = file.ReadInteger(SettingsSection, rule.key, fallback);
        if (rule.kind == ValueKind::Boolean) {
            // Folds a boolean to 1 or 0, so a stored "5" gives number 1 and text "1".
            value.number = value.number != 0 ? 1 : 0;
        }
        value.text = std::to_string(value.number);
        break;
    }
    }
    return value;
}

StoredSettings LoadStoredSettings(const SettingsFile& file) {
    StoredSettings state;
    // Each rule loads its key into the state in table order, from a default-constructed state.
    for (const SettingRule& rule : SettingRules) {
        rule.load(state, ReadSetting(file, rule));
    }
    grade::ReflectanceScale& scale = state.checkOptions.reflectance;
    // The pair is checked only after the loop because black and white come from separate keys.
    // Equal or reversed values, such as min 80 and max 20, both go back to the default scale.
    if (!(scale.black < scale.white)) {
        scale = {};
    }
    return state;
}

// Only the rules marked Fixed, WindowLeft, WindowTop or CurrentMonth give a write, 17 of the 36;
// the rest stay absent from the file. A Fixed write takes firstStartValue, which can differ from
// the read default: Format reads as gif when missing but a first start writes bmp, and Count reads
// as 10 but starts at 1.
std::vector<SettingWrite> FirstStartWrites(int left, int top, int monthStamp) {
    std::vector<SettingWrite> writes;
    for (const SettingRule& rule : SettingRules) {
        switch (rule.firstStart) {
        case FirstStart::Fixed:
            writes.push_back({SettingsSection, rule.key, std::string(rule.firstStartValue)});
            break;
        case FirstStart::WindowLeft:
            writes.push_back(SettingWrite::Integer(SettingsSection, rule.key, left));
            break;
        case FirstStart::WindowTop:
            writes.push_back(SettingWrite::Integer(SettingsSection, rule.key, top));
            break;
        case FirstStart::CurrentMonth:
            writes.push_back(SettingWrite::Integer(SettingsSection, rule.key, monthStamp));
            break;
        case FirstStart::NotWritten:
            break;
        }
    }
    return writes;
}

// Rules without a save function (HintsOff, Count, InstDt and ClipWarningOff) are left out, so the
// close never overwrites them.
std::vector<SettingWrite> CloseWrites(const StoredSettings& state, bool tipsEnabled) {
    std::vector<const SettingRule*> saved;
    for (const SettingRule& rule : SettingRules) {
        if (rule.save != nullptr) {
            saved.push_back(&rule);
        }
    }
    // closeOrder is not the table order: Format, with 12, follows Simple, with 11, although it
    // sits before Data in the table. The 32 values are distinct, so an unstable sort still gives
    // one order.
    std::ranges::sort(saved, {}, &SettingRule::closeOrder);
    std::vector<SettingWrite> writes;
    writes.push_back(SettingWrite::Boolean(TipSection, TipsEnabledKey, tipsEnabled));
    for (const SettingRule* rule : saved) {
        writes.push_back({SettingsSection, rule->key, rule->save(state)});
    }
    return writes;
}

// Only the year's last two digits count: 2009 with month 12 gives 912, and 2000 with month 1 gives
// 1.
int MonthStamp(int year, int month) {
    return year % 100 * 100 + month;
}

std::string DocumentsFolder(const std::string& documentsLocation) {
    if (documentsLocation.empty()) {
        return {};
    }
    // The path is normalised lexically, without touching the file system:
    // "/home/u/Documents/../Docs" becomes "/home/u/Docs", then "/home/u/Docs/Tallon/".
    std::string folder = std::filesystem::path(documentsLocation).lexically_normal().string();
    if (!folder.ends_with('/')) {
        folder += '/';
    }
    return folder + "Tallon/";
}

std::string SettingsFileName(const std::string& programFileName) {
    // Only the last path component is used, and the text from its last dot on is replaced:
    // "/opt/app/tallon.bin" gives "tallontips.ini". A name with no dot is kept whole, because
    // substr with npos takes everything.
    const std::string name = std::filesystem::path(programFileName).filename().string();
    const auto dot = name.rfind('.');
    return name.substr(0, dot) + "tips.ini";
}

// A text that names no type is UPC-E, as it was before the EAN types joined the table's end.
SymbolType TypeFromSetting(std::string_view text) {
    // Unlike FromName, the fallback here is named explicitly rather than taken from the table's
    // end.
    const auto* row = FindByName(SymbolTypeTable, text);
    return row != nullptr ? row->type : SymbolType::UpcE;
}

SupplementKind SupplementFromSetting(std::string_view text) {
    return FromName(SupplementKindTable, text).kind;
}

BarHeight HeightFromSetting(std::string_view text) {
    return FromName(BarHeightTable, text).height;
}

formats::ExportResolution ResolutionFromSetting(std::string_view text) {
    return formats::ResolutionFromText(text).value_or(formats::ExportResolution::Dpi300);
}

int LabelSizeFromSetting(int value) {
    // Values 1 to 8 are kept; anything else, whether 0, negative or 12, becomes 9.
    return value >= 1 && value <= 8 ? value : 9;
}

int CheckLinesFromSetting(int value) {
    // Counts out of range fall back to GradeOptions' default rather than being clamped to the
    // nearer limit.
    return value >= grade::LeastScanLines && value <= grade::MostScanLines
               ? value
               : grade::GradeOptions{}.lines;
}

namespace {

std::optional<double> Decimal(std::string_view text) {
    double value = 0;
    // from_chars must consume the whole text, so leading blanks, a '+' sign or a unit as in
    // "2.5mm" give nullopt. "inf" and "nan" parse but fail isfinite, and an out-of-range number
    // fails with an error code.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<double> ApertureFromSetting(std::string_view text) {
    const std::optional<double> millimetres = Decimal(text);
    // The aperture must be above 0 and at most MostApertureMm; 0, a negative value, or empty text
    // gives none.
    return millimetres && *millimetres > 0 && *millimetres <= grade::MostApertureMm ? millimetres
                                                                                    : std::nullopt;
}

std::optional<double> ReflectanceFromSetting(std::string_view text) {
    const std::optional<double> percent = Decimal(text);
    // Both ends are inclusive: "0" and "100" are accepted, "100.5" is not.
    return percent && *percent >= 0 && *percent <= 100 ? percent : std::nullopt;
}

std::string DecimalSetting(double value) {
    // Enough digits for the window's, which shows at most three places.
    char text[32];
    // %.10g gives at most ten significant digits and no trailing zeros: 0.25 gives "0.25", 100
    // gives "100", and one third gives "0.3333333333". The buffer holds any double printed this
    // way.
    std::snprintf(text, sizeof text, "%.10g", value);
    return text;
}

} // namespace stripewell::settings
