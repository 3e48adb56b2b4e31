// SPDX-License-Identifier: MIT
#include "drawing/DrawGraphic.h"

#include "drawing/FontFaces.h"
#include "drawing/GlyphBars.h"
#include "encoding/CharacterMap.h"
#include "encoding/FontFamily.h"
#include "encoding/QuietZones.h"
#include "fonts/BarModule.h"
#include "sizes/ModuleWidth.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <new>
#include <optional>
#include <tuple>
#include <utility>
#include FT_ADVANCES_H
#include FT_OUTLINE_H

namespace stripewell::drawing {

namespace {

// Pictures are drawn as on a screen of 96 pixels per inch: 4 pixels for every 3 points.
constexpr int ScreenPixelsPerInch = 96;

// More would not fit the writers' limits, or the memory of a small machine.
constexpr long long MaxSide = 65535;
constexpr long long MaxPixels = 100'000'000;

std::string StripLeading(const std::string& data) {
    std::size_t start = 0;
    while (start < data.size() && static_cast<unsigned char>(data[start]) <= 0x20) {
        ++start;
    }
    return data.substr(start);
}

template <typename Result> Result Failure(std::string message) {
    Result result;
    result.error = formats::OutputError(std::move(message));
    return result;
}

// What of a glyph is set: all of it, or its bars alone, or all but its bars (the digits), so
// that the bars can be narrowed before the digits are set.
enum class Layer { All, Bars, Marks };

// Keeps the contours of the outline whose bars flag is `bars`, in place.
void KeepContours(FT_Outline& outline, const std::vector<bool>& isBar, bool bars) {
    int written = 0;
    int kept = 0;
    int first = 0;
    for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        if (isBar[static_cast<std::size_t>(c)] == bars) {
            for (int i = first; i <= last; ++i) {
                outline.points[written] = outline.points[i];
                outline.tags[written] = outline.tags[i];
                ++written;
            }
            outline.contours[kept++] = static_cast<short>(written - 1);
        }
        first = last + 1;
    }
    outline.n_points = static_cast<short>(written);
    outline.n_contours = static_cast<short>(kept);
}

// A glyph rendered without smoothing: rows of bits, 1 for ink, the leftmost in the high bit.
struct RenderedGlyph {
    int left = 0; // from the pen position, in whole pixels
    int top = 0;  // from the baseline up
    int rows = 0;
    int width = 0;
    int pitch = 0;
    std::vector<std::uint8_t> bits;
};

// A bar code repeats a few glyphs at one size: each is rendered once per size and offset.
class GlyphCache {
public:
    const RenderedGlyph& Get(FT_Face face, int fontSize, FT_UInt glyph, int fraction, Layer layer) {
        const Key key{face, fontSize, glyph, fraction, layer};
        if (const auto found = glyphs_.find(key); found != glyphs_.end()) {
            return found->second;
        }
        RenderedGlyph rendered = Render(face, glyph, fraction, layer);
        held_ += rendered.bits.size();
        if (held_ > MaxHeld) {
            glyphs_.clear();
            held_ = rendered.bits.size();
        }
        return glyphs_.emplace(key, std::move(rendered)).first->second;
    }

private:
    using Key = std::tuple<FT_Face, int, FT_UInt, int, Layer>;
    static constexpr std::size_t MaxHeld = 64u << 20;

    static RenderedGlyph Render(FT_Face face, FT_UInt glyph, int fraction, Layer layer) {
        RenderedGlyph rendered;
        // Which contours are bars shows in font units; the scaled outline has the same ones.
        std::vector<bool> isBar;
        if (layer != Layer::All) {
            if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
                face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
                return rendered;
            }
            for (int c = 0; c < face->glyph->outline.n_contours; ++c) {
                isBar.push_back(BarOf(face->glyph->outline, c).isBar());
            }
        }
        if (FT_Load_Glyph(face, glyph,
                          FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_MONO) != 0 ||
            face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            return rendered;
        }
        if (layer != Layer::All &&
            isBar.size() == static_cast<std::size_t>(face->glyph->outline.n_contours)) {
            KeepContours(face->glyph->outline, isBar, layer == Layer::Bars);
        }
        if (face->glyph->outline.n_points == 0) {
            return rendered;
        }
        FT_Outline_Translate(&face->glyph->outline, fraction, 0);
        if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0) {
            return rendered;
        }
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        rendered.left = face->glyph->bitmap_left;
        rendered.top = face->glyph->bitmap_top;
        rendered.rows = static_cast<int>(bitmap.rows);
        rendered.width = static_cast<int>(bitmap.width);
        rendered.pitch = (rendered.width + 7) / 8;
        rendered.bits.resize(static_cast<std::size_t>(rendered.pitch) *
                             static_cast<std::size_t>(rendered.rows));
        for (int row = 0; row < rendered.rows; ++row) {
            const std::uint8_t* line = bitmap.buffer + static_cast<long>(row) * bitmap.pitch;
            std::copy(line, line + rendered.pitch,
                      rendered.bits.begin() + static_cast<long>(row) * rendered.pitch);
        }
        return rendered;
    }

    std::map<Key, RenderedGlyph> glyphs_;
    std::size_t held_ = 0;
};

