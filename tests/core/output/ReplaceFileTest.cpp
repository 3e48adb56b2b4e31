#include "output/ReplaceFile.h"

#include "tests/support/TempDir.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>

namespace stripewell {
namespace {

namespace fs = std::filesystem;

std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

std::string FileText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The hidden temporary beside a file adds a dot and six letters to its name; a name near the
// longest a folder takes must still be written, under exactly its own name.
TEST(ReplaceFile, NamesUpToTheLongestAFolderTakes) {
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
        output::ReplacingFile replacing(file.string());
        replacing.Write("picture", 7);
        EXPECT_EQ(replacing.Commit().message(),
                  *c.error == '\0' ? std::error_code().message() : c.error);
        if (*c.error == '\0') {
            EXPECT_EQ(FileNames(folder.path()), std::set<std::string>{name});
            EXPECT_EQ(FileText(file), "picture");
        } else {
            EXPECT_EQ(FileNames(folder.path()), std::set<std::string>{});
        }
    }
}

} // namespace
} // namespace stripewell
