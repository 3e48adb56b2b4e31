#pragma once

#include "scan/ScanCheck.h"

#include <cstdint>
#include <vector>

namespace stripewell::scan {

// zbar's reading of every UPC and EAN symbol of a picture of one byte a pixel: each add-on, which
// zbar gives as a symbol of its own, joined to the main symbol nearest to it. zbar gives no
// module width.
std::vector<ScannedSymbol> ScanWithZbar(const std::uint8_t* pixels, int width, int height);

} // namespace stripewell::scan
