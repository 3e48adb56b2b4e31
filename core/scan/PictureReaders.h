#pragma once

#include "formats/OutputError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace stripewell::scan {

// A picture as a scanner sees it: one byte of luminance a pixel, row by row from the top.
struct GreyPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    // The resolution the file's header states, across and down; 0 when it states none: a GIF
    // never does, nor a PNG without pHYs in metres, a BMP with 0 pixels per metre or a JPEG whose
    // density is only an aspect ratio.
    double dotsPerInchX = 0;
    double dotsPerInchY = 0;
    formats::OutputError error; // set when the file could not be read

    bool statesResolution() const { return dotsPerInchX > 0 && dotsPerInchY > 0; }
};

// Reads a PNG, BMP (uncompressed, 1 to 32 bits a pixel), GIF (its first image) or JPEG file,
// whichever its first bytes say it is, whatever its extension.
GreyPicture ReadPicture(const std::string& path);

// The same for a file's bytes already in memory; path only names it in messages.
GreyPicture ReadPictureBytes(const std::vector<unsigned char>& bytes, const std::string& path);

} // namespace stripewell::scan
