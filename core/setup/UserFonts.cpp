// SPDX-License-Identifier: MIT
#include "setup/UserFonts.h"

#include "encoding/FontFamily.h"
#include "fonts/FontFiles.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The process environment, handed unchanged to fc-cache by posix_spawn, so the child sees the same
// variables as this program.
extern char** environ;

namespace stripewell::setup {

namespace {

// Copies the compile-time family list into strings, the form FontSystem::knowsFamilies and
// HoldsAllFonts take.
std::vector<std::string> FamilyNames() {
    constexpr auto names = AllFontFamilies();
    return {names.begin(), names.end()};
}

// True only when the folder holds a regular file named by fonts::FontFileName for each family. The
// shared error_code keeps is_regular_file from throwing, so an entry that cannot be checked counts
// as missing. An empty family list gives true.
bool HoldsAllFonts(const std::filesystem::path& folder, const std::vector<std::string>& families) {
    std::error_code error;
    return std::all_of(families.begin(), families.end(), [&](const std::string& family) {
        return std::filesystem::is_regular_file(folder / fonts::FontFileName(family), error);
    });
}

// Returns nullopt both when the file cannot be opened and when a read fails. CopyFonts relies on
// this: a copy that does not exist yet reads as nullopt.
std::optional<std::vector<unsigned char>> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

// Copies every file of the installation's font folder into the folder place, leaving alone a
// copy that is already the same. Each file is written in one step, so fontconfig never indexes
// half a font.
std::error_code CopyFonts(const std::filesystem::path& fontFolder,
                          const std::filesystem::path& place, const files::WriteCall& write,
                          std::vector<std::filesystem::path>& created) {
    // Only the last level is made, because MakeFontsKnown has already created the user font folder
    // that is its parent. A folder that is already there leaves error clear, so an earlier copy is
    // filled in again rather than refused.
    std::error_code error;
    std::filesystem::create_directory(place, error);
    if (error) {
        return error;
    }
    std::vector<std::filesystem::path> files;
    // If the folder cannot be opened, the loop runs zero times and error is checked after it.
    // Subfolders and other entries that are not regular files are not copied.
    for (const auto& entry : std::filesystem::directory_iterator(fontFolder, error)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    if (error) {
        return error;
    }
    // Sorting fixes the copy order, and with it the order of created, whatever order the directory
    // lists its entries in.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& file : files) {
        const std::optional<std::vector<unsigned char>> bytes = ReadBytes(file);
        if (!bytes) {
            return std::make_error_code(std::errc::io_error);
        }
        const std::filesystem::path copy = place / file.filename();
        // Compares optionals. A missing or unreadable copy is nullopt and never equals the engaged
        // source bytes, so it is written. An identical copy is skipped and kept out of created.
        if (ReadBytes(copy) == bytes) {
            continue;
        }
        // The first failed write ends the copying. Files written before it stay in created, so the
        // caller still learns what exists.
        if (const std::error_code written =
                files::WriteFileAtomically(copy.string(), *bytes, write)) {
            return written;
        }
        created.push_back(copy);
    }
    return {};
}

// The user-facing message names the place, the system's reason and the manual steps: copy the
// fonts there, then index that folder with fc-cache -f.
std::string CannotPlace(const std::filesystem::path& place, const std::filesystem::path& fontFolder,
                        const std::error_code& error) {
    return "Cannot put the bar code fonts in " + place.string() + " (" + error.message() +
           "): copy the files of " + fontFolder.string() + " there, then run fc-cache -f " +
           place.string();
}

// Fontconfig as every other program of this user sees it: a configuration of its own, since the
// running program's current one may hold fonts the program added for itself alone.
bool FontconfigKnows(const std::vector<std::string>& families) {
    // When fontconfig cannot be configured, the families count as unknown. MakeFontsKnown then
    // goes on to place the fonts instead of stopping.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) {
        return false;
    }
    // An empty pattern matches every font, and the object set asks for family names only. One font
    // may carry several family names, so the inner loop reads index n until FcPatternGetString
    // stops matching.
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* properties = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet* fonts = FcFontList(config, pattern, properties);
    std::set<std::string, std::less<>> listed;
    for (int i = 0; fonts != nullptr && i < fonts->nfont; ++i) {
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
             ++n) {
            listed.emplace(reinterpret_cast<const char*>(family));
        }
    }
    // Every fontconfig object made above is destroyed before returning. The font set is destroyed
    // only when FcFontList returned one.
    if (fonts != nullptr) {
        FcFontSetDestroy(fonts);
    }
    FcObjectSetDestroy(properties);
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    // Each requested family must be listed under exactly that name. An empty request gives true.
    return std::all_of(families.begin(), families.end(),
                       [&](const std::string& family) { return listed.contains(family); });
}

