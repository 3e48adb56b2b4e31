// SPDX-License-Identifier: MIT
#include "settings/DiskFileStore.h"

#include "settings/SettingsFile.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>

namespace stripewell::settings {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// Each test gets its own new folder under the system temporary directory. TearDown deletes it
// again, even when a test has left parts of it read-only.
class DiskFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "stripewell-disk-XXXXXX").string();
        // mkdtemp fills in the trailing XXXXXX in place, so it needs the string's writable buffer.
        // If it returns null, the ASSERT ends SetUp and the test body does not run.
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        m_folder = name;
    }
    void TearDown() override {
        std::error_code ignored;
        // Owner permissions are added back to every entry first, so a file the test made read-only
        // cannot stop remove_all. Errors are collected in ignored, so cleanup never throws or
        // fails the test.
        for (const auto& entry : fs::recursive_directory_iterator(m_folder, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(m_folder, ignored);
    }

    const fs::path& Folder() const { return m_folder; }

    static void Put(const fs::path& file, const std::string& content) {
        // Binary mode writes "\r\n" and NUL bytes exactly as given, with no newline translation.
        std::ofstream(file, std::ios::binary) << content;
    }
    static std::set<std::string> Names(const fs::path& folder) {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.insert(entry.path().filename().string());
        }
        return names;
    }
    static unsigned Mode(const fs::path& file) {
        struct stat status {};
        EXPECT_EQ(::stat(file.c_str(), &status), 0);
        // The 07777 mask keeps only the permission bits and the setuid, setgid and sticky bits,
        // dropping the file-type bits, so the result compares directly with octal modes such as
        // 0640.
        return status.st_mode & 07777;
    }

private:
    fs::path m_folder;
};

TEST_F(DiskFileStoreTest, ReadsEveryByte) {
    // The s suffix keeps the embedded NUL, which a plain literal would end at. The 200000 trailing
    // bytes make a short or partial read show up as a mismatch.
    const std::string content = "[Settings]\r\nData=\0\xff\n"s + std::string(200000, 'x');
    Put(Folder() / "a.ini", content);
    DiskFileStore store;
    EXPECT_EQ(store.Read(Folder() / "a.ini"), content);
    // A missing path, a folder and a FIFO must all read as absent (nullopt), not as empty text.
    EXPECT_EQ(store.Read(Folder() / "missing.ini"), std::nullopt);
    EXPECT_EQ(store.Read(Folder()), std::nullopt);
    ASSERT_EQ(::mkfifo((Folder() / "pipe.ini").c_str(), 0644), 0);
    EXPECT_EQ(store.Read(Folder() / "pipe.ini"), std::nullopt);
}

// Writes take the one atomic writer's path, whose cases its own tests go through: a link stays a
// link, a replaced file keeps its permissions, a pipe is refused, and no temporary stays behind.
TEST_F(DiskFileStoreTest, WritesThroughTheAtomicWriter) {
    // The old content (300000 bytes) is longer than the new (250002), so a write that did not
    // truncate would leave trailing 'o' bytes and fail the read check below.
    Put(Folder() / "real.ini", std::string(300000, 'o'));
    ASSERT_EQ(::chmod((Folder() / "real.ini").c_str(), 0640), 0);
    // The link target is relative, so it resolves against the link's own folder.
    fs::create_symlink("real.ini", Folder() / "link.ini");
    ASSERT_EQ(::mkfifo((Folder() / "pipe.ini").c_str(), 0644), 0);
    const std::string content = std::string(250000, 'n') + "\r\n";
    DiskFileStore store;

    ASSERT_TRUE(store.WriteAtomically(Folder() / "link.ini", content));
    EXPECT_TRUE(fs::is_symlink(Folder() / "link.ini"));
    EXPECT_EQ(store.Read(Folder() / "real.ini"), content);
    EXPECT_EQ(Mode(Folder() / "real.ini"), 0640u);
    EXPECT_FALSE(store.WriteAtomically(Folder() / "pipe.ini", content));
    EXPECT_FALSE(store.WriteAtomically(Folder() / "missing" / "a.ini", content));
    // Exactly the three names set up remain, so neither the successful write nor the two refused
    // ones leaves a temporary file in the folder.
    EXPECT_EQ(Names(Folder()), (std::set<std::string>{"link.ini", "pipe.ini", "real.ini"}));
    EXPECT_EQ(fs::symlink_status(Folder() / "pipe.ini").type(), fs::file_type::fifo);
}

TEST_F(DiskFileStoreTest, SettingsOnDiskAndTheRefusalMessage) {
    const fs::path file = Folder() / "stripewelltips.ini";
    Put(file, "[Tips]\r\nTip1=Hello\r\n");
    DiskFileStore store;
    SettingsFile settings(file, store);
    settings.WriteInteger("Settings", "Count", 1);
    settings.WriteString("Settings", "Type", "A");
    settings.WriteInteger("Settings", "Count", 2);
    // The existing file's CRLF is used for the new section, a blank line comes before it, and the
    // second Count write replaces its line instead of adding another.
    const std::string expected = "[Tips]\r\nTip1=Hello\r\n\r\n[Settings]\r\nCount=2\r\nType=A\r\n";
    EXPECT_EQ(store.Read(file), expected);
    EXPECT_EQ(settings.ReadInteger("Settings", "Count", 10), 2);

    // Only the file's mode changes and the folder stays writable. The refused write must name the
    // file, leave its bytes as they were and leave no extra file behind.
    fs::permissions(file, fs::perms::owner_read);
    try {
        settings.WriteString("Settings", "Type", "E");
        FAIL() << "writing to a read-only file did not raise";
    } catch (const SettingsWriteError& error) {
        // what() returns a C string; comparing it with a std::string compares contents, not
        // pointers.
        EXPECT_EQ(error.what(), "Unable to write to " + file.string());
    }
    EXPECT_EQ(store.Read(file), expected);
    EXPECT_EQ(Names(Folder()), std::set<std::string>{"stripewelltips.ini"});
}

} // namespace
} // namespace stripewell::settings
