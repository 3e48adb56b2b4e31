// SPDX-License-Identifier: MIT
#include "sheet/TextFont.h"

#include <filesystem>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <harfbuzz/hb-ft.h>
#include <harfbuzz/hb.h>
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
struct FontSetDeleter {
    void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};
struct CharSetDeleter {
    void operator()(FcCharSet* set) const { FcCharSetDestroy(set); }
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
    return OpenFile(match->file, match->index, name, error);
}

std::unique_ptr<TextFont> TextFont::OpenFile(const std::string& file, int index,
                                             const std::string& name, std::string& error) {
    std::unique_ptr<TextFont> font(new TextFont());
    font->m_file = file;
    font->m_index = index;
    if (FT_Init_FreeType(&font->m_library) != 0) {
        font->m_library = nullptr;
        error = "cannot start the font renderer";
        return nullptr;
    }
    if (FT_New_Face(font->m_library, file.c_str(), index, &font->m_face) != 0) {
        font->m_face = nullptr;
        error = "cannot read the font file '" + file + "'";
        return nullptr;
    }
    if (!FT_IS_SCALABLE(font->m_face) || font->m_face->units_per_EM == 0) {
        error = "the font '" + name + "' has no outlines to draw (" + file + ")";
        return nullptr;
    }
    font->m_name = font->m_face->family_name != nullptr ? font->m_face->family_name : name;
    // The shaper reads the same face, so its glyph numbers are FreeType's; at a scale of one
    // unit a font unit, its positions are in the font's units as the outlines are.
    hb_face_t* shaped = hb_ft_face_create_referenced(font->m_face);
    font->m_shaper = hb_font_create(shaped);
    hb_face_destroy(shaped);
    hb_font_set_scale(font->m_shaper, font->m_face->units_per_EM, font->m_face->units_per_EM);
    return font;
}

TextFont::~TextFont() {
    m_fallbacks.clear();
    if (m_config != nullptr) {
        FcConfigDestroy(m_config);
    }
    if (m_shaper != nullptr) {
        hb_font_destroy(m_shaper);
    }
    if (m_face != nullptr) {
        FT_Done_Face(m_face);
    }
    if (m_library != nullptr) {
        FT_Done_FreeType(m_library);
    }
}

int TextFont::unitsPerEm() const {
    return m_face->units_per_EM;
}

bool TextFont::Has(char32_t code) const {
    return FT_Get_Char_Index(m_face, code) != 0;
}

TextFont* TextFont::FontFor(char32_t code) {
    if (Has(code)) {
        return this;
    }
    if (const auto found = m_fontFor.find(code); found != m_fontFor.end()) {
        return found->second;
    }
    TextFont* font = FindFallback(code);
    m_fontFor.emplace(code, font);
    return font;
}

TextFont* TextFont::FindFallback(char32_t code) {
    if (m_config == nullptr && (m_config = FcInitLoadConfigAndFonts()) == nullptr) {
        return nullptr;
    }
    // Fonts like this one come first, as fontconfig ranks them: a sans-serif's missing
    // characters are set in a sans-serif.
    const Pattern pattern(FcPatternCreate());
    const std::unique_ptr<FcCharSet, CharSetDeleter> wanted(FcCharSetCreate());
    if (!pattern || !wanted || !FcCharSetAddChar(wanted.get(), code)) {
        return nullptr;
    }
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(m_name.c_str()));
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, wanted.get());
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcConfigSubstitute(m_config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const std::unique_ptr<FcFontSet, FontSetDeleter> sorted(
        FcFontSort(m_config, pattern.get(), FcFalse, nullptr, &result));
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        const FcPattern* candidate = sorted->fonts[i];
        FcCharSet* has = nullptr;
        FcBool outline = FcFalse;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &has) != FcResultMatch ||
            !FcCharSetHasChar(has, code) ||
            FcPatternGetBool(candidate, FC_OUTLINE, 0, &outline) != FcResultMatch || !outline ||
            FcPatternGetString(candidate, FC_FILE, 0, &file) != FcResultMatch) {
            continue;
        }
        FcPatternGetInteger(candidate, FC_INDEX, 0, &index);
        const std::string path = reinterpret_cast<const char*>(file);
        for (const std::unique_ptr<TextFont>& open : m_fallbacks) {
            if (open->m_file == path && open->m_index == index && open->Has(code)) {
                return open.get();
            }
        }
        std::string ignored;
        std::unique_ptr<TextFont> font = OpenFile(path, index, path, ignored);
        if (font && font->Has(code)) {
            return m_fallbacks.emplace_back(std::move(font)).get();
        }
    }
    return nullptr;
}

} // namespace stripewell::sheet
