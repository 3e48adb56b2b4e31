// SPDX-License-Identifier: MIT
#pragma once

#include "scan/ScanCheck.h"

#include <cstdint>
#include <vector>

namespace stripewell::scan {

// zbar's reading of every UPC and EAN symbol of a picture of one byte a pixel: each add-on, which
// zbar gives as a symbol of its own, joined to the main symbol nearest to it. zbar gives no
// module width.
std::vector<ScannedSymbol> ScanWithZbar(const std::uint8_t* pixels, int width, int height);

// A main symbol as zbar reads it, with where: the way it reads, along the picture's rows (from
// the left or, upside down, from the right) or its columns (from the top or the bottom), and the
// box around the points zbar read it at, its first bar to its last on each row it read.
struct ZbarLocated {
    enum class Reading { LeftToRight, TopToBottom, RightToLeft, BottomToTop, Unknown };
    ScannedSymbol symbol;
    Reading reading = Reading::Unknown;
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// zbar's main UPC and EAN symbols and where it read them; symbols of the same digits, which zbar
// gives as one, as one box around them all.
std::vector<ZbarLocated> LocateWithZbar(const std::uint8_t* pixels, int width, int height);

} // namespace stripewell::scan
