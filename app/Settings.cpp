/*
 * Looks up keys in the SettingKeys table and turns stored setting texts into the windows' states
 * and back again. Each parser matches texts exactly and maps anything it does not know to one
 * fixed value (UpcE, FiveDigit, E, Dpi300, format 4, label size 9), which is not always the key's
 * default in the table. The writers give the texts that the parsers accept.
 */
#include "app/Settings.h"

#include "output/PictureFormat.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

namespace stripewell::app {

// A linear search of the table; asking for a key not in the table throws logic_error.
const SettingKey& Setting(std::string_view key) {
    const auto* found = std::ranges::find(SettingKeys, key, &SettingKey::key);
    if (found == SettingKeys.end()) {
        throw std::logic_error("unknown setting " + std::string(key));
    }
    return *found;
}

std::string DefaultText(std::string_view key) {
    return std::string(Setting(key).defaultValue);
}

int DefaultInteger(std::string_view key) {
    // std::stoi throws for a default that is not a number, such as "A" for Type or the empty
    // default of DataSupplemental.
    return std::stoi(DefaultText(key));
}

bool DefaultBoolean(std::string_view key) {
    return DefaultInteger(key) != 0;
}

// April 2015 gives 15 * 100 + 4 = 1504; January 2000 gives just 1.
int MonthStamp(const QDate& date) {
    return date.year() % 100 * 100 + date.month();
}

QString DocumentsFolder(const QString& documentsLocation) {
    if (documentsLocation.isEmpty()) {
        return {};
    }
    // cleanPath drops a trailing separator except on the root folder "/", which the check below
    // keeps from being doubled.
    QString folder = QDir::cleanPath(documentsLocation);
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder + QStringLiteral("Tallon/");
}

// "stripewell" gives "stripewelltips.ini" and "app.exe" gives "apptips.ini"; ".hidden" has its dot
// at 0, so it gives "tips.ini".
QString SettingsFileName(const QString& programFileName) {
    const QString name = QFileInfo(programFileName).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.left(dot)) + QStringLiteral("tips.ini");
}

SymbolType TypeFromSetting(std::string_view text) {
    // Any text other than exactly "A", including "a" or an empty one, gives UpcE.
    return text == "A" ? SymbolType::UpcA : SymbolType::UpcE;
}

std::string_view TypeSetting(SymbolType type) {
    return type == SymbolType::UpcA ? "A" : "E";
}

SupplementKind SupplementFromSetting(std::string_view text) {
    if (text == "None") {
        return SupplementKind::None;
    }
    // Any text other than "None" and "2 digit" gives FiveDigit.
    return text == "2 digit" ? SupplementKind::TwoDigit : SupplementKind::FiveDigit;
}

std::string_view SupplementSetting(SupplementKind kind) {
    switch (kind) {
    case SupplementKind::None:
        return "None";
    case SupplementKind::TwoDigit:
        return "2 digit";
    case SupplementKind::FiveDigit:
        break;
    }
    return "5 digit";
}

BarHeight HeightFromSetting(std::string_view text) {
    static constexpr std::string_view letters = "ABCD";
    if (text.size() == 1 && letters.find(text[0]) != std::string_view::npos) {
        // This relies on BarHeight's A to D having the values 0 to 3; "E" and any other text reach
        // the fallback.
        return static_cast<BarHeight>(text[0] - 'A');
    }
    return BarHeight::E;
}

std::string_view HeightSetting(BarHeight height) {
    static constexpr std::string_view letters = "ABCDE";
    // Uses the enumerator's value as the letter's index, so a value above 4 would fall outside
    // "ABCDE".
    return letters.substr(static_cast<std::size_t>(height), 1);
}

output::ExportResolution ResolutionFromSetting(std::string_view text) {
    using output::ExportResolution;
    // Only three texts are tried; "300" and every unknown text give Dpi300 through the fallback.
    for (auto resolution :
         {ExportResolution::Dpi1200, ExportResolution::Dpi900, ExportResolution::Dpi600}) {
        if (text == ResolutionSetting(resolution)) {
            return resolution;
        }
    }
    return ExportResolution::Dpi300;
}

std::string_view ResolutionSetting(output::ExportResolution resolution) {
    switch (resolution) {
    case output::ExportResolution::Dpi1200:
        return "1200";
    case output::ExportResolution::Dpi900:
        return "900";
    case output::ExportResolution::Dpi600:
        return "600";
    case output::ExportResolution::Dpi300:
        break;
    }
    return "300";
}

int FormatIndexFromSetting(std::string_view text) {
    // "png" is never compared; it reaches 4 through the fallback, as any unknown text does.
    for (int index = 1; index <= 3; ++index) {
        if (text == FormatSetting(index)) {
            return index;
        }
    }
    return 4;
}

std::string_view FormatSetting(int filterIndex) {
    // The stored text is the format's extension without its dot.
    return output::FormatExtension(output::FormatForFilterIndex(filterIndex)).substr(1);
}

int LabelSizeFromSetting(int value) {
    // 0 and 12 both give 9.
    return value >= 1 && value <= 8 ? value : 9;
}

} // namespace stripewell::app
