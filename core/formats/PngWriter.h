// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Bitmap.h"

#include <vector>

namespace stripewell::formats {

// The picture as a 1-bit greyscale PNG file, its resolution in pHYs, appended to out. The picture
// must be at least one pixel each way; throws std::bad_alloc when the file does not fit in memory.
void EncodeBitmapPng(const Bitmap& picture, int dotsPerInch, std::vector<unsigned char>& out);

} // namespace stripewell::formats
