// SPDX-License-Identifier: MIT
#include "setup/UserSetup.h"

#include "labels/LabelStock.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace stripewell::setup {

namespace {

// errno is cleared first so a stale value is never reported. When opening fails without setting
// errno, EIO stands in as the reason.
std::optional<std::string> ReadInstalled(const std::filesystem::path& file, std::error_code& why) {
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        why = {errno != 0 ? errno : EIO, std::generic_category()};
        return std::nullopt;
    }
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        why = {EIO, std::generic_category()};
        return std::nullopt;
    }
    return content;
}

// A file counts as present when it exists on disk or the store's Read returns a value for it;
// either keeps it from being overwritten. An error from exists counts as absent.
bool AlreadyThere(const std::filesystem::path& file, settings::FileStore& files) {
    std::error_code ignored;
    return std::filesystem::exists(file, ignored) || files.Read(file).has_value();
}

} // namespace

// The tips file comes first, under the caller's settings name. Then comes each table row with a
// layout, read from templates/ but placed under its bare file name.
std::vector<std::pair<std::filesystem::path, std::string>>
UserFiles(std::string_view settingsFileName) {
    std::vector<std::pair<std::filesystem::path, std::string>> list;
    list.emplace_back(std::filesystem::path(TipsFileName), std::string(settingsFileName));
    for (const labels::LabelTemplateRow& row : labels::LabelTemplateTable) {
        if (row.layout) { // the custom template is the user's own
            list.emplace_back(std::filesystem::path("templates") / row.file, std::string(row.file));
        }
    }
    return list;
}

UserSetupResult SetUpUserFolder(const std::filesystem::path& userFolder,
                                const std::filesystem::path& dataFolder,
                                std::string_view settingsFileName, settings::FileStore& files) {
    UserSetupResult result;
    // fail sets all three fields and returns result, created included. The caller thus learns
    // which files were written before the failure.
    auto fail = [&](UserSetupFailure failure, std::string cause, std::string error) {
        result.failure = failure;
        result.cause = std::move(cause);
        result.error = std::move(error);
        return result;
    };
    if (userFolder.empty()) {
        return fail(UserSetupFailure::NoFolder, "", "The system reports no documents folder");
    }
    std::error_code error;
    // A path that exists but is not a folder is caught by the is_directory check. The trailing
    // !error keeps is_directory's own error rather than replacing it with not_a_directory.
    std::filesystem::create_directories(userFolder, error);
    if (!error && !std::filesystem::is_directory(userFolder, error) && !error) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        // The system's "File exists" or "Not a directory" says less than what is there.
        const bool fileThere =
            error == std::errc::file_exists || error == std::errc::not_a_directory;
        const std::string cause = fileThere ? "a file is in the way" : error.message();
        return fail(UserSetupFailure::CannotMakeFolder, cause,
                    "Cannot make the folder " + userFolder.string() + ": " + cause);
    }
    // Files already there are skipped. The first failed read or write stops the loop, leaving
    // later files unwritten.
    for (const auto& [source, name] : UserFiles(settingsFileName)) {
        const std::filesystem::path target = userFolder / name;
        if (AlreadyThere(target, files)) {
            continue;
        }
        std::error_code why;
        const std::optional<std::string> content = ReadInstalled(dataFolder / source, why);
        if (!content) {
            const std::string file = (dataFolder / source).string();
            return fail(UserSetupFailure::NotInstalled, file,
                        "Cannot read " + file + ": " + why.message());
        }
        // The store may refuse without setting why; the messages then end at the target's name.
        if (!files.WriteAtomically(target, *content, why)) {
            const std::string cause =
                "unable to write to " + target.string() + (why ? ": " + why.message() : "");
            return fail(UserSetupFailure::CannotMakeFolder, cause,
                        "Cannot write " + target.string() + (why ? ": " + why.message() : ""));
        }
        result.created.push_back(target);
    }
    return result;
}

} // namespace stripewell::setup
