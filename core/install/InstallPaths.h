// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>

namespace stripewell::install {

// The running program's installation, found from its own executable: <root>/bin/stripewell
// (or a helper program in <root>/libexec/stripewell) has its data in <root>/share/stripewell and
// its fonts in <root>/share/fonts/stripewell. The build tree is laid out the same way, so a built
// program runs where it was built.
std::filesystem::path ExecutableFolder();
std::filesystem::path DataFolder();
std::filesystem::path FontFolder();
std::filesystem::path HelperFolder(); // <root>/libexec/stripewell

} // namespace stripewell::install
