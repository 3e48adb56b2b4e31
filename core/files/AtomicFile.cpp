// SPDX-License-Identifier: MIT
#include "files/AtomicFile.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace stripewell::files {

namespace {

namespace fs = std::filesystem;

std::error_code LastError() {
    return {errno, std::generic_category()};
}

class SpecialFileErrors final : public std::error_category {
public:
    const char* name() const noexcept override { return "special file"; }
    std::string message(int kind) const override {
        switch (static_cast<SpecialFile>(kind)) {
        case SpecialFile::NamedPipe:
            return "Is a named pipe, not a regular file";
        case SpecialFile::Device:
            return "Is a device, not a regular file";
        case SpecialFile::Socket:
            return "Is a socket, not a regular file";
        }
        return "Not a regular file";
    }
};

// The kernel's own limit on the links one path may pass through.
constexpr int MostLinksFollowed = 40;

std::error_code ReadLink(const std::string& link, std::string& leadsTo) {
    std::string buffer(PATH_MAX, '\0');
    for (;;) {
        const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            return LastError();
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            leadsTo.assign(buffer.data(), static_cast<std::size_t>(length));
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
}

// Replaces path by the path at the end of its symbolic links. A path that is not there is where
// the new file goes; a link that leads nowhere leads to where it is made.
std::error_code FollowLinks(std::string& path) {
    for (int followed = 0;; ++followed) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0) {
            return errno == ENOENT ? std::error_code() : LastError();
        }
        if (!S_ISLNK(status.st_mode)) {
            return {};
        }
        if (followed == MostLinksFollowed) {
            return {ELOOP, std::generic_category()};
        }
        std::string leadsTo;
        if (const std::error_code error = ReadLink(path, leadsTo)) {
            return error;
        }
        // A relative link is relative to its own folder; joined, not tidied, so that ".." after a
        // linked folder means what the system takes it to mean.
        path = fs::path(leadsTo).is_absolute() ? leadsTo
                                               : (fs::path(path).parent_path() / leadsTo).string();
    }
}

std::string FolderOf(const std::string& path) {
    const fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// A permission without any write bit marks a file read-only for root as well, whom access()
// always lets write; a read-only file system shows as EROFS.
std::error_code MayWrite(const std::string& path, const struct stat& status) {
    constexpr mode_t anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    if ((status.st_mode & anyWrite) == 0) {
        return {EACCES, std::generic_category()};
    }
    return access(path.c_str(), W_OK) == 0 ? std::error_code() : LastError();
}

// Why the file at target (no link) may not be replaced; existing tells whether it is there.
std::error_code CheckTarget(const std::string& target, struct stat& status, bool& existing) {
    existing = false;
    if (stat(target.c_str(), &status) != 0) {
        return errno == ENOENT ? std::error_code() : LastError();
    }
    existing = true;
    if (S_ISDIR(status.st_mode)) {
        return {EISDIR, std::generic_category()};
    }
    if (S_ISFIFO(status.st_mode)) {
        return SpecialFile::NamedPipe;
    }
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) {
        return SpecialFile::Device;
    }
    if (S_ISSOCK(status.st_mode)) {
        return SpecialFile::Socket;
    }
    return MayWrite(target, status);
}

std::error_code CheckFolder(const std::string& folder) {
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0) {
        return LastError();
    }
    if (!S_ISDIR(status.st_mode)) {
        return {ENOTDIR, std::generic_category()};
    }
    return MayWrite(folder, status);
}

// The hidden name of the temporary beside target with six random letters, within the longest
// name its folder takes: a name near that length keeps only its start, so that the file can
// still be written.
std::string TemporaryPath(const std::string& target) {
    static constexpr std::string_view letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, letters.size() - 1);

    const std::string folder = FolderOf(target);
    const long folderLimit = pathconf(folder.c_str(), _PC_NAME_MAX);
    const std::size_t longest = folderLimit > 0 ? static_cast<std::size_t>(folderLimit) : NAME_MAX;
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i) {
        suffix += letters[pick(random)];
    }
    const std::string stem = fs::path(target).filename().string();
    const std::size_t room = longest > 1 + suffix.size() ? longest - 1 - suffix.size() : 1;
    const std::size_t kept = std::min(stem.size(), room);
    // In the target's own folder: rename() cannot cross file systems.
    return (fs::path(folder) / ("." + stem.substr(0, kept) + suffix)).string();
}