// Sets the glyph's ink black with its left column at x and its top row at top.
void SetGlyph(const RenderedGlyph& glyph, long x, long top, formats::Bitmap& picture) {
    const long firstRow = std::max(0L, -top);
    const long endRow = std::min<long>(glyph.rows, picture.height - top);
    const bool inside = x >= 0 && x + glyph.width <= picture.width;
    const std::size_t stride = picture.stride();
    for (long row = firstRow; row < endRow; ++row) {
        const std::uint8_t* ink = glyph.bits.data() + row * glyph.pitch;
        std::uint8_t* out = picture.row(static_cast<int>(top + row));
        if (inside) {
            // Whole bytes at a time; the glyph's bits past its width are clear, so the byte
            // after its last one takes no ink it should not.
            const std::size_t first = static_cast<std::size_t>(x) >> 3;
            const unsigned shift = static_cast<unsigned>(x) & 7;
            for (int i = 0; i < glyph.pitch; ++i) {
                const unsigned bits = ink[i];
                out[first + static_cast<std::size_t>(i)] &=
                    static_cast<std::uint8_t>(~(bits >> shift));
                if (shift != 0 && first + static_cast<std::size_t>(i) + 1 < stride) {
                    out[first + static_cast<std::size_t>(i) + 1] &=
                        static_cast<std::uint8_t>(~(bits << (8 - shift)));
                }
            }
            continue;
        }
        for (int column = 0; column < glyph.width; ++column) {
            const long px = x + column;
            if (px >= 0 && px < picture.width && (ink[column / 8] & (0x80 >> (column % 8))) != 0) {
                picture.setBlack(static_cast<int>(px), static_cast<int>(top + row));
            }
        }
    }
}

// Takes pixels off every dark run of every row, pixels / 2 off its left end and the rest off its
// right end. The bars are upright, so most rows repeat the one above and are copied.
void NarrowDarkRuns(formats::Bitmap& picture, int pixels) {
    const int leftCut = pixels / 2;
    const int rightCut = pixels - leftCut;
    const std::size_t stride = picture.stride();
    std::vector<std::uint8_t> before(stride);
    std::vector<std::uint8_t> after(stride);
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* row = picture.row(y);
        if (y > 0 && std::memcmp(row, before.data(), stride) == 0) {
            std::memcpy(row, after.data(), stride);
            continue;
        }
        std::memcpy(before.data(), row, stride);
        int x = 0;
        while (x < picture.width) {
            if (!picture.isBlack(x, y)) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < picture.width && picture.isBlack(x, y)) {
                ++x;
            }
            for (int white = start; white < std::min(x, start + leftCut); ++white) {
                row[white >> 3] |= static_cast<std::uint8_t>(0x80u >> (white & 7));
            }
            for (int white = std::max(start, x - rightCut); white < x; ++white) {
                row[white >> 3] |= static_cast<std::uint8_t>(0x80u >> (white & 7));
            }
        }
        std::memcpy(after.data(), row, stride);
    }
}

std::string Decimal(double value, int places) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

// The text's characters in a face: their glyphs and pen positions in font units, which do not
// depend on the size; each position is scaled once, so that rounding never adds up.
struct GlyphRun {
    std::vector<unsigned> glyphs;
    std::vector<long long> penUnits;
    long long units = 0; // the advance of the whole text
    // The glyph of the first bar and that bar's left edge in it, the glyph of the last bar and
    // that bar's right edge in it; none when no glyph has a bar.
    std::optional<std::pair<std::size_t, long>> firstBar;
    std::optional<std::pair<std::size_t, long>> lastBar;
    bool addOn = false; // an add-on ends the text
};

