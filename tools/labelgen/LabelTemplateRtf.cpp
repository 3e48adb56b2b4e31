// SPDX-License-Identifier: MIT
#include "labelgen/LabelTemplateRtf.h"

#include <string>

namespace stripewell::labelgen {

namespace {

std::string Control(const char* word, int value) {
    return "\\" + std::string(word) + std::to_string(value);
}

// A row of the given exact height (negative \trrh means exactly, not at least).
std::string TableRow(const labels::LabelSheetLayout& layout, int height, bool labels) {
    std::string row = "\\trowd\\trgaph0\\trleft0" + Control("trrh", -height) + "\n";
    std::string cells;
    int right = 0;
    for (int column = 0; column < layout.columns; ++column) {
        if (column > 0 && layout.columnPitch > layout.labelWidth) {
            right += layout.columnPitch - layout.labelWidth;
            row += Control("cellx", right);
            cells += "\\pard\\intbl\\cell";
        }
        right += layout.labelWidth;
        row += "\\clvertalc" + Control("cellx", right);
        cells += labels ? "\\pard\\intbl\\qc\\cell" : "\\pard\\intbl\\cell";
    }
    return row + "\n" + cells + "\\row\n";
}

} // namespace

std::string LabelTemplateRtf(const labels::LabelSheetLayout& layout) {
    const int tableWidth = (layout.columns - 1) * layout.columnPitch + layout.labelWidth;
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\n"
                      "{\\fonttbl{\\f0\\fswiss Arial;}}\n" +
                      Control("paperw", labels::LetterWidth) +
                      Control("paperh", labels::LetterHeight) +
                      Control("margl", layout.sideMargin) +
                      Control("margr", labels::LetterWidth - layout.sideMargin - tableWidth) +
                      Control("margt", layout.topMargin) +
                      // The paragraph that must follow a table would start a second page if
                      // the bottom margin stayed at the sheet's; it is one point high and sits
                      // in the sheet's bottom margin instead.
                      Control("margb", 0) + "\n\\sectd\\sbknone\\pard\\plain\\f0\\fs24\n";
    for (int row = 0; row < layout.rows; ++row) {
        if (row > 0 && layout.rowPitch > layout.labelHeight) {
            rtf += TableRow(layout, layout.rowPitch - layout.labelHeight, false);
        }
        rtf += TableRow(layout, layout.labelHeight, true);
    }
    return rtf + "\\pard\\plain\\f0\\fs2\\sl-20\\slmult0\\par\n}\n";
}

} // namespace stripewell::labelgen
