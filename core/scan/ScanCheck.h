// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/MakeBarCode.h"
#include "formats/Bitmap.h"
#include "formats/OutputError.h"
#include "scan/PictureReaders.h"

#include <string>
#include <vector>

namespace stripewell::scan {

// One symbol as a scanner reads it.
struct ScannedSymbol {
    std::string format;      // the decoder's name: "UPC-A", "UPC-E", "EAN-13", ...
    std::string digits;      // the main symbol, check digit included
    std::string addOn;       // the 2- or 5-digit add-on, empty when there is none
    double modulePixels = 0; // the width of one bar module, in pixels
};

// What two independent decoders read: ZXing-cpp and zbar.
struct ScanReport {
    std::vector<ScannedSymbol> symbols;     // ZXing-cpp's
    std::vector<ScannedSymbol> zbarSymbols; // zbar's, without a module width
    formats::OutputError error;             // set when the picture could not be read at all
};

// Reads every UPC and EAN symbol, with its add-on, from a black and white picture, with both
// decoders.
ScanReport ScanBitmap(const formats::Bitmap& picture);

// A picture as read from a file, scanned with both decoders; its error when it could not be read.
ScanReport ScanPicture(const GreyPicture& picture);

// Loads a PNG, BMP, GIF or JPEG file and scans it with both decoders.
ScanReport ScanPictureFile(const std::string& path);

// What a scanner has to read for a made bar code: the same symbol type, the same UPC-A number
// (a UPC-E symbol stands for one), and the supplement. An empty error when the scan matches.
formats::OutputError CheckScan(const ScanReport& scan, const MakeInputs& inputs,
                               const MakeResult& made);

// Whether the two decoders read the same symbols, and something: an empty error when they do,
// else what each reads, such as "The decoders disagree: ZXing-cpp reads UPC-A 712345678904,
// zbar reads UPC-A 712345678904 54495".
formats::OutputError CompareDecoders(const ScanReport& scan);

// The same, and that what both read is the made bar code, as CheckScan has it.
formats::OutputError CompareDecoders(const ScanReport& scan, const MakeInputs& inputs,
                                     const MakeResult& made);

} // namespace stripewell::scan
