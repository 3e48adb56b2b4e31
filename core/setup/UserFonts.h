// SPDX-License-Identifier: MIT
#pragma once

#include "files/AtomicFile.h"

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace stripewell::setup {

// The folder fontconfig searches for one user's own fonts: $XDG_DATA_HOME/fonts when that
// variable holds an absolute path, otherwise $HOME/.local/share/fonts; empty without either.
// Null stands for a variable that is not set.
std::filesystem::path UserFontFolder(const char* home, const char* xdgDataHome);

// The name our fonts have in the user's font folder: a link to, or a copy of, the installation's
// font folder.
inline constexpr std::string_view UserFontEntryName = "stripewell";

// What making the fonts known asks of the system; tests replace the parts they must control.
struct FontSystem {
    // Whether fontconfig, configured afresh for this user, lists every one of the families.
    std::function<bool(const std::vector<std::string>& families)> knowsFamilies;
    // Makes link a symbolic link to the folder target, replacing a link that is there.
    std::function<std::error_code(const std::filesystem::path& target,
                                  const std::filesystem::path& link)>
        linkFolder;
    // Writes the copied font files' bytes (empty: ::write).
    files::WriteCall write;
    // Rebuilds fontconfig's cache of the folder; empty when that worked, else why it did not.
    std::function<std::string(const std::filesystem::path& folder)> refreshCache;
};

// The real fontconfig library, file system and fc-cache (found on PATH, run without a shell).
FontSystem RealFontSystem();

enum class UserFontsStep {
    AlreadyKnown, // fontconfig lists all our families: nothing was done
    Linked,       // a link to the installation's font folder was made
    LinkKept,     // the link was there already
    Copied,       // no link could be made, so the font files were copied
    NotPlaced,    // the fonts could not be put in the user's font folder: see problem
};

struct UserFontsResult {
    UserFontsStep step = UserFontsStep::NotPlaced;
    std::filesystem::path place;                // the link or folder in the user's font folder
    std::vector<std::filesystem::path> created; // written by this run: the link or each copy
    std::string problem; // what went wrong and what the user can do; empty when nothing did

    // The fonts are known, or now in a folder fontconfig searches.
    bool FontsInPlace() const { return step != UserFontsStep::NotPlaced; }
};

// Makes our bar code font families known to the user's fontconfig, so that a word
// processor sets a pasted bar code in its font, when the installation's font folder lies where
// fontconfig does not look (an installation under /opt, say). When fontconfig lists every family
// already, nothing is done. Otherwise the user font folder gets the entry UserFontEntryName: a
// link to fontFolder (one that is there already is kept), or, when no link can be made, a folder
// with copies of its files; then fc-cache indexes it. A failed fc-cache leaves the fonts in place
// and says in problem what to run.
UserFontsResult MakeFontsKnown(const std::filesystem::path& fontFolder,
                               const std::filesystem::path& userFontFolder,
                               const FontSystem& system = RealFontSystem());

} // namespace stripewell::setup
