// SPDX-License-Identifier: MIT
#include "files/AtomicFile.h"

#include "tests/support/FailingWrite.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace stripewell::files {
namespace {

using testing::FailingWrite;

namespace fs = std::filesystem;

const std::string OldContent = std::string(300000, 'o');
// Longer than one write of most file systems' buffers, and with bytes a text mode would change.
const std::string NewContent = std::string(250000, 'n') + "\r\n\0\xff" + std::string(10, 'n');

std::error_code Errno(int number) {
    return {number, std::generic_category()};
}

// Every entry under folder, sub-folders included: "name" for a regular file, "name/" for a
// folder, "name -> where" for a link (its folder's path written as "{folder}"), "name|" for a
// named pipe, "name=" for a socket. A temporary left behind, a link replaced by a file or a pipe
// replaced by anything shows as a difference.
std::set<std::string> Listing(const fs::path& folder) {
    std::set<std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        std::string name = entry.path().lexically_relative(folder).string();
        const fs::file_status status = entry.symlink_status();
        if (fs::is_symlink(status)) {
            std::string leadsTo = fs::read_symlink(entry.path()).string();
            if (leadsTo.starts_with(folder.string())) {
                leadsTo = "{folder}" + leadsTo.substr(folder.string().size());
            }
            name += " -> " + leadsTo;
        } else if (fs::is_directory(status)) {
            name += "/";
        } else if (fs::is_fifo(status)) {
            name += "|";
        } else if (fs::is_socket(status)) {
            name += "=";
        }
        entries.insert(name);
    }
    return entries;
}

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Compares without printing a quarter of a megabyte when they differ.
::testing::AssertionResult Holds(const fs::path& file, const std::string& expected) {
    const std::string text = FileText(file);
    if (text == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << file << " holds " << text.size() << " bytes starting \"" << text.substr(0, 12)
           << "\", not the " << expected.size() << " expected starting \"" << expected.substr(0, 12)
           << "\"";
}

unsigned Mode(const fs::path& file) {
    struct stat status {};
    EXPECT_EQ(stat(file.c_str(), &status), 0) << file;
    return status.st_mode & 07777;
}

void Put(const fs::path& file, mode_t mode) {
    std::ofstream(file, std::ios::binary) << OldContent;
    ASSERT_EQ(chmod(file.c_str(), mode), 0);
}

void Link(const fs::path& link, const std::string& leadsTo) {
    fs::create_symlink(leadsTo, link);
}

void MakeSocket(const fs::path& file) {
    const int descriptor = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(descriptor, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(file.string().size(), sizeof address.sun_path);
    file.string().copy(address.sun_path, sizeof address.sun_path - 1);
    EXPECT_EQ(bind(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    close(descriptor);
}

class Umask {
public:
    explicit Umask(mode_t mask)
        : m_previous(umask(mask)) {}
    ~Umask() { umask(m_previous); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_previous;
};

// What the writer does with each kind of thing at the path it is given. Every case starts in a
// folder of its own; "holder" is the file that must afterwards hold the new content (the old
// one when the write is refused) with the given permissions.
TEST(AtomicFile, PolicyForWhatIsAtThePath) {
    const struct {
        const char* what;
        std::function<void(const fs::path& folder)> prepare;
        const char* written; // the path given to the writer, in the case's folder
        std::error_code refusal;
        const char* holder; // empty when no file holds the content
        unsigned mode;
        std::set<std::string> after;
        mode_t umask = 022;
    } cases[] = {
        {"new file, umask 022", [](const fs::path&) {}, "out", {}, "out", 0644, {"out"}},
        {"new file, umask 077", [](const fs::path&) {}, "out", {}, "out", 0600, {"out"}, 077},
        {"regular file 0600",
         [](const fs::path& f) { Put(f / "out", 0600); },
         "out",
         {},
         "out",
         0600,
         {"out"}},
        {"regular file 0640 under umask 077",
         [](const fs::path& f) { Put(f / "out", 0640); },
         "out",
         {},
         "out",
         0640,
         {"out"},
         077},
        {"link to a file",
         [](const fs::path& f) {
             Put(f / "real", 0640);
             Link(f / "out", "real");
         },
         "out",
         {},
         "real",
         0640,
         {"out -> real", "real"}},
        {"link to a link, the second one absolute",
         [](const fs::path& f) {
             Put(f / "real", 0600);
             Link(f / "middle", (f / "real").string());
             Link(f / "out", "middle");
         },
         "out",
         {},
         "real",
         0600,
         {"out -> middle", "middle -> {folder}/real", "real"}},
        {"link into another folder",
         [](const fs::path& f) {
             fs::create_directory(f / "sub");
             Put(f / "sub" / "real", 0640);
             Link(f / "out", "sub/real");
         },
         "out",
         {},
         "sub/real",
         0640,
         {"out -> sub/real", "sub/", "sub/real"}},
        {"link that leads nowhere yet",
         [](const fs::path& f) { Link(f / "out", "real"); },
         "out",
         {},
         "real",
         0644,
         {"out -> real", "real"}},
        {"link into a missing folder",
         [](const fs::path& f) { Link(f / "out", "gone/real"); },
         "out",
         Errno(ENOENT),
         "",
         0,
         {"out -> gone/real"}},
        {"links in a loop",
         [](const fs::path& f) {
             Link(f / "out", "loop");
             Link(f / "loop", "out");
         },
         "out",
         Errno(ELOOP),
         "",
         0,
         {"out -> loop", "loop -> out"}},
        {"named pipe",
         [](const fs::path& f) { ASSERT_EQ(mkfifo((f / "out").c_str(), 0644), 0); },
         "out",
         SpecialFile::NamedPipe,
         "",
         0,
         {"out|"}},
        {"link to a named pipe",
         [](const fs::path& f) {
             ASSERT_EQ(mkfifo((f / "pipe").c_str(), 0644), 0);
             Link(f / "out", "pipe");
         },
         "out",
         SpecialFile::NamedPipe,
         "",
         0,
         {"out -> pipe", "pipe|"}},
        {"link to a device",
         [](const fs::path& f) { Link(f / "out", "/dev/null"); },
         "out",
         SpecialFile::Device,
         "",
         0,
         {"out -> /dev/null"}},
        {"socket",
         [](const fs::path& f) { MakeSocket(f / "out"); },
         "out",
         SpecialFile::Socket,
         "",
         0,
         {"out="}},
        {"folder",
         [](const fs::path& f) {
             fs::create_directory(f / "out");
             Put(f / "out" / "inside", 0644);
         },
         "out",
         Errno(EISDIR),
         "out/inside",
         0644,
         {"out/", "out/inside"}},
        {"link to a folder",
         [](const fs::path& f) {
             fs::create_directory(f / "sub");
             Link(f / "out", "sub");
         },
         "out",
         Errno(EISDIR),
         "",
         0,
         {"out -> sub", "sub/"}},
        {"read-only file",
         [](const fs::path& f) { Put(f / "out", 0440); },
         "out",
         Errno(EACCES),
         "out",
         0440,
         {"out"}},
        {"link to a read-only file",
         [](const fs::path& f) {
             Put(f / "real", 0444);
             Link(f / "out", "real");
         },
         "out",
         Errno(EACCES),
         "real",
         0444,
         {"out -> real", "real"}},
        {"read-only folder",
         [](const fs::path& f) {
             fs::create_directory(f / "ro");
             Put(f / "ro" / "out", 0644);
             ASSERT_EQ(chmod((f / "ro").c_str(), 0555), 0);
         },
         "ro/out",
         Errno(EACCES),
         "ro/out",
         0644,
         {"ro/", "ro/out"}},
        {"missing folder", [](const fs::path&) {}, "missing/out", Errno(ENOENT), "", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::TempDir folder;
        const Umask mask(c.umask);
        c.prepare(folder.path());
        const fs::path written = folder.path() / c.written;
        {
            // A refusal shows before anything is written, and leaves nothing behind.
            const AtomicFile file(written.string());
            EXPECT_EQ(file.Error(), c.refusal) << file.Error().message();
        }
        // A pipe is never opened: a writer that did would wait here for a reader for ever.
        EXPECT_EQ(WriteFileAtomically(written.string(), NewContent), c.refusal);
        EXPECT_EQ(Listing(folder.path()), c.after);
        if (*c.holder != '\0') {
            EXPECT_TRUE(Holds(folder.path() / c.holder, c.refusal ? OldContent : NewContent));
            EXPECT_EQ(Mode(folder.path() / c.holder), c.mode);
        }
        if (fs::is_directory(folder.path() / "ro")) {
            fs::permissions(folder.path() / "ro", fs::perms::owner_all, fs::perm_options::add);
        }
    }
}

TEST(AtomicFile, RefusalsSayWhatIsInTheWay) {
    const std::pair<std::error_code, const char*> cases[] = {
        {SpecialFile::NamedPipe, "Is a named pipe, not a regular file"},
        {SpecialFile::Device, "Is a device, not a regular file"},
        {SpecialFile::Socket, "Is a socket, not a regular file"},
        {Errno(EISDIR), "Is a directory"},
    };
    for (const auto& [error, message] : cases) {
        EXPECT_EQ(error.message(), message);
    }
}

// What a name leads to as the system follows it: the links of /proc/self/fd lead to "pipe:[8]" or
// "socket:[9]", which no reading of the link can follow, and such a stream is refused as what it
// is, not as a file that cannot be made in /proc.
TEST(AtomicFile, AStreamOfThisProcessIsRefusedAsWhatItIs) {
    const testing::TempDir folder;
    std::ofstream(folder.path() / "file") << "x";
    ASSERT_EQ(mkfifo((folder.path() / "fifo").c_str(), 0644), 0);
    MakeSocket(folder.path() / "socket");
    Link(folder.path() / "to-fifo", "fifo");
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const std::string pipeEnd = "/proc/self/fd/" + std::to_string(ends[1]);
    const std::pair<std::string, std::error_code> cases[] = {
        {(folder.path() / "file").string(), {}},
        {folder.path().string(), {}},
        {(folder.path() / "missing").string(), {}},
        {(folder.path() / "fifo").string(), SpecialFile::NamedPipe},
        {(folder.path() / "to-fifo").string(), SpecialFile::NamedPipe},
        {(folder.path() / "socket").string(), SpecialFile::Socket},
        {"/dev/null", SpecialFile::Device},
        {pipeEnd, SpecialFile::NamedPipe},
        {"/dev/fd/" + std::to_string(ends[1]), SpecialFile::NamedPipe},
    };
    for (const auto& [path, special] : cases) {
        EXPECT_EQ(SpecialFileAt(path), special) << path;
    }
    EXPECT_EQ(AtomicFile(pipeEnd).Error(), SpecialFile::NamedPipe);
    EXPECT_EQ(WriteFileAtomically(pipeEnd, NewContent), SpecialFile::NamedPipe);
    close(ends[0]);
    close(ends[1]);
}

// Root may hand a file to anyone: a replaced file keeps its owner and group, and the set-user-ID
// bit that a change of owner would clear.
TEST(AtomicFile, KeepsTheOwnerWhenRoot) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another owner";
    }
    const testing::TempDir folder;
    const fs::path file = folder.path() / "owned";
    Put(file, 0640);
    ASSERT_EQ(chown(file.c_str(), 1234, 5678), 0);
    ASSERT_EQ(chmod(file.c_str(), 04750), 0);

    ASSERT_EQ(WriteFileAtomically(file.string(), NewContent), std::error_code());
    struct stat status {};
    ASSERT_EQ(stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 1234u);
    EXPECT_EQ(status.st_gid, 5678u);
    EXPECT_EQ(status.st_mode & 07777, 04750u);
    EXPECT_TRUE(Holds(file, NewContent));
}

// A write that fails part way leaves the old file as it was, wherever its link leads, and no
// temporary file behind; the failure is the one the disk gave.
TEST(AtomicFile, FailedWriteLeavesTheOldFileWholeAndNoTemporary) {
    const struct {
        const char* what;
        int error;
        std::size_t accepted;
    } failures[] = {
        {"disk full after 10 bytes", ENOSPC, 10},
        {"disk refuses the first byte", EIO, 0},
    };
    const struct {
        const char* what;
        std::function<void(const fs::path& folder)> prepare;
        const char* holder; // empty: no file was there
        std::set<std::string> listing;
    } targets[] = {
        {"regular file", [](const fs::path& f) { Put(f / "out", 0600); }, "out", {"out"}},
        {"link into another folder",
         [](const fs::path& f) {
             fs::create_directory(f / "sub");
             Put(f / "sub" / "real", 0640);
             Link(f / "out", "sub/real");
         },
         "sub/real",
         {"out -> sub/real", "sub/", "sub/real"}},
        {"nothing there", [](const fs::path&) {}, "", {}},
    };
    for (const auto& failure : failures) {
        for (const auto& target : targets) {
            SCOPED_TRACE(std::string(failure.what) + ", " + target.what);
            const testing::TempDir folder;
            target.prepare(folder.path());
            const std::string path = (folder.path() / "out").string();

            EXPECT_EQ(WriteFileAtomically(path, NewContent,
                                          FailingWrite(failure.accepted, failure.error)),
                      Errno(failure.error));
            EXPECT_EQ(Listing(folder.path()), target.listing);
            if (*target.holder != '\0') {
                EXPECT_TRUE(Holds(folder.path() / target.holder, OldContent));
            }
        }
    }
}

// Files committed together are all replaced or none is: a disk that fills while one is
// written, or a name that has become a folder by the time they are committed, leaves both old
// files and no temporary.
TEST(AtomicFile, FilesCommittedTogetherAreAllReplacedOrNone) {
    const struct {
        const char* what;
        int failingWrite;   // the file whose writes fail, -1 for none
        int turnedToFolder; // the file whose name is a folder when they are committed, -1: none
        std::size_t which;
        std::error_code error;
    } cases[] = {
        {"the second's disk fills", 1, -1, 1, Errno(ENOSPC)},
        {"the first's disk fills", 0, -1, 0, Errno(ENOSPC)},
        {"the second's name is a folder", -1, 1, 1, Errno(EISDIR)},
        {"the first's name is a folder", -1, 0, 0, Errno(EISDIR)},
        {"both are written", -1, -1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::TempDir folder;
        const fs::path names[] = {folder.path() / "labels.pdf", folder.path() / "report.csv"};
        for (int i = 0; i < 2; ++i) {
            if (i != c.turnedToFolder) {
                Put(names[i], 0644);
            }
        }
        AtomicFile first(names[0].string(),
                         c.failingWrite == 0 ? FailingWrite(100, ENOSPC) : WriteCall{});
        AtomicFile second(names[1].string(),
                          c.failingWrite == 1 ? FailingWrite(100, ENOSPC) : WriteCall{});
        first.Write(NewContent.data(), NewContent.size());
        second.Write(NewContent.data(), NewContent.size());
        if (c.turnedToFolder >= 0) {
            fs::create_directory(names[c.turnedToFolder]);
        }
        AtomicFile* const files[] = {&first, &second};
        const CommitFailure failure = CommitTogether(files);
        EXPECT_EQ(failure.error, c.error);
        std::set<std::string> listing = {"labels.pdf", "report.csv"};
        if (c.turnedToFolder >= 0) {
            listing = {names[1 - c.turnedToFolder].filename().string(),
                       names[c.turnedToFolder].filename().string() + "/"};
        }
        EXPECT_EQ(Listing(folder.path()), listing);
        if (c.error) {
            EXPECT_EQ(failure.which, c.which);
        }
        for (int i = 0; i < 2; ++i) {
            if (i != c.turnedToFolder) {
                EXPECT_TRUE(Holds(names[i], c.error ? OldContent : NewContent)) << names[i];
            }
        }
    }
}

// Root writes through any permission bits, but not onto a file system mounted read-only.
TEST(AtomicFile, ReadOnlyFileSystemRefusesAndKeepsTheOldFile) {
    const testing::TempDir folder;
    const fs::path mounted = folder.path() / "mounted";
    fs::create_directory(mounted);
    Put(mounted / "out", 0644);
    if (mount(mounted.c_str(), mounted.c_str(), nullptr, MS_BIND, nullptr) != 0) {
        GTEST_SKIP() << "cannot bind-mount here: " << std::strerror(errno);
    }
    const struct Unmount {
        const fs::path& path;
        ~Unmount() { umount2(path.c_str(), MNT_DETACH); }
    } unmount{mounted};
    ASSERT_EQ(mount(nullptr, mounted.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr),
              0)
        << std::strerror(errno);
    Link(folder.path() / "link", "mounted/out");

    for (const char* name : {"mounted/out", "link", "mounted/new"}) {
        SCOPED_TRACE(name);
        const std::string path = (folder.path() / name).string();
        EXPECT_EQ(AtomicFile(path).Error(), Errno(EROFS));
        EXPECT_EQ(WriteFileAtomically(path, NewContent), Errno(EROFS));
        EXPECT_EQ(Listing(folder.path()),
                  (std::set<std::string>{"link -> mounted/out", "mounted/", "mounted/out"}));
        EXPECT_TRUE(Holds(mounted / "out", OldContent));
    }
}

// A file written in pieces shows under its name only once it is committed; until then the
// temporary lies beside the file it replaces (beside the link's file for a link), and a file
// never committed leaves nothing but the old file.
TEST(AtomicFile, PiecesShowOnlyOnCommit) {
    for (const bool committed : {true, false}) {
        SCOPED_TRACE(committed ? "committed" : "abandoned");
        const testing::TempDir folder;
        fs::create_directory(folder.path() / "sub");
        Put(folder.path() / "sub" / "real", 0600);
        Link(folder.path() / "out", "sub/real");
        {
            AtomicFile file((folder.path() / "out").string(), {}, Sync::LaterForNewFiles);
            ASSERT_EQ(file.Error(), std::error_code());
            for (std::size_t at = 0; at < NewContent.size(); at += 4096) {
                const std::string_view piece = std::string_view(NewContent).substr(at, 4096);
                ASSERT_EQ(file.Write(piece.data(), piece.size()), std::error_code());
            }
            EXPECT_TRUE(Holds(folder.path() / "sub" / "real", OldContent));
            const std::set<std::string> during = Listing(folder.path());
            EXPECT_EQ(during.size(), 4u);
            EXPECT_EQ(std::count_if(during.begin(), during.end(),
                                    [](const std::string& entry) {
                                        return entry.starts_with("sub/.real.") &&
                                               entry.size() == std::string("sub/.real.").size() + 6;
                                    }),
                      1)
                << ::testing::PrintToString(during);
            if (committed) {
                EXPECT_EQ(file.Commit(), std::error_code());
                EXPECT_EQ(file.Commit(), Errno(EBADF)); // once only
            }
        }
        EXPECT_EQ(Listing(folder.path()),
                  (std::set<std::string>{"out -> sub/real", "sub/", "sub/real"}));
        EXPECT_TRUE(Holds(folder.path() / "sub" / "real", committed ? NewContent : OldContent));
        EXPECT_EQ(Mode(folder.path() / "sub" / "real"), 0600u);
    }
}

// The hidden temporary beside a file adds a dot before its name and a dot and six letters after; a
// name near the longest a folder takes must still be written, under exactly its own name.
TEST(AtomicFile, NamesUpToTheLongestAFolderTakes) {
    const struct {
        std::size_t length;
        const char* error; // empty when the file is written
    } cases[] = {
        {5, ""}, {247, ""}, {248, ""}, {250, ""}, {255, ""}, {256, "File name too long"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        const testing::TempDir folder;
        // A stem of one letter repeated would hide a temporary that kept the wrong part of it.
        std::string name;
        for (std::size_t i = 0; name.size() < c.length - 4; ++i) {
            name += static_cast<char>('a' + i % 26);
        }
        name = name.substr(0, c.length - 4) + ".png";
        const fs::path file = folder.path() / name;
        AtomicFile atomic(file.string());
        atomic.Write("picture", 7);
        EXPECT_EQ(atomic.Commit().message(),
                  *c.error == '\0' ? std::error_code().message() : c.error);
        if (*c.error == '\0') {
            EXPECT_EQ(Listing(folder.path()), std::set<std::string>{name});
            EXPECT_EQ(FileText(file), "picture");
        } else {
            EXPECT_EQ(Listing(folder.path()), std::set<std::string>{});
        }
    }
}

// Two names of one file, however they reach it, are the same file, and so are a name and the
// link that would make it; a copy, a namesake in another folder and a link to another name are
// not. The folder holds in.png and a sub-folder other/; x.pdf is not written yet.
TEST(AtomicFile, SameFileSeesThroughLinksToWhereTheWriterWrites) {
    const testing::TempDir folder;
    const fs::path& at = folder.path();
    std::ofstream(at / "in.png") << "picture";
    std::ofstream(at / "copy.png") << "picture";
    fs::create_directory(at / "other");
    fs::create_symlink(at / "in.png", at / "link.png");
    fs::create_symlink("link.png", at / "chain.png");
    fs::create_hard_link(at / "in.png", at / "hard.png");
    fs::create_symlink("../in.png", at / "other" / "relative.png");
    fs::create_symlink("x.pdf", at / "dangling.pdf");
    fs::create_symlink(at / "dangling.pdf", at / "chain.pdf");
    fs::create_symlink("../x.pdf", at / "other" / "relative.pdf");
    fs::create_symlink(at, at / "alias");
    fs::create_symlink("y.pdf", at / "elsewhere.pdf");
    fs::create_symlink("loop-b", at / "loop-a");
    fs::create_symlink("loop-a", at / "loop-b");
    const std::string in = (at / "in.png").string();
    const std::string x = (at / "x.pdf").string();
    const struct {
        std::string a;
        std::string b;
        bool same;
    } cases[] = {
        {in, in, true},
        {in, (at / "link.png").string(), true},
        {in, (at / "chain.png").string(), true},
        {in, (at / "hard.png").string(), true},
        {in, (at / "other" / "relative.png").string(), true},
        {in, (at / "other" / ".." / "in.png").string(), true},
        {in, (at / "alias" / "in.png").string(), true},
        {x, (at / "dangling.pdf").string(), true},
        {x, (at / "chain.pdf").string(), true},
        {x, (at / "other" / "relative.pdf").string(), true},
        {x, (at / "alias" / "x.pdf").string(), true},
        {x, (at / "alias" / "dangling.pdf").string(), true},
        {in, (at / "copy.png").string(), false},
        {in, x, false},
        {x, (at / "other" / "x.pdf").string(), false},
        {x, (at / "elsewhere.pdf").string(), false},
        {x, (at / "loop-a").string(), false},
        {x, (at / "missing" / "x.pdf").string(), false},
        // A folder that is not there holds nothing to replace: the writer makes no folder.
        {x, (at / "missing" / ".." / "x.pdf").string(), false},
        {(at / "missing" / "x.pdf").string(), (at / "missing" / "x.pdf").string(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a + " and " + c.b);
        EXPECT_EQ(SameFile(c.a, c.b), c.same);
        EXPECT_EQ(SameFile(c.b, c.a), c.same);
    }
    // A relative name is taken from the working folder, as the writer takes it.
    const fs::path working = fs::current_path();
    fs::current_path(at / "other");
    EXPECT_TRUE(SameFile("relative.pdf", x));
    EXPECT_TRUE(SameFile("../dangling.pdf", "relative.pdf"));
    EXPECT_FALSE(SameFile("x.pdf", x));
    fs::current_path(working);
}

// The names of standard output, as such and through a link, are standard output; a file that
// only looks like one is not.
TEST(AtomicFile, NamesOfStandardOutputAreKnown) {
    const testing::TempDir folder;
    fs::create_symlink("/dev/stdout", folder.path() / "out.svg");
    fs::create_symlink("/dev/stderr", folder.path() / "err.svg");
    const std::pair<std::string, bool> cases[] = {
        {"-", true},
        {"/dev/stdout", true},
        {"/dev/fd/1", true},
        {"/proc/self/fd/1", true},
        {"/dev//./stdout", true},
        {(folder.path() / "out.svg").string(), true},
        {"./-", false},
        {"/dev/stderr", false},
        {"/dev/fd/2", false},
        {"/dev/fd/10", false},
        {"stdout", false},
        {(folder.path() / "err.svg").string(), false},
        {"", false},
    };
    for (const auto& [path, standardOutput] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(NamesStandardOutput(path), standardOutput);
    }
}

} // namespace
} // namespace stripewell::files
