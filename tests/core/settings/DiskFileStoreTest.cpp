#include "settings/DiskFileStore.h"

#include "settings/SettingsFile.h"

#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>

namespace stripewell::settings {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class DiskFileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string name = (fs::temp_directory_path() / "stripewell-disk-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        m_folder = name;
    }
    void TearDown() override {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(m_folder, ignored)) {
            fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
        fs::remove_all(m_folder, ignored);
    }

    const fs::path& Folder() const { return m_folder; }

    static void Put(const fs::path& file, const std::string& content) {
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
        return status.st_mode & 07777;
    }

private:
    fs::path m_folder;
};

TEST_F(DiskFileStoreTest, ReadsEveryByte) {
    const std::string content = "[Settings]\r\nData=\0\xff\n"s + std::string(200000, 'x');
    Put(Folder() / "a.ini", content);
    DiskFileStore store;
    EXPECT_EQ(store.Read(Folder() / "a.ini"), content);
    EXPECT_EQ(store.Read(Folder() / "missing.ini"), std::nullopt);
    EXPECT_EQ(store.Read(Folder()), std::nullopt);
    ASSERT_EQ(::mkfifo((Folder() / "pipe.ini").c_str(), 0644), 0);
    EXPECT_EQ(store.Read(Folder() / "pipe.ini"), std::nullopt);
}

TEST_F(DiskFileStoreTest, CreatesANewFileAsAnyProgramWould) {
    const mode_t previous = ::umask(022);
    DiskFileStore store;
    const bool written = store.WriteAtomically(Folder() / "a.ini", "[Settings]\nCount=1\n");
    ::umask(previous);
    ASSERT_TRUE(written);
    EXPECT_EQ(store.Read(Folder() / "a.ini"), "[Settings]\nCount=1\n");
    EXPECT_EQ(Mode(Folder() / "a.ini"), 0644u);
    EXPECT_EQ(Names(Folder()), std::set<std::string>{"a.ini"});
}

TEST_F(DiskFileStoreTest, ReplacesTheWholeFileAndKeepsItsPermissions) {
    const fs::path file = Folder() / "a.ini";
    Put(file, std::string(300000, 'o'));
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    const std::string content = std::string(250000, 'n') + "\r\n";
    DiskFileStore store;
    ASSERT_TRUE(store.WriteAtomically(file, content));
    EXPECT_EQ(store.Read(file), content);
    EXPECT_EQ(Mode(file), 0640u);
    EXPECT_EQ(Names(Folder()), std::set<std::string>{"a.ini"});
}

TEST_F(DiskFileStoreTest, WritesThroughASymbolicLink) {
    Put(Folder() / "real.ini", "old");
    fs::create_symlink("real.ini", Folder() / "link.ini");
    DiskFileStore store;
    ASSERT_TRUE(store.WriteAtomically(Folder() / "link.ini", "new"));
    EXPECT_TRUE(fs::is_symlink(Folder() / "link.ini"));
    EXPECT_EQ(store.Read(Folder() / "real.ini"), "new");
    EXPECT_EQ(Names(Folder()), (std::set<std::string>{"link.ini", "real.ini"}));
}

TEST_F(DiskFileStoreTest, RefusesWithoutLeavingATrace) {
    const struct {
        const char* what;
        const char* target;  // inside the case's folder
        const char* watched; // the folder that must look the same afterwards
        std::function<void(const fs::path&)> prepare;
    } cases[] = {
        {"missing folder", "missing/a.ini", "", [](const fs::path&) {}},
        {"target is a folder", "a.ini", "",
         [](const fs::path& folder) {
             fs::create_directory(folder / "a.ini");
             Put(folder / "a.ini" / "inside", "kept");
         }},
        {"read-only file", "a.ini", "",
         [](const fs::path& folder) {
             Put(folder / "a.ini", "[Settings]\nCount=5\n");
             fs::permissions(folder / "a.ini", fs::perms::owner_read | fs::perms::group_read);
         }},
        {"read-only folder", "ro/a.ini", "ro",
         [](const fs::path& folder) {
             fs::create_directory(folder / "ro");
             Put(folder / "ro" / "a.ini", "[Settings]\nCount=5\n");
             fs::permissions(folder / "ro", fs::perms::owner_read | fs::perms::owner_exec);
         }},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path folder = Folder() / std::to_string(++number);
        fs::create_directory(folder);
        c.prepare(folder);
        const fs::path watched = folder / c.watched;
        const auto namesBefore = Names(watched);
        DiskFileStore store;
        const auto contentBefore = store.Read(folder / c.target);

        EXPECT_FALSE(store.WriteAtomically(folder / c.target, "[Settings]\nCount=6\n"));
        EXPECT_EQ(Names(watched), namesBefore);
        EXPECT_EQ(store.Read(folder / c.target), contentBefore);
        EXPECT_FALSE(fs::exists(folder / "missing"));
    }
}

TEST_F(DiskFileStoreTest, ReplacesOnlyARegularFileWhereverALinkLeads) {
    ASSERT_EQ(::mkfifo((Folder() / "pipe").c_str(), 0644), 0);
    fs::create_symlink(Folder() / "pipe", Folder() / "to-pipe.ini");
    fs::create_symlink("/dev/null", Folder() / "to-null.ini");
    const struct {
        const char* name;
        fs::file_type leadsTo;
    } cases[] = {
        {"pipe", fs::file_type::fifo},
        {"to-pipe.ini", fs::file_type::fifo},
        {"to-null.ini", fs::file_type::character},
    };
    DiskFileStore store;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool wasLink = fs::is_symlink(Folder() / c.name);
        EXPECT_FALSE(store.WriteAtomically(Folder() / c.name, "[Settings]\nCount=6\n"));
        EXPECT_EQ(fs::is_symlink(Folder() / c.name), wasLink);
        EXPECT_EQ(fs::status(Folder() / c.name).type(), c.leadsTo);
    }
    EXPECT_EQ(fs::status("/dev/null").type(), fs::file_type::character);
    EXPECT_EQ(Names(Folder()), (std::set<std::string>{"pipe", "to-pipe.ini", "to-null.ini"}));
}

TEST_F(DiskFileStoreTest, SettingsOnDiskAndTheRefusalMessage) {
    const fs::path file = Folder() / "stripewelltips.ini";
    Put(file, "[Tips]\r\nTip1=Hello\r\n");
    DiskFileStore store;
    SettingsFile settings(file, store);
    settings.WriteInteger("Settings", "Count", 1);
    settings.WriteString("Settings", "Type", "A");
    settings.WriteInteger("Settings", "Count", 2);
    const std::string expected = "[Tips]\r\nTip1=Hello\r\n\r\n[Settings]\r\nCount=2\r\nType=A\r\n";
    EXPECT_EQ(store.Read(file), expected);
    EXPECT_EQ(settings.ReadInteger("Settings", "Count", 10), 2);

    fs::permissions(file, fs::perms::owner_read);
    try {
        settings.WriteString("Settings", "Type", "E");
        FAIL() << "writing to a read-only file did not raise";
    } catch (const SettingsWriteError& error) {
        EXPECT_EQ(error.what(), "Unable to write to " + file.string());
    }
    EXPECT_EQ(store.Read(file), expected);
    EXPECT_EQ(Names(Folder()), std::set<std::string>{"stripewelltips.ini"});
}

} // namespace
} // namespace stripewell::settings
