// SPDX-License-Identifier: MIT
#pragma once

#include "drawing/BuiltInFaces.h"
#include "encoding/Types.h"
#include "formats/Bitmap.h"
#include "formats/OutputError.h"
#include "formats/Resolution.h"
#include "sizes/BarWidthReduction.h"

#include <string>
#include <vector>

namespace stripewell::drawing {

// What the export draws from: the data string in its family and size as Make chose them, and
// the resolution.
struct GraphicInputs {
    std::string data;
    std::string fontFamily = "UPCA d Ferrule";
    BarHeight height = BarHeight::D;
    int pointSize = 48;
    formats::ExportResolution resolution = formats::ExportResolution::Dpi1200;
    // Every bar narrowed by this much, half on each edge; the digits are drawn as they are.
    sizes::BarWidthReduction barWidthReduction;
};

// A bar width reduction on the drawing's pixel grid.
struct ResolvedReduction {
    double pixels = 0;          // exactly, as SVG and PDF outlines take it
    int wholePixels = 0;        // the nearest whole number, which a picture of pixels takes
    formats::OutputError error; // set when it is negative, or half a module or more
};

ResolvedReduction ResolveBarWidthReduction(const GraphicInputs& inputs);

// What a picture of pixels does with a reduction that is no whole number of pixels, such as
// "The bars are narrowed by 2 pixels (0.042 mm at 1200 dpi), the whole number nearest to 0.05 mm
// (2.36 pixels)"; empty when the reduction is a whole number of pixels or cannot be used.
std::string BarWidthReductionNote(const GraphicInputs& inputs);

// The measures of one drawing, in pixels.
struct GraphicLayout {
    int fontSize = 0;   // points, as GraphicFontSize gives them
    int textWidth = 0;  // W, the advance of the drawn text
    int firstWidth = 0; // W1, the advance of its first character
    int textHeight = 0; // H, the font's ascent plus descent
    int ascent = 0;
    int trim = 0; // g, the rows cut off the top for height A
    formats::Margins margins;
    int widenedLeft = 0; // white added before the text and after it, for the quiet zones
    int widenedRight = 0;
    int cellX = 0; // the text cell's top-left corner
    int cellY = 0;
};

// One character of the text, ready to be set: its glyph and its pen position on the baseline, in
// 1/64 pixels from the picture's left edge.
struct PlacedGlyph {
    unsigned glyph = 0;
    long x26 = 0;
};

// Everything a drawing is made of, worked out once and set by every writer alike: the layout,
// the picture's size, and each glyph's place in the family's face at the drawing's size.
struct GraphicPlan {
    GraphicLayout layout;
    int width = 0;
    int height = 0;
    int baseline = 0; // the row of the text's baseline
    std::vector<PlacedGlyph> glyphs;
    const BuiltInFace* face = nullptr; // the family's outlines, compiled in
    double pixelsPerUnit = 0;          // font units to pixels
    ResolvedReduction reduction;       // how much narrower than the font every bar is drawn
    formats::OutputError error;        // set when nothing can be drawn
};

// Lays out the data string as DrawGraphic draws it, after the characters up to 0x20 at its start
// are removed, from the outlines compiled in: no font file is opened.
GraphicPlan PlanGraphic(const GraphicInputs& inputs);

struct DrawnGraphic {
    formats::Bitmap picture;
    GraphicLayout layout;
    int barReductionPixels = 0; // how much narrower than the font every bar is
    formats::OutputError error; // set when no picture could be drawn
};

// The width of one bar module on the picture, in pixels: the fonts give a module a fixed share
// of the em, and the picture sets the text at GraphicFontSize on a 96 dpi grid.
double ModulePixels(const GraphicInputs& inputs);

// Draws the data string in its family on a white picture of
// W + 3 W1 + 3 side by top + H + bottom - g pixels, the text cell's top-left corner at
// (side + W1, top - g), after the characters up to 0x20 at its start are removed. Where that
// leaves less white before the first bar or after the last than GS1's quiet zones, the picture
// is widened on that side by the whole pixels that make it hold them and a pixel more. Pixels are
// black or white only: the text is not smoothed. A bar width reduction narrows each bar by whole
// pixels, the odd pixel off its right edge.
DrawnGraphic DrawGraphic(const GraphicInputs& inputs);

} // namespace stripewell::drawing
