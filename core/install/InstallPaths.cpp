// SPDX-License-Identifier: MIT
#include "install/InstallPaths.h"

#include "config/BuildConfig.h"

#include <system_error>

namespace stripewell::install {

namespace {

// Programs live in <root>/bin, and the command line's helper programs in <root>/libexec/stripewell.
std::filesystem::path InstallRoot() {
    const std::filesystem::path folder = ExecutableFolder();
    const std::filesystem::path helperFolder(STRIPEWELL_HELPER_SUBDIR);
    std::filesystem::path root = folder;
    for ([[maybe_unused]] const auto& part : helperFolder) {
        root = root.parent_path();
    }
    return root / helperFolder == folder ? root : folder.parent_path();
}

} // namespace

std::filesystem::path ExecutableFolder() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path(error) : executable.parent_path();
}

std::filesystem::path DataFolder() {
    return (InstallRoot() / STRIPEWELL_DATA_SUBDIR).lexically_normal();
}

std::filesystem::path HelperFolder() {
    return (InstallRoot() / STRIPEWELL_HELPER_SUBDIR).lexically_normal();
}

std::filesystem::path FontFolder() {
    return (InstallRoot() / STRIPEWELL_FONT_SUBDIR).lexically_normal();
}

} // namespace stripewell::install
