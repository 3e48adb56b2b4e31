// SPDX-License-Identifier: MIT
#include "setup/UserSetup.h"

#include "settings/DiskFileStore.h"
#include "tests/support/FakeFileStore.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace stripewell::setup {
namespace {

// The installed data files, whose folder is fixed at build time. The user's copies are compared
// against them.
const std::filesystem::path DataFolder = STRIPEWELL_DATA_FOLDER;

std::string Content(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first run copies all nine files that UserFiles lists, and created follows the same order.
// Each copy must match its installed source byte for byte. The source must not be empty, so that
// the comparison proves something.
TEST(UserSetup, AFreshFolderGetsTheTipsFileAndTheEightTemplates) {
    const testing::TempDir home;
    const std::filesystem::path folder = home.path() / "Documents" / "Tallon";
    settings::DiskFileStore disk;

    const UserSetupResult first = SetUpUserFolder(folder, DataFolder, "stripewelltips.ini", disk);
    ASSERT_TRUE(first) << first.error;
    // Each entry pairs a source name in the data folder with the name it gets in the user's
    // folder.
    const auto expected = UserFiles("stripewelltips.ini");
    ASSERT_EQ(expected.size(), 9u);
    ASSERT_EQ(first.created.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto& [source, name] = expected[i];
        SCOPED_TRACE(name);
        EXPECT_EQ(first.created[i], folder / name);
        const std::string installed = Content(DataFolder / source);
        EXPECT_FALSE(installed.empty());
        EXPECT_EQ(Content(folder / name), installed);
    }
    EXPECT_EQ(expected.back().second, "kv164.rtf");

    // A second run keeps every file, the user's changes included, and fills in what is gone.
    { std::ofstream(folder / "stripewelltips.ini") << "[Settings]\nCount=7\n"; }
    // One removed template and one edited tips file: the second run must recreate only the
    // template and keep the user's edit.
    std::filesystem::remove(folder / "kv060.rtf");
    const UserSetupResult second = SetUpUserFolder(folder, DataFolder, "stripewelltips.ini", disk);
    ASSERT_TRUE(second) << second.error;
    EXPECT_EQ(second.created, std::vector<std::filesystem::path>{folder / "kv060.rtf"});
    EXPECT_EQ(Content(folder / "stripewelltips.ini"), "[Settings]\nCount=7\n");

    const UserSetupResult third = SetUpUserFolder(folder, DataFolder, "stripewelltips.ini", disk);
    EXPECT_TRUE(third);
    EXPECT_TRUE(third.created.empty());
    // Nothing is left behind from the writes' temporary files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              9);
}

TEST(UserSetup, ReportsWhyTheFolderIsNotComplete) {
    const testing::TempDir home;
    const std::filesystem::path folder = home.path() / "Tallon";
    // This path lies under what will be a regular file, so the folder cannot be made.
    const std::filesystem::path blocked = home.path() / "Tallon" / "stripewelltips.ini" / "x";
    // The refusing store fails every write. The accepting store records writes, and the test
    // checks at the end that no case reached one.
    testing::FakeFileStore refusing;
    refusing.RefuseWrites();
    testing::FakeFileStore accepting;
    using F = UserSetupFailure;

    const struct {
        const char* name;
        std::filesystem::path folder;
        std::filesystem::path data;
        // A reference: the stores outlive the table and keep any writes the cases make.
        settings::FileStore& files;
        F failure;
        std::string cause;
        std::string error;
    } cases[] = {
        {"no documents folder",
         {},
         DataFolder,
         accepting,
         F::NoFolder,
         "",
         "The system reports no documents folder"},
        {"a refused write", folder, DataFolder, refusing, F::CannotMakeFolder,
         "unable to write to " + (folder / "stripewelltips.ini").string() +
             ": Read-only file system",
         "Cannot write " + (folder / "stripewelltips.ini").string() + ": Read-only file system"},
        {"no installation", folder, home.path() / "none", accepting, F::NotInstalled,
         (home.path() / "none" / "stripewelltips.ini").string(),
         "Cannot read " + (home.path() / "none" / "stripewelltips.ini").string() +
             ": No such file or directory"},
        {"a file where the folder goes", blocked, DataFolder, accepting, F::CannotMakeFolder,
         "a file is in the way",
         "Cannot make the folder " + blocked.string() + ": a file is in the way"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Only this case puts a file where the blocked path's parent should be, so the earlier
        // cases run without it.
        if (std::string_view(c.name) == "a file where the folder goes") {
            std::ofstream(home.path() / "Tallon" / "stripewelltips.ini") << "x";
        }
        const UserSetupResult result =
            SetUpUserFolder(c.folder, c.data, "stripewelltips.ini", c.files);
        // Each failure gives a kind, a cause that holds the detail, and a sentence for the user,
        // and it lists no created files.
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.created.empty());
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.cause, c.cause);
        EXPECT_EQ(result.error, c.error);
    }
    EXPECT_TRUE(accepting.Writes().empty());
}

} // namespace
} // namespace stripewell::setup
