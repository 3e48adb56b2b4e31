// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct FT_LibraryRec_;
struct hb_font_t;
struct _FcConfig;

namespace stripewell::sheet {

// An installed font for the text under the bar codes, found by the name fontconfig knows it by
// ("Liberation Sans", "DejaVu Serif:bold") or by the path of its file ("LocalFont.ttf" in the
// current folder too), opened with FreeType and shaped with HarfBuzz.
class TextFont {
public:
    // Null, with why in error, when no installed font has that name (fontconfig would give a
    // stand-in: a label printed in a font the user did not ask for is refused instead) or the
    // font has no outlines to draw.
    static std::unique_ptr<TextFont> Open(const std::string& name, std::string& error);
    ~TextFont();
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;

    FT_FaceRec_* face() const { return m_face; }
    hb_font_t* shaper() const { return m_shaper; } // scaled to the font's units
    int unitsPerEm() const;
    const std::string& name() const { return m_name; } // the family, as the font names itself
    const std::string& file() const { return m_file; }

    bool Has(char32_t code) const;
    // The font to set the character in: this one when it has it, else the installed font with
    // outlines that fontconfig ranks first for this one's family among those that have it,
    // opened once; null when no installed font has it.
    TextFont* FontFor(char32_t code);

private:
    TextFont() = default;
    static std::unique_ptr<TextFont> OpenFile(const std::string& file, int index,
                                              const std::string& name, std::string& error);
    TextFont* FindFallback(char32_t code);

    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
    hb_font_t* m_shaper = nullptr;
    std::string m_name;
    std::string m_file;
    int m_index = 0;

    // Looked up the first time a character is missing, and kept for the run.
    _FcConfig* m_config = nullptr;
    std::map<char32_t, TextFont*> m_fontFor;
    std::vector<std::unique_ptr<TextFont>> m_fallbacks;
};

} // namespace stripewell::sheet
