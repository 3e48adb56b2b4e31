// SPDX-License-Identifier: MIT
#include "setup/UserFonts.h"

#include "encoding/FontFamily.h"
#include "fonts/FontFiles.h"
#include "tests/support/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>

namespace stripewell::setup {
namespace {

// Reads the whole file as raw bytes. A file that cannot be opened gives an empty string, so a
// check against expected text fails instead of throwing.
std::string Content(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns only the entry names, sorted so that comparisons do not depend on the order the
// directory lists them in. A missing folder makes directory_iterator throw.
std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// An installation's font folder with every family's file (each a different text) and the
// notice, and a home folder; the system's fontconfig and fc-cache are stood in for, the file
// system is real.
class UserFontsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(fontFolder);
        for (const std::string_view family : AllFontFamilies()) {
            std::ofstream(fontFolder / fonts::FontFileName(family)) << "font " << family;
        }
        std::ofstream(fontFolder / "OCR-B-NOTICE.txt") << "notice";
        // The lambdas capture this and read known and cacheFailure at call time, so a test may set
        // them after SetUp has run.
        system.knowsFamilies = [this](const std::vector<std::string>& families) {
            asked = families;
            return known;
        };
        system.refreshCache = [this](const std::filesystem::path& folder) {
            refreshed.push_back(folder);
            return cacheFailure;
        };
    }

    // Every call uses the same fixture paths, so a second Run in one test sees what the first one
    // left.
    UserFontsResult Run() { return MakeFontsKnown(fontFolder, userFonts, system); }

    // Members are initialised in declaration order, and the paths below are built from
    // scratch.path(), so scratch must stay declared first.
    const testing::TempDir scratch;
    const std::filesystem::path fontFolder =
        scratch.path() / "opt" / "share" / "fonts" / "stripewell";
    const std::filesystem::path userFonts = scratch.path() / "home" / ".local" / "share" / "fonts";
    const std::filesystem::path place = userFonts / "stripewell";
    // linkFolder and write stay the real ones unless a test replaces them, so links and copies
    // really touch the scratch file system.
    FontSystem system = RealFontSystem();
    bool known = false;
    std::vector<std::string> asked;
    // An empty string stands for a refresh that succeeded, and any text for the reason it failed.
    std::string cacheFailure;
    std::vector<std::filesystem::path> refreshed;
};

// When fontconfig already knows the families, MakeFontsKnown stops after asking: it creates no
// home folder and does not refresh the cache.
TEST_F(UserFontsTest, FamiliesFontconfigKnowsAlreadyLeaveEverythingAsItIs) {
    known = true;
    const UserFontsResult result = Run();
    EXPECT_EQ(result.step, UserFontsStep::AlreadyKnown);
    EXPECT_TRUE(result.FontsInPlace());
    EXPECT_TRUE(result.created.empty());
    EXPECT_TRUE(result.problem.empty());
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "home"));
    EXPECT_TRUE(refreshed.empty());
    // All twenty-five families are asked for, not just one.
    ASSERT_EQ(asked.size(), 25u);
    EXPECT_EQ(asked.front(), "UPCA a Ferrule");
    EXPECT_EQ(asked.back(), "EAN8 e Ferrule");
}

TEST_F(UserFontsTest, UnknownFamiliesGetALinkInTheUserFontFolderThatLaterRunsKeep) {
    const UserFontsResult first = Run();
    EXPECT_EQ(first.step, UserFontsStep::Linked);
    EXPECT_TRUE(first.problem.empty()) << first.problem;
    EXPECT_EQ(first.place, place);
    EXPECT_EQ(first.created, std::vector<std::filesystem::path>{place});
    ASSERT_TRUE(std::filesystem::is_symlink(place));
    EXPECT_EQ(std::filesystem::read_symlink(place), fontFolder);
    EXPECT_EQ(Content(place / "UPCA-d-Ferrule.ttf"), "font UPCA d Ferrule");
    // The cache is refreshed for the link in the user's font folder, not for the installation's
    // folder.
    EXPECT_EQ(refreshed, std::vector<std::filesystem::path>{place});
    // Nothing but the link: no temporary name is left beside it.
    EXPECT_EQ(FileNames(userFonts), std::vector<std::string>{"stripewell"});

    const UserFontsResult second = Run();
    EXPECT_EQ(second.step, UserFontsStep::LinkKept);
    EXPECT_TRUE(second.created.empty());
    EXPECT_EQ(std::filesystem::read_symlink(place), fontFolder);
    // The fonts were still unknown: the cache may be stale, so it is rebuilt.
    EXPECT_EQ(refreshed.size(), 2u);
}