// The left edge of a glyph's leftmost bar, or the right edge of its rightmost, in font units.
std::optional<long> BarEdge(const BuiltInGlyph& glyph, bool left) {
    std::optional<long> edge;
    for (const BarSpan& bar : BarsOf(glyph)) {
        if (bar.isBar()) {
            edge = !edge  ? (left ? bar.left : bar.right)
                   : left ? std::min(*edge, bar.left)
                          : std::max(*edge, bar.right);
        }
    }
    return edge;
}

GlyphRun RunOf(const BuiltInFace& face, const std::string& text) {
    GlyphRun run;
    for (const char c : text) {
        const unsigned glyph = GlyphIndex(face, static_cast<unsigned char>(c));
        run.glyphs.push_back(glyph);
        run.penUnits.push_back(run.units);
        run.units += face.glyphs[glyph].advance;
    }
    for (std::size_t i = 0; i < run.glyphs.size() && !run.firstBar; ++i) {
        if (const std::optional<long> edge = BarEdge(face.glyphs[run.glyphs[i]], true)) {
            run.firstBar.emplace(i, *edge);
        }
    }
    for (std::size_t i = run.glyphs.size(); i > 0 && run.firstBar && !run.lastBar; --i) {
        if (const std::optional<long> edge = BarEdge(face.glyphs[run.glyphs[i - 1]], false)) {
            run.lastBar.emplace(i - 1, *edge);
        }
    }
    run.addOn = text.find(charmap::AddOnStart) != std::string::npos;
    return run;
}

// The whole pixels to add to white so that it holds needed pixels and one more: a picture of
// pixels counts white up to half a pixel short of a bar's edge, and a renderer that smooths the
// edge takes a little more.
int PixelsToAdd(double white, double needed) {
    constexpr double Rounding = 1e-9;
    return static_cast<int>(std::max(0.0, std::ceil(needed + 1 - white - Rounding)));
}

// The picture's measures at a point size.
struct Measures {
    GraphicLayout layout;
    int width = 0;
    int height = 0;
    double pixelsPerUnit = 0;
};

// Nothing when the picture would be too large to make.
std::optional<Measures> MeasureAt(const BuiltInFace& face, const GlyphRun& run,
                                  const GraphicInputs& inputs, int pointSize) {
    Measures measures;
    GraphicLayout& layout = measures.layout;
    layout.fontSize = formats::GraphicFontSize(pointSize, inputs.resolution, inputs.height);
    if (layout.fontSize <= 0) {
        return std::nullopt;
    }
    measures.pixelsPerUnit =
        static_cast<double>(layout.fontSize) * ScreenPixelsPerInch / 72.0 / face.unitsPerEm;
    const auto toPixels = [&](long long u) { return std::llround(u * measures.pixelsPerUnit); };
    const CellPixels cell = CellAt(face, layout.fontSize, ScreenPixelsPerInch);
    const long long ascent = cell.ascent;
    const long long descent = cell.descent;
    const long long textWidth = toPixels(run.units);
    const long long firstWidth =
        run.penUnits.size() > 1 ? toPixels(run.penUnits[1]) : toPixels(run.units);
    const long long textHeight = ascent + descent;

    layout.margins = formats::ExportMargins(inputs.resolution, inputs.height);
    layout.trim = inputs.height == BarHeight::A ? static_cast<int>(textHeight / 4) : 0;
    // The margins and the first character's width are white enough for most data strings, not
    // for all: a UPC-E compressed from a UPC-A number has no number-system digit before its
    // guard, and its leading space is not drawn. The picture is widened where GS1's quiet zones
    // would be short.
    if (run.firstBar && run.lastBar) {
        const QuietZoneSides zones = QuietZonesOf(SymbolOfFamily(inputs.fontFamily));
        const double module = fonts::Module * measures.pixelsPerUnit;
        const auto edge = [&](const std::pair<std::size_t, long>& bar) {
            return static_cast<double>(
                       std::llround(run.penUnits[bar.first] * measures.pixelsPerUnit * 64)) /
                       64 +
                   bar.second * measures.pixelsPerUnit;
        };
        const double before = layout.margins.side + firstWidth + edge(*run.firstBar);
        const double after =
            textWidth + 2 * firstWidth + 2.0 * layout.margins.side - edge(*run.lastBar);
        layout.widenedLeft = PixelsToAdd(before, zones.before * module);
        layout.widenedRight = PixelsToAdd(after, (run.addOn ? AfterAddOn : zones.after) * module);
    }
    const long long width = textWidth + 3 * firstWidth + 3LL * layout.margins.side +
                            layout.widenedLeft + layout.widenedRight;
    const long long height = layout.margins.top + textHeight + layout.margins.bottom - layout.trim;
    if (width > MaxSide || height > MaxSide || width * height > MaxPixels) {
        return std::nullopt;
    }
    layout.textWidth = static_cast<int>(textWidth);
    layout.firstWidth = static_cast<int>(firstWidth);
    layout.textHeight = static_cast<int>(textHeight);
    layout.ascent = static_cast<int>(ascent);
    layout.cellX = layout.margins.side + layout.firstWidth + layout.widenedLeft;
    layout.cellY = layout.margins.top - layout.trim;
    measures.width = static_cast<int>(width);
    measures.height = static_cast<int>(height);
    return measures;
}

