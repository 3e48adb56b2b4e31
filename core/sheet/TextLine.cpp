// SPDX-License-Identifier: MIT
#include "sheet/TextLine.h"

#include "sheet/PdfFile.h"

#include <algorithm>
#include <fribidi.h>
#include <harfbuzz/hb.h>
#include <memory>
#include <numeric>

namespace stripewell::sheet {

namespace {

struct BufferDeleter {
    void operator()(hb_buffer_t* buffer) const { hb_buffer_destroy(buffer); }
};

hb_unicode_general_category_t Category(char32_t code) {
    return hb_unicode_general_category(hb_unicode_funcs_get_default(), code);
}

// Marks sit on their letters, in the letter's font where it has them.
bool IsMark(char32_t code) {
    const hb_unicode_general_category_t category = Category(code);
    return category == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
           category == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK;
}

// Each character's script, those common to many (spaces, digits, punctuation) and marks taking
// the script of the text around them, so that a run is not cut at every space.
std::vector<hb_script_t> Scripts(const std::u32string& text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<hb_script_t> scripts(text.size(), HB_SCRIPT_COMMON);
    hb_script_t last = HB_SCRIPT_INVALID;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const hb_script_t script = hb_unicode_script(unicode, text[i]);
        const bool shared = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
                            script == HB_SCRIPT_UNKNOWN;
        if (!shared) {
            last = script;
        }
        scripts[i] = shared ? last : script;
    }
    // Those before the first script of its own take that one.
    hb_script_t next = HB_SCRIPT_COMMON;
    for (std::size_t i = text.size(); i-- > 0;) {
        if (scripts[i] == HB_SCRIPT_INVALID) {
            scripts[i] = next;
        } else {
            next = scripts[i];
        }
    }
    return scripts;
}

struct Run {
    std::size_t start = 0;
    std::size_t length = 0;
    FriBidiLevel level = 0;
    TextFont* font = nullptr;
    hb_script_t script = HB_SCRIPT_COMMON;
    FriBidiStrIndex visual = 0; // where the run begins in the line as it is read
};

} // namespace

TextLine SetTextLine(std::string_view utf8, TextFont& font) {
    TextLine line;
    std::u32string text;
    for (std::size_t at = 0; at < utf8.size();) {
        const std::optional<char32_t> code = NextCodePoint(utf8, at);
        if (!code) {
            line.problem = TextLine::Problem::NotUtf8;
            return line;
        }
        text += *code;
    }
    if (text.empty()) {
        return line;
    }

    // The font of each character.
    std::vector<TextFont*> fonts(text.size(), nullptr);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Joiners, variation selectors and other format characters shape with the text around
        // them, in its font: HarfBuzz hides them where the font draws nothing for them.
        TextFont* previous = i > 0 ? fonts[i - 1] : &font;
        if ((IsMark(text[i]) && previous->Has(text[i])) ||
            Category(text[i]) == HB_UNICODE_GENERAL_CATEGORY_FORMAT) {
            fonts[i] = previous;
            continue;
        }
        fonts[i] = font.FontFor(text[i]);
        if (fonts[i] == nullptr) {
            line.problem = TextLine::Problem::NoFont;
            line.missing = text[i];
            return line;
        }
        if (fonts[i] != &font && std::ranges::find(line.others, fonts[i]) == line.others.end()) {
            line.others.push_back(fonts[i]);
        }
    }

    // The levels of the bidirectional algorithm, and where each character is read.
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiChar> characters(text.begin(), text.end());
    std::vector<FriBidiCharType> types(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiLevel> levels(text.size());
    std::vector<FriBidiStrIndex> order(text.size());
    std::iota(order.begin(), order.end(), 0);
    fribidi_get_bidi_types(characters.data(), length, types.data());
    fribidi_get_bracket_types(characters.data(), length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels.data()) == 0 ||
        fribidi_reorder_line(0, types.data(), length, 0, direction, levels.data(), nullptr,
                             order.data()) == 0) {
        std::ranges::fill(levels, 0); // only when memory runs out: the line as it is stored
        std::iota(order.begin(), order.end(), 0);
    }
    std::vector<FriBidiStrIndex> readAt(text.size());
    for (std::size_t visual = 0; visual < order.size(); ++visual) {
        readAt[static_cast<std::size_t>(order[visual])] = static_cast<FriBidiStrIndex>(visual);
    }

    // Runs of one level, font and script, in the order they are read.
    const std::vector<hb_script_t> scripts = Scripts(text);
    std::vector<Run> runs;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (runs.empty() || runs.back().level != levels[i] || runs.back().font != fonts[i] ||
            runs.back().script != scripts[i]) {
            runs.push_back({i, 0, levels[i], fonts[i], scripts[i], readAt[i]});
        }
        ++runs.back().length;
        runs.back().visual = std::min(runs.back().visual, readAt[i]);
    }
    std::ranges::sort(runs, {}, &Run::visual);

    const std::unique_ptr<hb_buffer_t, BufferDeleter> buffer(hb_buffer_create());
    double pen = 0;
    for (const Run& run : runs) {
        hb_buffer_clear_contents(buffer.get());
        // The whole text goes in as context, so that a letter joins across a change of font.
        hb_buffer_add_utf32(buffer.get(), characters.data(), static_cast<int>(characters.size()),
                            static_cast<unsigned>(run.start), static_cast<int>(run.length));
        hb_buffer_set_direction(buffer.get(), FRIBIDI_LEVEL_IS_RTL(run.level) ? HB_DIRECTION_RTL
                                                                              : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer.get(), run.script);
        hb_buffer_set_language(buffer.get(), hb_language_get_default());
        hb_shape(run.font->shaper(), buffer.get(), nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), nullptr);
        const double perUnit = 1.0 / run.font->unitsPerEm();
        for (unsigned i = 0; i < count; ++i) {
            if (infos[i].codepoint == 0) {
                line = {};
                line.problem = TextLine::Problem::NoFont;
                line.missing = text[infos[i].cluster];
                return line;
            }
            line.glyphs.push_back({run.font, infos[i].codepoint,
                                   pen + positions[i].x_offset * perUnit,
                                   positions[i].y_offset * perUnit});
            pen += positions[i].x_advance * perUnit;
        }
    }
    line.advance = pen;
    return line;
}

} // namespace stripewell::sheet
