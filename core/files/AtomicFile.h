// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <system_error>
#include <type_traits>

namespace stripewell::files {

// Writes bytes to an open file as ::write does: the count written, or -1 with errno set.
using WriteCall = std::function<ssize_t(int descriptor, const void* data, std::size_t size)>;

// When the data is forced to the disk. A file that replaces another is always synced before the
// rename, so that a crash can never leave the old file's name on an empty one, and with Always
// the folder is synced after it. A new file with LaterForNewFiles is not synced at all: the
// caller syncs once after writing many (SyncFileSystem).
enum class Sync { Always, LaterForNewFiles };

// What is at the path, or at the end of its links, when it is not a file that may be replaced.
// A folder is refused with EISDIR, a read-only file or folder with EACCES (or EROFS).
enum class SpecialFile { NamedPipe = 1, Device, Socket };

const std::error_category& SpecialFileCategory();
std::error_code make_error_code(SpecialFile kind);

// The SpecialFile the path names, through any links (those of /proc/self/fd too); none when it
// names a regular file, a folder or nothing.
std::error_code SpecialFileAt(const std::string& path);

// Every file written for the user goes through here. The bytes go to a hidden temporary file in
// the folder of the file they are meant for and are renamed over it by Commit, so that a reader
// sees the old file or the new one, never a part, and a failure leaves the old file whole and no
// temporary behind.
//
// A symbolic link is followed, through any further links, and the regular file at its end is
// replaced (or made, when the link leads nowhere yet); the link stays a link. Only a regular file
// is ever replaced: a named pipe, a device, a socket or a folder is refused without being opened,
// and so is a file or folder whose permissions hold no write bit at all, the one mark of a
// read-only file that holds for root too. A replaced file keeps its permissions and, where the
// system lets us, its owner and group; a new file gets those of any new file (0666 less the
// umask, or the folder's default ACL). A folder is never made.
class AtomicFile {
public:
    // An empty write call uses ::write.
    explicit AtomicFile(std::string path, WriteCall write = {}, Sync sync = Sync::Always);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // The first failure so far: the path is checked and the temporary file made at once, so a
    // refusal shows here before anything is written.
    std::error_code Error() const { return m_error; }
    // Appends; after the first failure every call returns that failure.
    std::error_code Write(const void* data, std::size_t size);
    // All that Commit does before the rename: the bytes forced to the disk (where a full disk
    // may only show), the replaced file's permissions taken. Nothing can be written after it.
    std::error_code Complete();
    // Completes the file, when that was not done, and gives it its name.
    std::error_code Commit();

    // Gives the file up before its commit: the temporary goes, the name keeps what it had.
    void Discard();

private:
    std::string m_target; // the path, or the end of its links
    std::string m_temporary;
    WriteCall m_write;
    Sync m_sync;
    int m_descriptor = -1;
    bool m_made = false;      // the temporary is there, made by us
    bool m_replacing = false; // with Complete: a file was at the name
    bool m_completed = false;
    bool m_committed = false;
    std::error_code m_error;
};

// Commits the files as one: each is completed first, and only when all are are they renamed,
// so that a failure of any (a full disk) leaves every old file as it was and discards them all. The
// error is the first, and which the index of the file it came from. Once all are complete only a
// rename can still fail, which in a folder we may write in nothing short of a failing disk does.
struct CommitFailure {
    std::error_code error;
    std::size_t which = 0;
    explicit operator bool() const { return static_cast<bool>(error); }
};
CommitFailure CommitTogether(std::span<AtomicFile* const> files);

// The whole file at once, as AtomicFile writes it.
std::error_code WriteFileAtomically(const std::string& path, std::span<const unsigned char> bytes,
                                    const WriteCall& write = {}, Sync sync = Sync::Always);
std::error_code WriteFileAtomically(const std::string& path, std::string_view bytes,
                                    const WriteCall& write = {}, Sync sync = Sync::Always);

// Forces everything written to the file system that holds folder to the disk.
std::error_code SyncFileSystem(const std::string& folder);

// Whether two paths name one file, or would once it is written: each is followed through its
// symbolic links as AtomicFile follows them, a link that leads nowhere to where the file would be
// made, and the file at the end is known by its device and inode (so that hard links, and a
// folder reached two ways, are seen through) or, while it is not there, by its folder's and its
// own name. The guard of every run that writes: an output never replaces an input or another
// output of the same run.
bool SameFile(const std::string& a, const std::string& b);

// Whether path names this process's standard output: "-", /dev/stdout, /dev/fd/1 or
// /proc/self/fd/1, or a link to one of them. A file written there would take the place of the
// pipe or terminal in /proc instead of going to it.
bool NamesStandardOutput(const std::string& path);

} // namespace stripewell::files

template <> struct std::is_error_code_enum<stripewell::files::SpecialFile> : std::true_type {};
