// SPDX-License-Identifier: MIT
#pragma once

#include "sheet/TextFont.h"

#include <string_view>
#include <vector>

namespace stripewell::sheet {

// One glyph of a line of text, at its place from the line's start on its baseline.
struct SetGlyph {
    TextFont* font = nullptr;
    unsigned glyph = 0;
    double x = 0; // in ems, to the right
    double y = 0; // in ems, up
};

struct TextLine {
    enum class Problem { None, NotUtf8, NoFont };

    std::vector<SetGlyph> glyphs; // from left to right
    double advance = 0;           // in ems
    Problem problem = Problem::None;
    char32_t missing = 0;                // with NoFont: the first character no installed font has
    std::vector<const TextFont*> others; // the fonts used for characters the font lacks
};

// The text set as one line in the font, as a reader reads it: the Unicode bidirectional
// algorithm (FriBidi) orders its runs, so that Arabic or Hebrew reads from the right among left
// to right text, and HarfBuzz shapes each run of one direction, script and font, so that
// joined scripts join and marks sit on their letters. A character the font lacks is set in an
// installed font that has it (TextFont::FontFor). Nothing is set when the text is not UTF-8 or
// holds a character no installed font has.
TextLine SetTextLine(std::string_view utf8, TextFont& font);

} // namespace stripewell::sheet
