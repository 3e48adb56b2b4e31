#pragma once

#include <memory>
#include <string>

struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace stripewell::sheet {

// An installed font for the text under the bar codes, found by the name fontconfig knows it by
// ("Liberation Sans", "DejaVu Serif:bold") or by the path of its file ("LocalFont.ttf" in the
// current folder too), opened with FreeType.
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
    const std::string& name() const { return m_name; } // the family, as the font names itself
    const std::string& file() const { return m_file; }

private:
    TextFont() = default;

    FT_LibraryRec_* m_library = nullptr;
    FT_FaceRec_* m_face = nullptr;
    std::string m_name;
    std::string m_file;
};

} // namespace stripewell::sheet