// A link that is there already is replaced in one step: the new one is made beside it and
// renamed over it.
std::error_code LinkFolder(const std::filesystem::path& target, const std::filesystem::path& link) {
    // The temporary lies in the same folder, so the rename stays on one file system and replaces
    // the entry in one step. For the link fonts/stripewell, the temporary is
    // fonts/.stripewell.new.
    const std::filesystem::path temporary =
        link.parent_path() / ("." + link.filename().string() + ".new");
    std::error_code error;
    // A leftover temporary from an interrupted run is removed first. Any error from that removal
    // is discarded, because the next call clears error on success.
    std::filesystem::remove(temporary, error);
    std::filesystem::create_directory_symlink(target, temporary, error);
    if (error) {
        return error;
    }
    // On failure the temporary is removed so that no dot entry is left behind, and the rename's
    // own error is returned.
    std::filesystem::rename(temporary, link, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
    }
    return error;
}

// A program's absolute path from the folders of PATH; relative entries are skipped, so the
// current folder never supplies it.
std::filesystem::path FindOnPath(std::string_view program) {
    // When PATH is unset, a fixed list of system folders is searched instead.
    const char* path = std::getenv("PATH");
    std::string_view folders = path != nullptr ? path : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        // The last entry has no colon, and substr(0, npos) takes the rest of the string. For PATH
        // "bin::/usr/bin", "bin" and the empty entry are relative and skipped, and
        // /usr/bin/fc-cache is then tried. An empty path is returned when no entry qualifies.
        const std::size_t colon = folders.find(':');
        const std::filesystem::path folder(folders.substr(0, colon));
        if (folder.is_absolute()) {
            const std::filesystem::path candidate = folder / program;
            std::error_code error;
            if (std::filesystem::is_regular_file(candidate, error) &&
                ::access(candidate.c_str(), X_OK) == 0) {
                return candidate;
            }
        }
        if (colon == std::string_view::npos) {
            return {};
        }
        folders.remove_prefix(colon + 1);
    }
}

// Returns an empty string on success, otherwise a sentence to which MakeFontsKnown appends what
// the user should run.
std::string RunFcCache(const std::filesystem::path& folder) {
    const std::filesystem::path program = FindOnPath("fc-cache");
    if (program.empty()) {
        return "fc-cache was not found on PATH (it comes with fontconfig)";
    }
    std::string programText = program.string();
    // argv needs mutable char pointers, so the strings are copied into locals that outlive
    // posix_spawn.
    std::string force = "-f";
    std::string folderText = folder.string();
    char* argv[] = {programText.data(), force.data(), folderText.data(), nullptr};
    // Standard output carries the command line's list of files written.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only descriptor 1 is redirected; standard error stays shared, so fc-cache's own complaints
    // still reach the user. posix_spawn, not posix_spawnp, runs the absolute path found above
    // without a second search.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, programText.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return "fc-cache could not be started (" + std::string(std::strerror(spawned)) + ")";
    }
    int status = 0;
    // The wait is retried on EINTR, so a signal to this process does not abandon the running
    // child.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return "fc-cache could not be waited for (" + std::string(std::strerror(errno)) + ")";
        }
    }
    // Success is a normal exit with status 0. Any other exit status and death by a signal get
    // separate messages.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        return {};
    }
    if (WIFEXITED(status)) {
        return "fc-cache " + folderText + " failed with exit status " +
               std::to_string(WEXITSTATUS(status));
    }
    return "fc-cache " + folderText + " was ended by signal " + std::to_string(WTERMSIG(status));
}

} // namespace