// A new file that no one else has opened, made with 0666 so that the umask (or the folder's
// default ACL) gives it the permissions of any new file.
int CreateTemporary(const std::string& target, std::string& temporary) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = TemporaryPath(target);
        const int descriptor =
            open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (descriptor >= 0 || errno != EEXIST) {
            return descriptor;
        }
    }
    errno = EEXIST;
    return -1;
}

// Gives the temporary the replaced file's permissions, and its owner and group where the system
// lets us: only root may give a file away, so anyone else keeps the new file as theirs. The
// owner goes first, since a change of owner clears the set-user-ID bit.
std::error_code KeepOwnerAndMode(int descriptor, const struct stat& replaced) {
    struct stat own {};
    if (fstat(descriptor, &own) != 0) {
        return LastError();
    }
    if (own.st_uid != replaced.st_uid || own.st_gid != replaced.st_gid) {
        [[maybe_unused]] const int ignored = fchown(descriptor, replaced.st_uid, replaced.st_gid);
    }
    if ((own.st_mode & 07777) != (replaced.st_mode & 07777) &&
        fchmod(descriptor, replaced.st_mode & 07777) != 0) {
        return LastError();
    }
    return {};
}

void SyncFolder(const std::string& folder) {
    // The rename has happened; this only makes it survive a power cut, so a failure is ignored.
    const int descriptor = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        fsync(descriptor);
        close(descriptor);
    }
}

} // namespace

const std::error_category& SpecialFileCategory() {
    static const SpecialFileErrors category;
    return category;
}

std::error_code make_error_code(SpecialFile kind) {
    return {static_cast<int>(kind), SpecialFileCategory()};
}

std::error_code SpecialFileAt(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode) || S_ISDIR(status.st_mode)) {
        return {};
    }
    if (S_ISFIFO(status.st_mode)) {
        return SpecialFile::NamedPipe;
    }
    if (S_ISSOCK(status.st_mode)) {
        return SpecialFile::Socket;
    }
    return SpecialFile::Device;
}

AtomicFile::AtomicFile(std::string path, WriteCall write, Sync sync)
    : m_target(std::move(path))
    , m_write(std::move(write))
    , m_sync(sync) {
    struct stat existing {};
    bool replacing = false;
    // The links are followed by reading them, as they are written; the system's own following
    // sees through the links of /proc/self/fd ("pipe:[8]"), which reading them cannot.
    m_error = SpecialFileAt(m_target);
    if (!m_error) {
        m_error = FollowLinks(m_target);
    }
    if (!m_error) {
        m_error = CheckTarget(m_target, existing, replacing);
    }
    if (!m_error) {
        m_error = CheckFolder(FolderOf(m_target));
    }
    if (!m_error) {
        m_descriptor = CreateTemporary(m_target, m_temporary);
        if (m_descriptor < 0) {
            m_error = LastError();
        }
        m_made = m_descriptor >= 0;
    }
    // At once, so that the new bytes are never readable by more users than the old ones were.
    if (!m_error && replacing) {
        m_error = KeepOwnerAndMode(m_descriptor, existing);
    }
}

AtomicFile::~AtomicFile() {
    Discard();
}

void AtomicFile::Discard() {
    if (m_committed) {
        return;
    }
    if (m_descriptor >= 0) {
        close(m_descriptor);
        m_descriptor = -1;
    }
    if (!m_error) {
        m_error = {ECANCELED, std::generic_category()};
    }
    if (m_made) {
        unlink(m_temporary.c_str());
        m_made = false;
    }
}

