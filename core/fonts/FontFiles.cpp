// SPDX-License-Identifier: MIT
#include "fonts/FontFiles.h"

#include "encoding/FontFamily.h"
#include "install/InstallPaths.h"

#include <system_error>

namespace stripewell::fonts {

namespace {

std::vector<std::string_view> FamilyNames() {
    constexpr auto names = AllFontFamilies();
    return {names.begin(), names.end()};
}

bool HoldsAllFonts(const std::filesystem::path& folder) {
    std::error_code error;
    for (const std::string_view family : FamilyNames()) {
        if (!std::filesystem::is_regular_file(folder / FontFileName(family), error)) {
            return false;
        }
    }
    return true;
}

} // namespace

std::string FontFileName(std::string_view family) {
    std::string name(family);
    for (char& c : name) {
        if (c == ' ') {
            c = '-';
        }
    }
    return name + ".ttf";
}

std::filesystem::path FontDirectory() {
    const std::filesystem::path folder = install::FontFolder();
    return HoldsAllFonts(folder) ? folder : std::filesystem::path();
}

std::vector<std::filesystem::path> FontFiles() {
    const std::filesystem::path folder = FontDirectory();
    std::vector<std::filesystem::path> files;
    if (!folder.empty()) {
        for (const std::string_view family : FamilyNames()) {
            files.push_back(folder / FontFileName(family));
        }
    }
    return files;
}

std::filesystem::path FontFilePath(std::string_view family) {
    const std::filesystem::path folder = FontDirectory();
    return folder.empty() ? folder : folder / FontFileName(family);
}

} // namespace stripewell::fonts
