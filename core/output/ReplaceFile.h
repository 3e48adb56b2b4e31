#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <sys/types.h>
#include <system_error>
#include <vector>

namespace stripewell::output {

// Writes bytes to an open file as ::write does: the count written, or -1 with errno set.
using WriteCall = std::function<ssize_t(int descriptor, const void* data, std::size_t size)>;

// When the data is forced to the disk before the rename. A file that replaces another is always
// synced first, so that a crash can never leave the old file's name on an empty one. A new file
// with LaterForNewFiles is not: the caller syncs once after writing many (SyncFileSystem).
enum class Sync { Always, LaterForNewFiles };

// A file written in pieces beside its final name and renamed over it by Commit, so a reader sees
// the old file or the new one, never a part. Without a Commit, or when a write fails, the old
// file is untouched and the temporary file is removed. An empty write call uses ::write.
class ReplacingFile {
public:
    explicit ReplacingFile(std::string path, WriteCall write = {}, Sync sync = Sync::Always);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    // The first failure so far: the temporary file is made at once, so a folder that refuses it
    // shows here before anything is written.
    std::error_code Error() const { return m_error; }
    // Appends; after the first failure every call returns that failure.
    std::error_code Write(const void* data, std::size_t size);
    std::error_code Commit();

private:
    std::string m_path;
    std::string m_temporary;
    WriteCall m_write;
    Sync m_sync;
    int m_descriptor = -1;
    std::error_code m_error;
};

// The whole file at once, as ReplacingFile writes it.
std::error_code ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes,
                            const WriteCall& write = {}, Sync sync = Sync::Always);

// Forces everything written to the file system that holds folder to the disk.
std::error_code SyncFileSystem(const std::string& folder);

} // namespace stripewell::output
