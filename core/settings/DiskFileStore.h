#pragma once

#include "settings/FileStore.h"

namespace stripewell::settings {

// The real disk. A write goes to a temporary file in the same folder, is flushed to the disk and
// then renamed over the old file, so a crash or a full disk leaves the old file whole. It never
// creates a folder. A replaced file keeps its permissions (and its owner where allowed); a
// symbolic link stays a link and the file it points at is replaced.
//
// Refused: a folder or file that the user may not write, or whose permissions carry no write
// bit at all (the only way to mark a file read-only that also holds for root), and an existing
// file that the user may not read, since the caller built the new content from what it read.
class DiskFileStore final : public FileStore {
public:
    std::optional<std::string> Read(const std::filesystem::path& file) override;
    bool WriteAtomically(const std::filesystem::path& file, std::string_view content) override;
};

} // namespace stripewell::settings