std::error_code AtomicFile::Write(const void* data, std::size_t size) {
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

std::error_code AtomicFile::Complete() {
    if (!m_error && (m_completed || m_descriptor < 0)) {
        m_error = {EBADF, std::generic_category()}; // completed already
    }
    // What is at the name now, which may have changed while the file was written.
    struct stat existing {};
    if (!m_error) {
        m_error = CheckTarget(m_target, existing, m_replacing);
    }
    if (!m_error && m_replacing) {
        m_error = KeepOwnerAndMode(m_descriptor, existing);
    }
    // A full disk may only show when the data reaches it.
    if (!m_error && (m_sync == Sync::Always || m_replacing) && fsync(m_descriptor) != 0) {
        m_error = LastError();
    }
    if (m_descriptor >= 0) {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        if (close(descriptor) != 0 && !m_error) {
            m_error = LastError();
        }
    }
    if (m_error) {
        Discard();
        return m_error;
    }
    m_completed = true;
    return {};
}

std::error_code AtomicFile::Commit() {
    if (!m_error && m_committed) {
        m_error = {EBADF, std::generic_category()}; // committed already
    }
    if (!m_error && !m_completed) {
        Complete();
    }
    if (!m_error && std::rename(m_temporary.c_str(), m_target.c_str()) != 0) {
        m_error = LastError();
    }
    if (m_error) {
        Discard();
        return m_error;
    }
    m_made = false;
    m_committed = true;
    if (m_sync == Sync::Always) {
        SyncFolder(FolderOf(m_target));
    }
    return {};
}

CommitFailure CommitTogether(std::span<AtomicFile* const> files) {
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const std::error_code error = files[i]->Complete()) {
            for (AtomicFile* file : files) {
                file->Discard();
            }
            return {error, i};
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const std::error_code error = files[i]->Commit()) {
            return {error, i};
        }
    }
    return {};
}

std::error_code WriteFileAtomically(const std::string& path, std::span<const unsigned char> bytes,
                                    const WriteCall& write, Sync sync) {
    AtomicFile file(path, write, sync);
    file.Write(bytes.data(), bytes.size());
    return file.Commit();
}

std::error_code WriteFileAtomically(const std::string& path, std::string_view bytes,
                                    const WriteCall& write, Sync sync) {
    AtomicFile file(path, write, sync);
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

namespace {

// Where a write to a path lands: the file's device and inode when it is there, else its folder's
// and its name. Nothing lands where the folder is not: the writer makes none.
struct Landing {
    bool exists = false;
    bool folderExists = false;
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;
};

Landing LandingOf(std::string path) {
    Landing landing;
    if (FollowLinks(path)) {
        return landing; // a loop of links, which the writer refuses
    }
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        landing.exists = true;
    } else if (stat(FolderOf(path).c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        landing.folderExists = true;
        landing.name = fs::path(path).filename().string();
    }
    landing.device = status.st_dev;
    landing.inode = status.st_ino;
    return landing;
}

} // namespace

bool SameFile(const std::string& a, const std::string& b) {
    const Landing first = LandingOf(a);
    const Landing second = LandingOf(b);
    const bool sameNode = first.device == second.device && first.inode == second.inode;
    if (first.exists && second.exists) {
        return sameNode;
    }
    return first.folderExists && second.folderExists && sameNode && first.name == second.name;
}

bool NamesStandardOutput(const std::string& path) {
    if (path == "-") {
        return true;
    }
    std::string at = path;
    for (int followed = 0; followed <= MostLinksFollowed; ++followed) {
        const std::string normal = fs::path(at).lexically_normal().string();
        if (normal == "/dev/stdout" || normal == "/dev/fd/1" || normal == "/proc/self/fd/1") {
            return true;
        }
        struct stat status {};
        std::string leadsTo;
        if (lstat(at.c_str(), &status) != 0 || !S_ISLNK(status.st_mode) || ReadLink(at, leadsTo)) {
            return false;
        }
        at = fs::path(leadsTo).is_absolute() ? leadsTo
                                             : (fs::path(at).parent_path() / leadsTo).string();
    }
    return false;
}

} // namespace stripewell::files