// The largest point size below tooLarge whose picture can be made; 0 when none can. The picture
// grows with the point size, so a halving search finds it.
int LargestPointSize(const BuiltInFace& face, const GlyphRun& run, const GraphicInputs& inputs,
                     int tooLarge) {
    int fits = 0;
    while (tooLarge - fits > 1) {
        const int middle = fits + (tooLarge - fits) / 2;
        (MeasureAt(face, run, inputs, middle) ? fits : tooLarge) = middle;
    }
    return fits;
}

} // namespace

double ModulePixels(const GraphicInputs& inputs) {
    return sizes::ModulePixels(inputs.pointSize, inputs.resolution, inputs.height);
}

ResolvedReduction ResolveBarWidthReduction(const GraphicInputs& inputs) {
    ResolvedReduction resolved;
    const sizes::BarWidthReduction& asked = inputs.barWidthReduction;
    const double dotsPerInch = formats::Resolution(inputs.resolution).dotsPerInch;
    const double module = ModulePixels(inputs);
    if (units::IsLength(asked.unit)) {
        resolved.pixels = units::Millimetres(asked) / 25.4 * dotsPerInch;
    } else if (asked.unit == units::Unit::Pixels) {
        resolved.pixels = asked.value;
    } else if (asked.unit == units::Unit::Percent) {
        resolved.pixels = asked.value / 100 * module;
    }
    const std::string what = "Cannot narrow the bars by " + sizes::DescribeBarWidthReduction(asked);
    if (!(resolved.pixels >= 0)) {
        resolved = {};
        resolved.error = formats::OutputError(what + ": the reduction must not be negative");
        return resolved;
    }
    if (resolved.pixels >= module / 2) {
        resolved.error = formats::OutputError(
            what + ": that is " + Decimal(resolved.pixels, 2) + " pixels at " +
            std::to_string(static_cast<int>(dotsPerInch)) + " dpi, and a bar module is " +
            Decimal(module, 2) + " pixels wide; the reduction must be under half a module");
        resolved.pixels = 0;
        return resolved;
    }
    // Whole pixels, still under half a module.
    resolved.wholePixels = static_cast<int>(std::lround(resolved.pixels));
    while (resolved.wholePixels > 0 && 2 * resolved.wholePixels >= module) {
        --resolved.wholePixels;
    }
    return resolved;
}

std::string BarWidthReductionNote(const GraphicInputs& inputs) {
    const ResolvedReduction resolved = ResolveBarWidthReduction(inputs);
    if (resolved.error || std::abs(resolved.pixels - resolved.wholePixels) < 1e-9) {
        return {};
    }
    const int dotsPerInch = formats::Resolution(inputs.resolution).dotsPerInch;
    const std::string pixels = resolved.wholePixels == 1 ? " pixel" : " pixels";
    return "The bars are narrowed by " + std::to_string(resolved.wholePixels) + pixels + " (" +
           Decimal(resolved.wholePixels * 25.4 / dotsPerInch, 3) + " mm at " +
           std::to_string(dotsPerInch) + " dpi), the whole number nearest to " +
           sizes::DescribeBarWidthReduction(inputs.barWidthReduction) + " (" +
           Decimal(resolved.pixels, 2) + " pixels)";
}

