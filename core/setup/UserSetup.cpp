#include "setup/UserSetup.h"

#include "output/LabelStock.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

namespace stripewell::help {

namespace {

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

bool AlreadyThere(const std::filesystem::path& file, settings::FileStore& files) {
    std::error_code ignored;
    return std::filesystem::exists(file, ignored) || files.Read(file).has_value();
}

} // namespace

std::vector<std::pair<std::filesystem::path, std::string>>
UserFiles(std::string_view settingsFileName) {
    std::vector<std::pair<std::filesystem::path, std::string>> list;
    list.emplace_back(std::filesystem::path(TipsFileName), std::string(settingsFileName));
    for (const output::LabelTemplateRow& row : output::LabelTemplateTable) {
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
    if (userFolder.empty()) {
        result.error = "The system reports no documents folder";
        return result;
    }
    std::error_code error;
    std::filesystem::create_directories(userFolder, error);
    if (!error && !std::filesystem::is_directory(userFolder, error) && !error) {
        error = std::make_error_code(std::errc::not_a_directory);
    }
    if (error) {
        // The system's "File exists" says less than what is there.
        const bool fileThere =
            error == std::errc::file_exists || error == std::errc::not_a_directory;
        result.error = "Cannot make the folder " + userFolder.string() + ": " +
                       (fileThere ? "a file is in the way" : error.message());
        return result;
    }
    for (const auto& [source, name] : UserFiles(settingsFileName)) {
        const std::filesystem::path target = userFolder / name;
        if (AlreadyThere(target, files)) {
            continue;
        }
        std::error_code why;
        const std::optional<std::string> content = ReadInstalled(dataFolder / source, why);
        if (!content) {
            result.error = "Cannot read " + (dataFolder / source).string() + ": " + why.message();
            return result;
        }
        if (!files.WriteAtomically(target, *content, why)) {
            result.error = "Cannot write " + target.string() + ": " + why.message();
            return result;
        }
        result.created.push_back(target);
    }
    return result;
}

} // namespace stripewell::help
