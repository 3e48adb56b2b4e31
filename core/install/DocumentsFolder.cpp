// SPDX-License-Identifier: MIT
#include "install/DocumentsFolder.h"

#include <system_error>

namespace stripewell::install {

namespace {

// The folder a path names once "." and "..", and the symbolic links that exist, are followed.
std::filesystem::path Resolved(const std::filesystem::path& path) {
    std::error_code error;
    std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

bool IsRoot(const std::filesystem::path& path) {
    const std::filesystem::path resolved = Resolved(path);
    return resolved.has_root_directory() && resolved.relative_path().empty();
}

} // namespace

std::string DocumentsFolderProblem(const char* home, const std::filesystem::path& documents) {
    if (home == nullptr) {
        return "no home folder: HOME is not set";
    }
    const std::filesystem::path homeFolder = home;
    if (homeFolder.empty()) {
        return "no home folder: HOME is empty";
    }
    if (!homeFolder.is_absolute()) {
        return "no home folder: HOME ('" + homeFolder.string() + "') is not an absolute path";
    }
    std::error_code error;
    if (!std::filesystem::is_directory(homeFolder, error)) {
        return "no home folder: HOME ('" + homeFolder.string() + "') is not a folder";
    }
    if (IsRoot(homeFolder)) {
        return "no home folder: HOME is the root folder";
    }
    if (documents.empty()) {
        return std::string(NoDocumentsFolder);
    }
    if (!documents.is_absolute()) {
        return "no documents folder: the system reports '" + documents.string() +
               "', which is not an absolute path";
    }
    if (IsRoot(documents)) {
        return "no documents folder: the system reports '" + documents.string() +
               "', which is the root folder";
    }
    return {};
}

} // namespace stripewell::install
