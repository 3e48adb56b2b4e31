// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace stripewell::scan {

// One symbol as ZXing-cpp reads it, with the corners it gives: the first bar's first pixel and
// the last bar's last pixel on the first row it read (topLeft, topRight) and on the last
// (bottomLeft, bottomRight), in the picture's pixels whichever way the symbol is turned.
struct ZxingSymbol {
    struct Point {
        int x = 0;
        int y = 0;
    };
    std::string format; // "UPC-A", "UPC-E", "EAN-13" or "EAN-8"
    std::string digits;
    std::string addOn; // empty when none was read
    Point topLeft;
    Point topRight;
    Point bottomRight;
    Point bottomLeft;
};

struct ZxingSearch {
    bool ean = false;    // EAN-13 and EAN-8 too, beside UPC-A and UPC-E
    bool harder = false; // every row instead of a few: far slower on large pictures
};

// ZXing-cpp's reading of every symbol of the formats searched for, with its add-on, any way up,
// on a picture of one byte a pixel.
std::vector<ZxingSymbol> ReadWithZxing(const std::uint8_t* pixels, int width, int height,
                                       const ZxingSearch& search);

} // namespace stripewell::scan
