// SPDX-License-Identifier: MIT
#pragma once

#include "grade/ScanProfile.h"
#include "scan/PictureReaders.h"

#include <string>
#include <vector>

namespace stripewell::grade {

// Where a decoder finds a UPC symbol: its first bar's first pixel on the first row it read
// (topLeft), its last bar's last pixel on that row (topRight), and the first bar on the last
// row it read (bottomLeft), in the picture's pixels whichever way the symbol is turned.
struct LocatedSymbol {
    std::string format; // "UPC-A" or "UPC-E"
    std::string digits;
    std::string addOn; // empty when none was read
    Vector2 topLeft;
    Vector2 topRight;
    Vector2 bottomLeft;
};

// Every UPC-A and UPC-E symbol, with its add-on where it was read, any way up, as ZXing-cpp and
// zbar read it and as the reference decode reads the picture's rows and columns: a symbol may be
// found more than once.
std::vector<LocatedSymbol> LocateSymbols(const scan::GreyPicture& picture);

} // namespace stripewell::grade
