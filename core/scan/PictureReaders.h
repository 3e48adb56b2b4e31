// SPDX-License-Identifier: MIT
#pragma once

#include "formats/OutputError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stripewell::scan {

// What a colour pixel is read as: its luminance, as a camera or an eye sees it, or its red alone,
// as a scanner's red light of 670 nm sees it, in which a red bar is nearly as light as white.
enum class ColourAs { Luminance, Red };

// A picture as a scanner sees it: one byte a pixel, row by row from the top.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // The resolution the file's header states, across and down; 0 when it states none: a GIF
    // never does, nor a PNG without pHYs in metres, a BMP with 0 pixels per metre or a JPEG whose
    // density is only an aspect ratio.
    double dotsPerInchX = 0;
    double dotsPerInchY = 0;
    formats::OutputError error;              // set when the file could not be read
    ColourAs colourAs = ColourAs::Luminance; // what the bytes are of a colour pixel
    bool colour = false; // a pixel's red, green and blue differ: what it is read as matters

    bool statesResolution() const { return dotsPerInchX > 0 && dotsPerInchY > 0; }
};

// The most pixels a picture read may have; a larger one is refused with the limit named.
inline constexpr long long MostPicturePixels = 200'000'000;

// Reads a PNG, BMP (uncompressed, 1 to 32 bits a pixel), GIF (its first image) or JPEG file,
// whichever its first bytes say it is, whatever its extension.
GreyPicture ReadPicture(const std::string& path, ColourAs colourAs = ColourAs::Luminance);

// The same for a file's bytes already in memory; path only names it in messages.
GreyPicture ReadPictureBytes(const std::vector<unsigned char>& bytes, const std::string& path,
                             ColourAs colourAs = ColourAs::Luminance);

} // namespace stripewell::scan
