// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace stripewell::install {

// The reason when the system reports no documents folder at all.
inline constexpr std::string_view NoDocumentsFolder =
    "no documents folder: the system reports none";

// Why the documents folder the system reports may not hold the program's folder, empty when it
// may. home is the HOME variable (nullptr when it is not set): it must name an existing folder
// by an absolute path, other than the root folder, which the toolkit falls back on when HOME is
// not set. The documents folder must be an absolute path that does not resolve to the root
// folder. The reason reads "no home folder: ..." or "no documents folder: ...".
std::string DocumentsFolderProblem(const char* home, const std::filesystem::path& documents);

} // namespace stripewell::install
