// SPDX-License-Identifier: MIT
#pragma once

#include "settings/FileStore.h"

namespace stripewell::settings {

// The real disk. Writes go through the one atomic writer (files/AtomicFile.h): a crash or a full
// disk leaves the old file whole, a symbolic link stays a link and the file it leads to is
// replaced, a replaced file keeps its permissions and owner, and only a regular file is ever
// replaced. It never creates a folder.
//
// Refused as well: an existing file that the user may not read, since the caller built the new
// content from what it read.
class DiskFileStore final : public FileStore {
public:
    std::optional<std::string> Read(const std::filesystem::path& file) override;
    using FileStore::WriteAtomically;
    bool WriteAtomically(const std::filesystem::path& file, std::string_view content,
                         std::error_code& why) override;
};

} // namespace stripewell::settings