// XDG_DATA_HOME="data" with HOME="/home/u" gives /home/u/.local/share/fonts, since only an
// absolute XDG_DATA_HOME is used.
std::filesystem::path UserFontFolder(const char* home, const char* xdgDataHome) {
    if (xdgDataHome != nullptr && xdgDataHome[0] == '/') {
        return std::filesystem::path(xdgDataHome) / "fonts";
    }
    if (home != nullptr && home[0] != '\0') {
        return std::filesystem::path(home) / ".local" / "share" / "fonts";
    }
    return {};
}

FontSystem RealFontSystem() {
    // Aggregate order is knowsFamilies, linkFolder, write, refreshCache. The empty write member is
    // handed on to WriteFileAtomically.
    return {FontconfigKnows, LinkFolder, {}, RunFcCache};
}

UserFontsResult MakeFontsKnown(const std::filesystem::path& fontFolder,
                               const std::filesystem::path& userFontFolder,
                               const FontSystem& system) {
    UserFontsResult result;
    const std::vector<std::string> families = FamilyNames();
    // This is checked before anything else, so nothing on disk is touched when fontconfig already
    // lists every family.
    if (system.knowsFamilies(families)) {
        result.step = UserFontsStep::AlreadyKnown;
        return result;
    }
    // The installation is checked before the user's folder, so a broken installation creates
    // nothing.
    if (fontFolder.empty() || !HoldsAllFonts(fontFolder, families)) {
        result.problem = "The bar code fonts are not all in " + fontFolder.string() +
                         ": install Stripewell again";
        return result;
    }
    if (userFontFolder.empty()) {
        result.problem = "Neither HOME nor XDG_DATA_HOME is set, so there is no font folder of "
                         "your own to put the bar code fonts in";
        return result;
    }
    // An absolute target keeps the link valid whatever the current folder was. A relative one
    // would be resolved from the link's own folder.
    const std::filesystem::path target = std::filesystem::absolute(fontFolder);
    result.place = userFontFolder / UserFontEntryName;
    std::error_code error;
    std::filesystem::create_directories(userFontFolder, error);
    if (error) {
        result.problem = CannotPlace(result.place, fontFolder, error);
        return result;
    }
    // symlink_status looks at the entry itself, not what it points to. A dangling link is
    // therefore still seen as a link.
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(result.place, error);
    // equivalent follows the link. A link to a folder that has gone makes it fail, so that link
    // falls into the next branch and is replaced.
    if (std::filesystem::is_symlink(status) &&
        std::filesystem::equivalent(result.place, target, error)) {
        result.step = UserFontsStep::LinkKept;
    } else if (std::filesystem::is_symlink(status) || !std::filesystem::exists(status)) {
        // A link elsewhere is ours from an installation that has moved or gone.
        error = system.linkFolder(target, result.place);
        // When the link cannot be made where nothing stood, step stays NotPlaced and the fonts are
        // copied below. Failing to replace an existing link stops instead.
        if (!error) {
            result.step = UserFontsStep::Linked;
            result.created.push_back(result.place);
        } else if (std::filesystem::is_symlink(status)) {
            result.problem = CannotPlace(result.place, fontFolder, error);
            return result;
        }
    } else if (!std::filesystem::is_directory(status)) {
        // Only a non-directory that is not a link stops here. A real directory, such as an earlier
        // copy, falls through to CopyFonts.
        result.problem = result.place.string() +
                         " is in the way of the bar code fonts: move it away, then run "
                         "stripewell-cli setup-user";
        return result;
    }
    // NotPlaced here means either a directory was already at the place or no link could be made.
    // Both cases copy from target into the place.
    if (result.step == UserFontsStep::NotPlaced) {
        error = CopyFonts(target, result.place, system.write, result.created);
        if (error) {
            result.problem = CannotPlace(result.place, fontFolder, error);
            return result;
        }
        result.step = UserFontsStep::Copied;
    }
    // fc-cache runs for every placement, a kept link included. Its failure sets problem but leaves
    // step, so FontsInPlace stays true.
    const std::string refused = system.refreshCache(result.place);
    if (!refused.empty()) {
        result.problem = refused + ": run fc-cache -f " + result.place.string() +
                         " yourself, then start your word processor again";
    }
    return result;
}

} // namespace stripewell::setup
