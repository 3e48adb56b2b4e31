// SPDX-License-Identifier: MIT
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

namespace stripewell::settings {

// Whole-file text I/O, so that tests can stand in for the disk and refuse writes.
class FileStore {
public:
    FileStore() = default;
    FileStore(const FileStore&) = delete;
    FileStore& operator=(const FileStore&) = delete;
    virtual ~FileStore() = default;

    // The file's bytes, or nullopt when it is missing or cannot be read.
    virtual std::optional<std::string> Read(const std::filesystem::path& file) = 0;

    // Replaces the whole file, or creates it, in one step: afterwards the file holds either its
    // old content or the new one. False when the write is refused, with why; the file is then
    // unchanged.
    virtual bool WriteAtomically(const std::filesystem::path& file, std::string_view content,
                                 std::error_code& why) = 0;
    bool WriteAtomically(const std::filesystem::path& file, std::string_view content) {
        std::error_code ignored;
        return WriteAtomically(file, content, ignored);
    }
};

} // namespace stripewell::settings
