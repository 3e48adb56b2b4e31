#include "output/DrawGraphic.h"

#include "fonts/FontFiles.h"

#include <cmath>
#include <ft2build.h>
#include <memory>
#include <new>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H

namespace stripewell::output {

namespace {

// Pictures are drawn as on a screen of 96 pixels per inch: 4 pixels for every 3 points.
constexpr int ScreenPixelsPerInch = 96;

// More would not fit the writers' limits, or the memory of a small machine.
constexpr long long MaxSide = 65535;
constexpr long long MaxPixels = 100'000'000;

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

std::string StripLeading(const std::string& data) {
    std::size_t start = 0;
    while (start < data.size() && static_cast<unsigned char>(data[start]) <= 0x20) {
        ++start;
    }
    return data.substr(start);
}

DrawnGraphic Failure(std::string message) {
    DrawnGraphic drawn;
    drawn.error = OutputError(std::move(message));
    return drawn;
}

// Sets the glyph, rendered without smoothing, into the picture with its origin at x26 / 64
// (26.6 fixed point) on the baseline row.
void DrawGlyph(FT_Face face, FT_UInt glyph, long x26, int baseline, Bitmap& picture) {
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) !=
            0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0) {
        return;
    }
    const long whole = x26 >= 0 ? x26 / 64 : -((-x26 + 63) / 64);
    FT_Outline_Translate(&face->glyph->outline, x26 - whole * 64, 0);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
        return;
    }
    const FT_Bitmap& bits = face->glyph->bitmap;
    const long left = whole + face->glyph->bitmap_left;
    const long top = baseline - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bits.rows; ++row) {
        const long y = top + static_cast<long>(row);
        if (y < 0 || y >= picture.height) {
            continue;
        }
        const unsigned char* line = bits.buffer + static_cast<long>(row) * bits.pitch;
        for (unsigned column = 0; column < bits.width; ++column) {
            const long x = left + static_cast<long>(column);
            if (x < 0 || x >= picture.width || (line[column / 8] & (0x80 >> (column % 8))) == 0) {
                continue;
            }
            picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                           static_cast<std::size_t>(x)] = Bitmap::Black;
        }
    }
}

} // namespace

DrawnGraphic DrawGraphic(const GraphicInputs& inputs) {
    const std::string& family = inputs.fontFamily;
    GraphicLayout layout;
    layout.fontSize = GraphicFontSize(inputs.pointSize, inputs.resolution, inputs.height);
    if (layout.fontSize <= 0) {
        return Failure("Cannot draw the bar code at point size " +
                       std::to_string(inputs.pointSize) + ": the size must be at least 1");
    }
    const std::filesystem::path fontFile = fonts::FontFilePath(family);
    if (fontFile.empty()) {
        return Failure(
            "Cannot find the bar code font \"" + family +
            "\": the fonts belong in share/fonts/stripewell beside the program's folder");
    }

    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        return Failure("Cannot start the font renderer");
    }
    const std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), fontFile.c_str(), 0, &rawFace) != 0) {
        return Failure("Cannot read the bar code font " + fontFile.string());
    }
    const std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
    if (FT_Set_Char_Size(face.get(), 0, static_cast<FT_F26Dot6>(layout.fontSize) * 64,
                         ScreenPixelsPerInch, ScreenPixelsPerInch) != 0) {
        return Failure("A picture at " + std::to_string(layout.fontSize) +
                       " points is too large to make: choose a smaller point size or resolution");
    }

    const std::string text = StripLeading(inputs.data);
    // Pen positions in font units, scaled once each so that rounding never adds up.
    std::vector<FT_UInt> glyphs;
    std::vector<long long> penUnits;
    long long units = 0;
    for (const char c : text) {
        const FT_UInt glyph = FT_Get_Char_Index(face.get(), static_cast<unsigned char>(c));
        FT_Fixed advance = 0;
        FT_Get_Advance(face.get(), glyph, FT_LOAD_NO_SCALE, &advance);
        glyphs.push_back(glyph);
        penUnits.push_back(units);
        units += advance;
    }
    const double pixelsPerUnit =
        static_cast<double>(layout.fontSize) * ScreenPixelsPerInch / 72.0 / face->units_per_EM;
    const auto toPixels = [&](long long u) { return std::llround(u * pixelsPerUnit); };
    const FT_Size_Metrics& metrics = face->size->metrics;
    const long long ascent = (metrics.ascender + 63) / 64;
    const long long descent = (-metrics.descender + 63) / 64;
    const long long textWidth = toPixels(units);
    const long long firstWidth = penUnits.size() > 1 ? toPixels(penUnits[1]) : toPixels(units);
    const long long textHeight = ascent + descent;

    layout.margins = ExportMargins(inputs.resolution, inputs.height);
    layout.trim = inputs.height == BarHeight::A ? static_cast<int>(textHeight / 4) : 0;
    const long long width = textWidth + 3 * firstWidth + 3LL * layout.margins.side;
    const long long height = layout.margins.top + textHeight + layout.margins.bottom - layout.trim;
    if (width > MaxSide || height > MaxSide || width * height > MaxPixels) {
        return Failure("A picture of " + std::to_string(width) + " x " + std::to_string(height) +
                       " pixels is too large to make: choose a smaller point size or resolution");
    }
    layout.textWidth = static_cast<int>(textWidth);
    layout.firstWidth = static_cast<int>(firstWidth);
    layout.textHeight = static_cast<int>(textHeight);
    layout.ascent = static_cast<int>(ascent);
    layout.cellX = layout.margins.side + layout.firstWidth;
    layout.cellY = layout.margins.top - layout.trim;

    DrawnGraphic drawn;
    drawn.layout = layout;
    Bitmap& picture = drawn.picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    try {
        picture.pixels.assign(static_cast<std::size_t>(width * height), Bitmap::White);
    } catch (const std::bad_alloc&) {
        return Failure("Not enough memory for a picture of " + std::to_string(width) + " x " +
                       std::to_string(height) + " pixels");
    }
    const int baseline = layout.cellY + layout.ascent;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const long x26 = static_cast<long>(layout.cellX) * 64 +
                         static_cast<long>(std::lround(penUnits[i] * pixelsPerUnit * 64));
        DrawGlyph(face.get(), glyphs[i], x26, baseline, picture);
    }
    return drawn;
}

} // namespace stripewell::output
