// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace stripewell::fonts {

// The file that holds a family: "UPCA a Ferrule" is in "UPCA-a-Ferrule.ttf".
std::string FontFileName(std::string_view family);

// The folder with all our font files (AllFontFamilies) for the running program:
// share/fonts/stripewell beside the executable's folder (the build tree keeps them there too:
// build/bin/../share/...). Empty when it does not hold every one of them.
std::filesystem::path FontDirectory();

// The files in AllFontFamilies order, or nothing when FontDirectory() is empty.
std::vector<std::filesystem::path> FontFiles();

// The file of one family, or an empty path when the fonts are not found.
std::filesystem::path FontFilePath(std::string_view family);

} // namespace stripewell::fonts