// The existing link points into a prefix that does not exist. The run replaces it and leaves
// exactly one entry.
TEST_F(UserFontsTest, ALinkLeftByAnInstallationThatHasGoneIsReplaced) {
    std::filesystem::create_directories(userFonts);
    std::filesystem::create_directory_symlink(scratch.path() / "old-prefix" / "fonts", place);
    const UserFontsResult result = Run();
    EXPECT_EQ(result.step, UserFontsStep::Linked);
    EXPECT_EQ(std::filesystem::read_symlink(place), fontFolder);
    EXPECT_EQ(FileNames(userFonts), std::vector<std::string>{"stripewell"});
}

// Making linkFolder fail with operation_not_permitted forces the copy path. created then lists 26
// paths, one for each font file and one for the notice.
TEST_F(UserFontsTest, WhereNoLinkCanBeMadeTheFilesAreCopied) {
    system.linkFolder = [](const std::filesystem::path&, const std::filesystem::path&) {
        return std::make_error_code(std::errc::operation_not_permitted);
    };
    const UserFontsResult first = Run();
    EXPECT_EQ(first.step, UserFontsStep::Copied);
    EXPECT_TRUE(first.problem.empty()) << first.problem;
    ASSERT_TRUE(std::filesystem::is_directory(place));
    EXPECT_FALSE(std::filesystem::is_symlink(place));
    EXPECT_EQ(FileNames(place), FileNames(fontFolder));
    EXPECT_EQ(first.created.size(), 26u);
    for (const auto& entry : std::filesystem::directory_iterator(fontFolder)) {
        EXPECT_EQ(Content(place / entry.path().filename()), Content(entry.path()));
    }
    EXPECT_EQ(refreshed, std::vector<std::filesystem::path>{place});

    // Copies that match are kept; one that differs is written again.
    std::ofstream(place / "UPCE-b-Ferrule.ttf") << "an older font";
    const UserFontsResult second = Run();
    EXPECT_EQ(second.step, UserFontsStep::Copied);
    EXPECT_EQ(second.created, std::vector<std::filesystem::path>{place / "UPCE-b-Ferrule.ttf"});
    EXPECT_EQ(Content(place / "UPCE-b-Ferrule.ttf"), "font UPCE b Ferrule");
}

