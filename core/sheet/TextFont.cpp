#include "sheet/TextFont.h"

#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <memory>
#include <optional>
#include FT_FREETYPE_H

namespace stripewell::sheet {

namespace {

std::string Folded(std::string_view text) {
    std::string folded;
    for (const char c : text) {
        if (c != ' ') {
            folded += c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        }
    }
    return folded;
}

struct Match {
    std::string file;
    int index = 0;
};

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// The file of the installed font whose family or full name is the pattern's family. fontconfig
// always answers with its best match, so the answer's names are compared with the one asked for.
// A configuration of our own, loaded for the one search, leaves nothing of fontconfig behind.
std::optional<Match> FindInstalled(const std::string& name, std::string& error) {
    const Pattern pattern(FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str())));
    FcChar8* asked = nullptr;
    if (!pattern || FcPatternGetString(pattern.get(), FC_FAMILY, 0, &asked) != FcResultMatch) {
        error = "'" + name + "' does not name a font";
        return std::nullopt;
    }
    const std::string family = Folded(reinterpret_cast<const char*>(asked));
    const std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config) {
        error = "cannot read the font configuration to find '" + name + "'";
        return std::nullopt;
    }
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const Pattern found(FcFontMatch(config.get(), pattern.get(), &result));
    bool named = false;
    for (const char* object : {FC_FAMILY, FC_FULLNAME}) {
        FcChar8* value = nullptr;
        for (int i = 0;
             found && FcPatternGetString(found.get(), object, i, &value) == FcResultMatch; ++i) {
            named = named || Folded(reinterpret_cast<const char*>(value)) == family;
        }
    }
    FcChar8* file = nullptr;
    if (!named || FcPatternGetString(found.get(), FC_FILE, 0, &file) != FcResultMatch) {
        error = "no font named '" + name + "' is installed (fc-list lists the fonts there are)";
        return std::nullopt;
    }
    int index = 0;
    FcPatternGetInteger(found.get(), FC_INDEX, 0, &index);
    return Match{reinterpret_cast<const char*>(file), index};
}

// Whether the name ends as the name of a font file does; no font family is named so.
bool LooksLikeAFontFile(const std::string& name) {
    const std::string extension = Folded(std::filesystem::path(name).extension().string());
    for (const char* font : {".ttf", ".otf", ".ttc", ".otc", ".pfb", ".pfa", ".woff", ".woff2"}) {
        if (extension == font) {
            return true;
        }
    }
    return false;
}

} // namespace

std::unique_ptr<TextFont> TextFont::Open(const std::string& name, std::string& error) {
    std::optional<Match> match;
    std::error_code ignored;
    // A file in the current folder is named without a folder part.
    if (name.find('/') != std::string::npos || LooksLikeAFontFile(name) ||
        std::filesystem::is_regular_file(name, ignored)) {
        if (!std::filesystem::is_regular_file(name, ignored)) {
            error = "there is no font file '" + name + "'";
            return nullptr;
        }
        match = Match{name, 0};
    } else if (!(match = FindInstalled(name, error))) {
        return nullptr;
    }
    std::unique_ptr<TextFont> font(new TextFont());
    font->m_file = match->file;
    if (FT_Init_FreeType(&font->m_library) != 0) {
        font->m_library = nullptr;
        error = "cannot start the font renderer";
        return nullptr;
    }
    if (FT_New_Face(font->m_library, match->file.c_str(), match->index, &font->m_face) != 0) {
        font->m_face = nullptr;
        error = "cannot read the font file '" + match->file + "'";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(font->m_face)) {
        error = "the font '" + name + "' has no outlines to draw (" + match->file + ")";
        return nullptr;
    }
    font->m_name = font->m_face->family_name != nullptr ? font->m_face->family_name : name;
    return font;
}

TextFont::~TextFont() {
    if (m_face != nullptr) {
        FT_Done_Face(m_face);
    }
    if (m_library != nullptr) {
        FT_Done_FreeType(m_library);
    }
}

} // namespace stripewell::sheet
