// SPDX-License-Identifier: MIT
#pragma once

#include "scan/PictureReaders.h"

#include <vector>

namespace stripewell::grade {

struct Vector2 {
    double x = 0;
    double y = 0;
};

// Where a symbol lies on a picture. s runs along the symbol in its reading order, t across it,
// down its bars when the symbol stands upright; both in pixels, from the centre of a pixel of
// its first bar. Pixel (i, j) has its centre at (i, j).
struct SymbolFrame {
    Vector2 origin;
    Vector2 along;  // unit
    Vector2 across; // along turned a quarter clockwise on the picture

    Vector2 At(double s, double t) const {
        return {origin.x + s * along.x + t * across.x, origin.y + s * along.y + t * across.y};
    }
};

// The reflectance, in per cent, that the pixel values 0 and 255 stand for; between them it is in
// proportion to the value.
struct ReflectanceScale {
    double black = 0;
    double white = 100;

    bool operator==(const ReflectanceScale&) const = default;
};

// A picture's reflectance seen through a symbol's frame. A frame along the picture's rows or
// columns reads its pixels as they are; any other is interpolated between the four nearest
// pixel centres. Outside the picture the nearest edge pixel is seen.
class ReflectanceView {
public:
    ReflectanceView(const scan::GreyPicture& picture, const SymbolFrame& frame,
                    const ReflectanceScale& scale);

    double At(double s, double t) const;
    bool Inside(double s, double t) const;
    // count samples from s = first on, one a pixel, along the line t.
    void Row(double t, int first, int count, double* out) const;

    const SymbolFrame& frame() const { return m_frame; }

private:
    const scan::GreyPicture& m_picture;
    SymbolFrame m_frame;
    double m_reflectance[256];
    bool m_aligned = false; // whole-pixel steps along whole pixel rows or columns
};

// A circular aperture, as the share of its disc each pixel around its centre covers. Each row of
// the disc is kept as runs of pixels of one share: inside the disc whole pixels share alike, and
// only those its rim crosses differ, so a wide aperture costs a few runs a row.
struct ApertureRun {
    int dy = 0;    // the row, from the centre's
    int first = 0; // the first pixel, from the centre's
    int count = 0;
    double weight = 0; // each pixel's; the weights of every pixel sum to 1
};

struct Aperture {
    double diameter = 0; // pixels
    int radius = 0;      // the pixels reached beyond the centre's
    std::vector<ApertureRun> runs;
};

Aperture MakeAperture(double diameterPixels);

// The scan reflectance profile along the line t through the aperture: count samples, one a
// pixel from s = first on, each the mean reflectance the aperture sees around it.
std::vector<double> ScanProfile(const ReflectanceView& view, const Aperture& aperture, double t,
                                int first, int count);

} // namespace stripewell::grade