// Each way the user's font folder can refuse the fonts: the set-up says where, why, and what
// to do by hand, and leaves no part of a font behind.
TEST_F(UserFontsTest, AFolderThatRefusesTheFontsIsReportedWithWhatToDo) {
    // Links fail, and write imitates POSIX write by setting errno to EROFS and returning -1. The
    // copy fallback therefore fails too, and the expected reason is the system's text for EROFS.
    const auto refuseLinks = [](const std::filesystem::path&, const std::filesystem::path&) {
        return std::make_error_code(std::errc::read_only_file_system);
    };
    const auto refuseWrites = [](int, const void*, std::size_t) -> ssize_t {
        errno = EROFS;
        return -1;
    };
    // Each case gives a name for the trace, a step that breaks the home folder, and the text that
    // must appear in the problem.
    const struct {
        const char* name;
        std::function<void()> arrange;
        std::string why;
    } cases[] = {
        {"a read-only home",
         [&] {
             system.linkFolder = refuseLinks;
             system.write = refuseWrites;
         },
         "Read-only file system"},
        {"a file where the font folder belongs",
         [this] {
             // A regular file stands where the user's font folder should be, so that folder cannot
             // be made.
             std::filesystem::create_directories(userFonts.parent_path());
             std::ofstream(userFonts) << "not a folder";
         },
         "Cannot put the bar code fonts in " + place.string()},
        {"a file where the link belongs",
         [this] {
             std::filesystem::create_directories(userFonts);
             // A regular file, not a link, stands at the link's place. It belongs to the user and
             // must not be replaced.
             std::ofstream(place) << "someone's file";
         },
         place.string() + " is in the way of the bar code fonts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from scratch with no home folder, a fresh real system and SetUp run
        // again. This keeps an earlier case's stubs and files from reaching the next case.
        std::filesystem::remove_all(scratch.path() / "home");
        system = RealFontSystem();
        SetUp();
        c.arrange();
        const UserFontsResult result = Run();
        EXPECT_EQ(result.step, UserFontsStep::NotPlaced);
        EXPECT_FALSE(result.FontsInPlace());
        EXPECT_NE(result.problem.find(c.why), std::string::npos) << result.problem;
        EXPECT_NE(result.problem.find(place.string()), std::string::npos) << result.problem;
        EXPECT_TRUE(result.created.empty());
        EXPECT_TRUE(refreshed.empty());
        refreshed.clear();
        // The copy fallback may have made a folder at the place; if so it must be empty, with no
        // partly placed fonts.
        if (std::filesystem::is_directory(place)) {
            EXPECT_TRUE(FileNames(place).empty());
        }
    }
}

// A failed cache refresh does not undo the link. The step stays Linked, and the problem tells the
// user which command to run by hand.
TEST_F(UserFontsTest, AFailedCacheRefreshLeavesTheLinkAndSaysWhatToRun) {
    cacheFailure = "fc-cache was not found on PATH (it comes with fontconfig)";
    const UserFontsResult result = Run();
    EXPECT_EQ(result.step, UserFontsStep::Linked);
    EXPECT_TRUE(result.FontsInPlace());
    EXPECT_TRUE(std::filesystem::is_symlink(place));
    EXPECT_EQ(result.problem, cacheFailure + ": run fc-cache -f " + place.string() +
                                  " yourself, then start your word processor again");
}

// With one font file missing, the installation counts as incomplete, and not even the user's font
// folder is created.
TEST_F(UserFontsTest, AnInstallationWithoutAllItsFontsMakesNothing) {
    std::filesystem::remove(fontFolder / "UPCA-c-Plain-Ferrule.ttf");
    const UserFontsResult result = Run();
    EXPECT_EQ(result.step, UserFontsStep::NotPlaced);
    EXPECT_EQ(result.problem, "The bar code fonts are not all in " + fontFolder.string() +
                                  ": install Stripewell again");
    EXPECT_FALSE(std::filesystem::exists(userFonts));
}

// XDG_DATA_HOME is used only when it is absolute, with "fonts" appended. Otherwise the folder is
// home plus .local/share/fonts. An empty home counts as unset, and with neither usable the result
// is an empty path.
TEST(UserFontFolder, FollowsXdgDataHomeWhenItIsAnAbsolutePath) {
    const struct {
        const char* home;
        const char* xdgDataHome;
        std::filesystem::path folder;
    } cases[] = {
        {"/home/ann", nullptr, "/home/ann/.local/share/fonts"},
        {"/home/ann", "", "/home/ann/.local/share/fonts"},
        {"/home/ann", "/data/ann", "/data/ann/fonts"},
        {"/home/ann", "relative/data", "/home/ann/.local/share/fonts"},
        {nullptr, "/data/ann", "/data/ann/fonts"},
        {nullptr, nullptr, ""},
        {"", nullptr, ""},
    };
    for (const auto& c : cases) {
        // Null values show as "(unset)" so that each failing case can be told apart in the output.
        SCOPED_TRACE(std::string(c.home ? c.home : "(unset)") + " " +
                     (c.xdgDataHome ? c.xdgDataHome : "(unset)"));
        EXPECT_EQ(UserFontFolder(c.home, c.xdgDataHome), c.folder);
    }
}

// The real fc-cache is looked for on PATH alone, and its failure is put in words.
TEST(RealFontSystem, RunsFcCacheFromPathAndReportsItsFailure) {
    const testing::TempDir scratch;
    const std::string savedPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    // Sets PATH only for the one refreshCache call and puts the saved value back straight after
    // it.
    const auto run = [&](const std::string& path) {
        setenv("PATH", path.c_str(), 1);
        std::string why = RealFontSystem().refreshCache(scratch.path());
        setenv("PATH", savedPath.c_str(), 1);
        return why;
    };
    const std::filesystem::path bin = scratch.path() / "bin";
    std::filesystem::create_directories(bin);
    // A PATH whose only folder is empty finds no fc-cache.
    EXPECT_EQ(run(bin.string()), "fc-cache was not found on PATH (it comes with fontconfig)");

    // A relative folder of PATH is not searched, even when it holds the program.
    std::ofstream(bin / "fc-cache") << "#!/bin/sh\n[ \"$1\" = -f ] && [ -d \"$2\" ] || exit 9\n"
                                       "echo \"$2\" > \"$2/ran\"; exit 3\n";
    // owner_all gives the owner read, write and execute, which makes the script runnable.
    std::filesystem::permissions(bin / "fc-cache", std::filesystem::perms::owner_all);
    const std::filesystem::path saved = std::filesystem::current_path();
    // With the working directory at scratch, the relative "bin" would resolve to the script, so
    // "not found" shows that relative PATH entries are skipped.
    std::filesystem::current_path(scratch.path());
    EXPECT_EQ(run("bin"), "fc-cache was not found on PATH (it comes with fontconfig)");
    std::filesystem::current_path(saved);

    // The folder that does not exist is passed over. The script runs, and its exit status 3 is
    // reported. The ran file shows it got -f and the folder, because otherwise it would have
    // exited 9.
    EXPECT_EQ(run("/nonexistent:" + bin.string()),
              "fc-cache " + scratch.path().string() + " failed with exit status 3");
    EXPECT_EQ(Content(scratch.path() / "ran"), scratch.path().string() + "\n");
}

// Asks the real fontconfig. The answer is true only when every family in the list is known, so one
// unknown name makes the whole list false.
TEST(RealFontSystem, AsksFontconfigForEveryFamily) {
    const auto knows = RealFontSystem().knowsFamilies;
    EXPECT_FALSE(knows({"UPCZ z No Such Ferrule"}));
    // fonts-liberation2 is among the packages the build needs.
    EXPECT_TRUE(knows({"Liberation Sans"}));
    EXPECT_FALSE(knows({"Liberation Sans", "UPCZ z No Such Ferrule"}));
}

} // namespace
} // namespace stripewell::setup
