// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Bitmap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace stripewell::testing {

struct DecodedSymbol {
    std::string kind; // the decoder's name for the symbology: "UPC-A", "UPC-E", "EAN-5", ...
    std::string text;

    bool operator==(const DecodedSymbol&) const = default;
};

// ZXing-cpp, looking for UPC/EAN symbols with add-on reading on: an add-on comes back joined to
// its main symbol ("712345678904 54495"), possibly beside the main symbol alone.
std::vector<DecodedSymbol> ReadWithZXing(const formats::Bitmap& picture);

// zbar with EAN-13, EAN-8, UPC-A, UPC-E, EAN-2 and EAN-5 reporting on (an EAN-13 starting with 0
// is reported as a UPC-A): an add-on comes back as a symbol of its
// own, after the main symbol.
std::vector<DecodedSymbol> ReadWithZbar(const formats::Bitmap& picture);

std::string Describe(const std::vector<DecodedSymbol>& symbols);

// Both decoders must read the main symbol (of the kind they name, such as "UPC-A") as exactly
// the given digits, and the add-on, when one is given, as its digits; nothing else.
::testing::AssertionResult BothDecodersRead(const formats::Bitmap& picture, const std::string& kind,
                                            const std::string& digits, const std::string& addOn);

} // namespace stripewell::testing
