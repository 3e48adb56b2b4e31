// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/MakeBarCode.h"
#include "formats/Bitmap.h"
#include "formats/Resolution.h"
#include "scan/PictureReaders.h"
#include "sizes/BarWidthReduction.h"

#include <cstdint>
#include <utility>

namespace stripewell::grade {

// Pictures to grade, made in the test from our own export at 1200 dpi: modules of 20 pixels.
formats::Bitmap Drawn(const MakeInputs& inputs, sizes::BarWidthReduction reduction = {});
// The same at another of the export's resolutions: at 600 dpi modules of 10 pixels.
formats::Bitmap DrawnAt(const MakeInputs& inputs, formats::ExportResolution resolution);

// The grey level that stands for a reflectance in per cent.
std::uint8_t Level(double percent);

// The picture as read from a file that states 1200 dpi, or the resolution given.
scan::GreyPicture Grey(const formats::Bitmap& picture, double dotsPerInch = 1200);

// Out of focus: each pixel the mean of those around it, weighted by a normal distribution of
// the given standard deviation in pixels, rounded to a whole grey.
scan::GreyPicture Blurred(const scan::GreyPicture& picture, double sigma);

// Lit unevenly: each column's reflectance times a share of the light that falls in a straight
// line from left, on the first column, to right, on the last.
scan::GreyPicture Lit(const scan::GreyPicture& picture, double left, double right);

// Two pictures on one, white around them: side by side, or the first above the second, with gap
// white pixels between them.
scan::GreyPicture Beside(const scan::GreyPicture& left, const scan::GreyPicture& right,
                         int gap = 0);
scan::GreyPicture Above(const scan::GreyPicture& top, const scan::GreyPicture& bottom, int gap = 0);

// Bars (and digits) at one grey, spaces at another; the dark and the light runs (between two
// runs of the other kind) that are at most one and a half modules wide at greys of their own,
// nearer each other, as an aperture wider than they are would see them.
scan::GreyPicture Painted(const formats::Bitmap& picture, std::uint8_t bar, std::uint8_t space,
                          std::uint8_t narrowBar, std::uint8_t narrowSpace, double module);

// The first and the last dark column of a row.
std::pair<int, int> BarsOnRow(const formats::Bitmap& picture, int row);

// The columns from left to right (exclusive) of the picture.
formats::Bitmap Cropped(const formats::Bitmap& picture, int left, int right);

// A stripe a module wide and as high as the bar, of the given grey, down the middle of the
// widest bar on the picture's middle row.
scan::GreyPicture WithSpotInWidestBar(const formats::Bitmap& picture, std::uint8_t grey,
                                      int module);

scan::GreyPicture TurnedClockwise(const scan::GreyPicture& picture);

// The picture turned clockwise about its centre by a small angle, each pixel interpolated
// between the four it falls among; white where nothing falls.
scan::GreyPicture Skewed(const scan::GreyPicture& picture, double degrees);

// Every dark run of every row grown by pixels, half on each side (the odd one on the right,
// where the reduction takes it), as
// the ink a press spreads grows the bars.
formats::Bitmap Grown(const formats::Bitmap& picture, int pixels);

} // namespace stripewell::grade
