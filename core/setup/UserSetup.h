// SPDX-License-Identifier: MIT
#pragma once

#include "settings/FileStore.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace stripewell::setup {

// The name of the tips file the installation supplies; in the user's folder it becomes the
// settings file of the program "stripewell".
inline constexpr std::string_view TipsFileName = "stripewelltips.ini";

// What stopped a set-up of the user's folder.
enum class UserSetupFailure {
    None,
    NoFolder,         // the system reports no documents folder
    CannotMakeFolder, // the folder cannot be made or a file cannot be written into it
    NotInstalled,     // a file of the installation is missing or cannot be read
};

// What a set-up of the user's folder did.
struct UserSetupResult {
    std::vector<std::filesystem::path> created; // files written by this run, in order
    std::string error;                          // empty when the folder is complete
    UserSetupFailure failure = UserSetupFailure::None;
    std::string cause; // why, without the folder's name: the system's reason, or the file

    explicit operator bool() const { return error.empty(); }
};

// The files a user's folder starts with, relative to the installation's data folder, each with
// its name in the user's folder: the tips file (as settingsFileName), then the label templates.
std::vector<std::pair<std::filesystem::path, std::string>>
UserFiles(std::string_view settingsFileName);

// Makes the user's folder (the documents folder's "Tallon") and copies into it every file of
// UserFiles from dataFolder that it does not hold yet. A file that is already there is never
// touched. Writes go through the store, which replaces a file in one step. An empty folder path
// (the system reports no documents folder), a folder that cannot be made (with the system's
// reason), a missing installation file or a refused write stops the set-up with the reason in
// error.
UserSetupResult SetUpUserFolder(const std::filesystem::path& userFolder,
                                const std::filesystem::path& dataFolder,
                                std::string_view settingsFileName, settings::FileStore& files);

} // namespace stripewell::setup
