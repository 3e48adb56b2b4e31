#include "platform/InstallPaths.h"

#include <system_error>

namespace stripewell::platform {

namespace {

std::filesystem::path InstallRoot() {
    return ExecutableFolder().parent_path();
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

std::filesystem::path FontFolder() {
    return (InstallRoot() / STRIPEWELL_FONT_SUBDIR).lexically_normal();
}

} // namespace stripewell::platform
