// SPDX-License-Identifier: MIT
// zbar's C++ wrappers clash with ZXing-cpp's macros, so zbar gets a file of its own.

#include "tests/support/Decoders.h"

#include <algorithm>
#include <zbar.h>

namespace stripewell::testing {

using namespace zbar;

std::vector<DecodedSymbol> ReadWithZbar(const formats::Bitmap& picture) {
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    // All symbologies are turned off first, so only the EAN and UPC types and their add-ons are
    // enabled below.
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    for (const zbar_symbol_type_t type :
         {ZBAR_EAN13, ZBAR_EAN8, ZBAR_UPCA, ZBAR_UPCE, ZBAR_EAN2, ZBAR_EAN5}) {
        zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_ENABLE, 1);
    }
    zbar_image_t* image = zbar_image_create();
    // Y800 is 8-bit grey, one byte a pixel, so grey must hold width times height bytes.
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(picture.width),
                        static_cast<unsigned>(picture.height));
    const std::vector<std::uint8_t> grey = picture.grey();
    // With no cleanup handler, zbar frees nothing; grey stays alive until the image is destroyed
    // below.
    zbar_image_set_data(image, grey.data(), grey.size(), nullptr);
    zbar_scan_image(scanner, image);
    std::vector<DecodedSymbol> symbols;
    // Each symbol's name and data are read here, before the image that holds the results is
    // destroyed.
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol != nullptr;
         symbol = zbar_symbol_next(symbol)) {
        symbols.push_back(
            {zbar_get_symbol_name(zbar_symbol_get_type(symbol)), zbar_symbol_get_data(symbol)});
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    // Longest text first, so a main symbol comes ahead of its add-on; equal lengths keep zbar's
    // order.
    std::stable_sort(symbols.begin(), symbols.end(),
                     [](const DecodedSymbol& a, const DecodedSymbol& b) {
                         return a.text.size() > b.text.size();
                     });
    return symbols;
}

} // namespace stripewell::testing
