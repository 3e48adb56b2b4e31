#include "output/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace stripewell::output {

namespace {

// mkstemp makes the file 0600; a picture should get the permissions any new file gets. The mask
// is read, not set and restored, because umask() would change it for other threads meanwhile.
mode_t NewFileMode() {
    static const mode_t mode = [] {
        std::ifstream status("/proc/self/status");
        std::string key;
        while (status >> key) {
            if (key == "Umask:") {
                std::string octal;
                status >> octal;
                return static_cast<mode_t>(0666 & ~std::strtoul(octal.c_str(), nullptr, 8));
            }
            status.ignore(1 << 16, '\n');
        }
        return static_cast<mode_t>(0644);
    }();
    return mode;
}

std::error_code LastError() {
    return {errno, std::generic_category()};
}

// The hidden name of the temporary beside target, within the longest name its folder takes: a
// name near that length keeps only its start, so that the file can still be written.
std::string TemporaryPath(const std::filesystem::path& target) {
    const std::filesystem::path folder = target.parent_path();
    const long folderLimit = pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    const std::size_t longest = folderLimit > 0 ? static_cast<std::size_t>(folderLimit) : NAME_MAX;
    const std::string_view suffix = ".XXXXXX";
    const std::string stem = target.filename().string();
    const std::size_t room = longest > 1 + suffix.size() ? longest - 1 - suffix.size() : 1;
    const std::size_t kept = std::min(stem.size(), room);
    // A hidden name in the target's own folder: rename() cannot cross file systems.
    return (folder / ("." + stem.substr(0, kept) + std::string(suffix))).string();
}

} // namespace

ReplacingFile::ReplacingFile(std::string path, WriteCall write, Sync sync)
    : m_path(std::move(path))
    , m_write(std::move(write))
    , m_sync(sync) {
    m_temporary = TemporaryPath(m_path);
    m_descriptor = mkstemp(m_temporary.data());
    if (m_descriptor < 0) {
        m_error = LastError();
    }
}

ReplacingFile::~ReplacingFile() {
    if (m_descriptor >= 0) {
        close(m_descriptor);
        unlink(m_temporary.c_str());
    }
}

std::error_code ReplacingFile::Write(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::size_t done = 0;
    while (!m_error && done < size) {
        const ssize_t n = m_write ? m_write(m_descriptor, bytes + done, size - done)
                                  : ::write(m_descriptor, bytes + done, size - done);
        if (n < 0 && errno != EINTR) {
            m_error = LastError();
        } else if (n > 0) {
            done += static_cast<std::size_t>(n);
        }
    }
    return m_error;
}

std::error_code ReplacingFile::Commit() {
    if (m_error) {
        return m_error;
    }
    if (fchmod(m_descriptor, NewFileMode()) != 0) {
        m_error = LastError();
    }
    // A full disk may only show when the data reaches it.
    struct stat existing {};
    const bool synced = m_sync == Sync::Always || lstat(m_path.c_str(), &existing) == 0;
    if (!m_error && synced && fsync(m_descriptor) != 0) {
        m_error = LastError();
    }
    const int descriptor = m_descriptor;
    m_descriptor = -1;
    if (close(descriptor) != 0 && !m_error) {
        m_error = LastError();
    }
    if (!m_error && std::rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        m_error = LastError();
    }
    if (m_error) {
        unlink(m_temporary.c_str());
    }
    return m_error;
}

std::error_code ReplaceFile(const std::string& path, const std::vector<unsigned char>& bytes,
                            const WriteCall& write, Sync sync) {
    ReplacingFile file(path, write, sync);
    file.Write(bytes.data(), bytes.size());
    return file.Commit();
}

std::error_code SyncFileSystem(const std::string& folder) {
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) {
        return LastError();
    }
    std::error_code error;
    if (syncfs(descriptor) != 0) {
        error = LastError();
    }
    close(descriptor);
    return error;
}

} // namespace stripewell::output
