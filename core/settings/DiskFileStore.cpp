#include "settings/DiskFileStore.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace stripewell::settings {
namespace {

namespace fs = std::filesystem;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept
        : m_fd(std::exchange(other.m_fd, -1)) {}
    FileDescriptor& operator=(FileDescriptor&&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    int get() const { return m_fd; }
    explicit operator bool() const { return m_fd >= 0; }

    // Closing reports write errors that an earlier write or fsync may not have.
    bool Close() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool MayWrite(const fs::path& path, const struct stat& status) {
    constexpr mode_t anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    return (status.st_mode & anyWrite) != 0 && ::access(path.c_str(), W_OK) == 0;
}

bool WriteAll(int fd, std::string_view content) {
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A new file in the folder that no one else has opened; created with mode 0666 so that the
// user's umask applies as for any new file.
std::optional<std::pair<FileDescriptor, fs::path>> CreateTemporaryBeside(const fs::path& folder,
                                                                         const fs::path& target) {
    std::random_device random;
    std::string prefix = ".";
    prefix += target.filename().string();
    prefix += '.';
    for (int attempt = 0; attempt < 16; ++attempt) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x.tmp", static_cast<unsigned>(random()));
        fs::path temporary = folder / (prefix + suffix);
        FileDescriptor fd(
            ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
        if (fd) {
            return std::make_pair(std::move(fd), std::move(temporary));
        }
        if (errno != EEXIST) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void SyncFolder(const fs::path& folder) {
    // The rename has happened; this only makes it survive a power cut, so a failure is ignored.
    FileDescriptor fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) {
        ::fsync(fd.get());
    }
}

} // namespace

std::optional<std::string> DiskFileStore::Read(const fs::path& file) {
    FileDescriptor fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!fd || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    std::string content;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got == 0) {
            return content;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
}

bool DiskFileStore::WriteAtomically(const fs::path& file, std::string_view content) {
    std::error_code error;
    fs::path target = file;
    if (fs::is_symlink(file, error)) {
        target = fs::canonical(file, error);
        if (error) {
            return false;
        }
    }
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");

    struct stat folderStatus {};
    if (::stat(folder.c_str(), &folderStatus) != 0 || !MayWrite(folder, folderStatus)) {
        return false;
    }
    struct stat old {};
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    // Only a regular file is ever replaced: a device, a pipe or a folder at the path (or at
    // the end of its link) stays what it is.
    if (replacing &&
        (!S_ISREG(old.st_mode) || !MayWrite(target, old) || ::access(target.c_str(), R_OK) != 0)) {
        return false;
    }

    auto created = CreateTemporaryBeside(folder, target);
    if (!created) {
        return false;
    }
    auto& [fd, temporary] = *created;
    bool written = WriteAll(fd.get(), content);
    if (written && replacing) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            // Only root may hand a file to another owner; anyone else keeps the new one as theirs.
            [[maybe_unused]] const int ignored = ::fchown(fd.get(), old.st_uid, old.st_gid);
        }
        ::fchmod(fd.get(), old.st_mode & 07777);
    }
    written = written && ::fsync(fd.get()) == 0;
    written = fd.Close() && written;
    if (!written || ::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

} // namespace stripewell::settings
