// SPDX-License-Identifier: MIT
#include "install/DocumentsFolder.h"

#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace stripewell::install {
namespace {

TEST(DocumentsFolder, AHomeAndDocumentsFolderOutsideTheRootAreNeeded) {
    const testing::TempDir scratch;
    const std::string home = scratch.path().string();
    const std::string file = home + "/file";
    std::ofstream(file) << "x";
    std::filesystem::create_directory_symlink("/", scratch.path() / "root");
    const std::string documents = home + "/Documents";
    const struct {
        const char* home; // nullptr: not set
        std::string documents;
        std::string problem;
    } cases[] = {
        {home.c_str(), documents, ""},
        // A documents folder that is not there yet is set up by the program.
        {home.c_str(), home + "/not yet/Documents", ""},
        {home.c_str(), home, ""},
        {nullptr, "/Documents", "no home folder: HOME is not set"},
        {"", "/Documents", "no home folder: HOME is empty"},
        {"/", "/Documents", "no home folder: HOME is the root folder"},
        {"/tmp/..", "/Documents", "no home folder: HOME is the root folder"},
        {"relative", documents, "no home folder: HOME ('relative') is not an absolute path"},
        {"/nonexistent-home-XYZ", "/nonexistent-home-XYZ/Documents",
         "no home folder: HOME ('/nonexistent-home-XYZ') is not a folder"},
        {file.c_str(), file + "/Documents",
         "no home folder: HOME ('" + file + "') is not a folder"},
        {home.c_str(), "", "no documents folder: the system reports none"},
        {home.c_str(), "Documents",
         "no documents folder: the system reports 'Documents', which is not an absolute path"},
        {home.c_str(), "/",
         "no documents folder: the system reports '/', which is the root folder"},
        {home.c_str(), home + "/..//../..",
         "no documents folder: the system reports '" + home +
             "/..//../..', which is the root folder"},
        {home.c_str(), home + "/root",
         "no documents folder: the system reports '" + home + "/root', which is the root folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.home == nullptr ? "<unset>" : c.home) + " " + c.documents);
        EXPECT_EQ(DocumentsFolderProblem(c.home, c.documents), c.problem);
    }
}

} // namespace
} // namespace stripewell::install