GraphicPlan PlanGraphic(const GraphicInputs& inputs) {
    GraphicPlan plan;
    const std::string pointSize = std::to_string(inputs.pointSize);
    if (formats::GraphicFontSize(inputs.pointSize, inputs.resolution, inputs.height) <= 0) {
        return Failure<GraphicPlan>("Cannot draw the bar code at point size " + pointSize +
                                    ": the size must be at least 1");
    }
    const BuiltInFace* face = FindBuiltInFace(inputs.fontFamily);
    if (face == nullptr) {
        return Failure<GraphicPlan>("There is no bar code font family \"" + inputs.fontFamily +
                                    "\"");
    }
    const GlyphRun run = RunOf(*face, StripLeading(inputs.data));
    const std::optional<Measures> measures = MeasureAt(*face, run, inputs, inputs.pointSize);
    if (!measures) {
        // Said in the user's points, not the picture's, which the resolution scales.
        const std::string where =
            "at " + std::to_string(formats::Resolution(inputs.resolution).dotsPerInch) + " dpi";
        const int largest = LargestPointSize(*face, run, inputs, inputs.pointSize);
        return Failure<GraphicPlan>(
            "Cannot draw the bar code at point size " + pointSize + ": " +
            (largest > 0 ? where + " the size must be from 1 to " + std::to_string(largest)
                         : "the picture is too large to make " + where));
    }
    plan.reduction = ResolveBarWidthReduction(inputs);
    if (plan.reduction.error) {
        plan.error = plan.reduction.error;
        return plan;
    }
    plan.layout = measures->layout;
    plan.width = measures->width;
    plan.height = measures->height;
    plan.baseline = plan.layout.cellY + plan.layout.ascent;
    plan.face = face;
    plan.pixelsPerUnit = measures->pixelsPerUnit;
    for (std::size_t i = 0; i < run.glyphs.size(); ++i) {
        plan.glyphs.push_back({run.glyphs[i], static_cast<long>(plan.layout.cellX) * 64 +
                                                  static_cast<long>(std::lround(
                                                      run.penUnits[i] * plan.pixelsPerUnit * 64))});
    }
    return plan;
}

DrawnGraphic DrawGraphic(const GraphicInputs& inputs) {
    const GraphicPlan plan = PlanGraphic(inputs);
    DrawnGraphic drawn;
    if (plan.error) {
        drawn.error = plan.error;
        return drawn;
    }
    drawn.layout = plan.layout;
    // The pixels are FreeType's, rendered from the font file at the size the plan chose.
    const FT_Face face = BarCodeFace(inputs.fontFamily, drawn.error);
    if (face == nullptr) {
        return drawn;
    }
    if (FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(plan.layout.fontSize) * 64,
                         ScreenPixelsPerInch, ScreenPixelsPerInch) != 0) {
        return Failure<DrawnGraphic>("Cannot set the bar code font \"" + inputs.fontFamily +
                                     "\" at " + std::to_string(plan.layout.fontSize) + " points");
    }
    try {
        drawn.picture = formats::Bitmap::White(plan.width, plan.height);
    } catch (const std::bad_alloc&) {
        return Failure<DrawnGraphic>("Not enough memory for a picture of " +
                                     std::to_string(plan.width) + " x " +
                                     std::to_string(plan.height) + " pixels");
    }
    thread_local GlyphCache cache;
    const auto set = [&](Layer layer) {
        for (const PlacedGlyph& placed : plan.glyphs) {
            const long whole = placed.x26 >= 0 ? placed.x26 / 64 : -((-placed.x26 + 63) / 64);
            const RenderedGlyph& glyph =
                cache.Get(face, plan.layout.fontSize, placed.glyph,
                          static_cast<int>(placed.x26 - whole * 64), layer);
            SetGlyph(glyph, whole + glyph.left, plan.baseline - glyph.top, drawn.picture);
        }
    };
    drawn.barReductionPixels = plan.reduction.wholePixels;
    if (drawn.barReductionPixels == 0) {
        set(Layer::All);
        return drawn;
    }
    // The bars alone are narrowed; the digits come after, whole.
    set(Layer::Bars);
    NarrowDarkRuns(drawn.picture, drawn.barReductionPixels);
    set(Layer::Marks);
    return drawn;
}

} // namespace stripewell::drawing
