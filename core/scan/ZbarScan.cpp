// zbar's header clashes with ZXing-cpp's macros, so zbar has a file of its own.

#include "scan/ZbarScan.h"

#include <cmath>
#include <limits>
#include <string>
#include <zbar.h>

namespace stripewell::scan {

// zbar's C++ header wraps its C interface in a namespace of its own.
using namespace zbar;

namespace {

struct Read {
    ScannedSymbol symbol;
    double x = 0; // the middle of the points zbar read it at
    double y = 0;
    bool addOn = false;
};

} // namespace

std::vector<ScannedSymbol> ScanWithZbar(const std::uint8_t* pixels, int width, int height) {
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    for (const zbar_symbol_type_t type :
         {ZBAR_EAN13, ZBAR_EAN8, ZBAR_UPCA, ZBAR_UPCE, ZBAR_EAN2, ZBAR_EAN5}) {
        zbar_image_scanner_set_config(scanner, type, ZBAR_CFG_ENABLE, 1);
    }
    zbar_image_t* image = zbar_image_create();
    zbar_image_set_format(image, zbar_fourcc('Y', '8', '0', '0'));
    zbar_image_set_size(image, static_cast<unsigned>(width), static_cast<unsigned>(height));
    zbar_image_set_data(image, pixels, static_cast<unsigned long>(width) * height, nullptr);
    zbar_scan_image(scanner, image);
    std::vector<Read> reads;
    for (const zbar_symbol_t* symbol = zbar_image_first_symbol(image); symbol != nullptr;
         symbol = zbar_symbol_next(symbol)) {
        Read read;
        const zbar_symbol_type_t type = zbar_symbol_get_type(symbol);
        read.symbol.format = zbar_get_symbol_name(type);
        read.symbol.digits = zbar_symbol_get_data(symbol);
        read.addOn = type == ZBAR_EAN2 || type == ZBAR_EAN5;
        const unsigned points = zbar_symbol_get_loc_size(symbol);
        for (unsigned i = 0; i < points; ++i) {
            read.x += zbar_symbol_get_loc_x(symbol, i);
            read.y += zbar_symbol_get_loc_y(symbol, i);
        }
        if (points > 0) {
            read.x /= points;
            read.y /= points;
        }
        reads.push_back(std::move(read));
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);

    std::vector<Read*> mains;
    for (Read& read : reads) {
        if (!read.addOn) {
            mains.push_back(&read);
        }
    }
    std::vector<ScannedSymbol> symbols;
    for (Read& read : reads) {
        if (!read.addOn) {
            continue;
        }
        Read* nearest = nullptr;
        double distance = std::numeric_limits<double>::infinity();
        for (Read* main : mains) {
            const double d = std::hypot(main->x - read.x, main->y - read.y);
            if (main->symbol.addOn.empty() && d < distance) {
                nearest = main;
                distance = d;
            }
        }
        if (nearest != nullptr) {
            nearest->symbol.addOn = read.symbol.digits;
        } else {
            symbols.push_back(read.symbol); // an add-on alone
        }
    }
    for (Read* main : mains) {
        symbols.push_back(main->symbol);
    }
    return symbols;
}

} // namespace stripewell::scan
