// SPDX-License-Identifier: MIT
// zbar's header clashes with ZXing-cpp's macros, so zbar has a file of its own.

#include "scan/ZbarScan.h"

#include <algorithm>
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
    ZbarLocated::Reading reading = ZbarLocated::Reading::Unknown;
    int left = 0; // the box around the points
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// zbar scans every density-th row and column.
std::vector<Read> ReadWithZbar(const std::uint8_t* pixels, int width, int height, int density) {
    zbar_image_scanner_t* scanner = zbar_image_scanner_create();
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_ENABLE, 0);
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_X_DENSITY, density);
    zbar_image_scanner_set_config(scanner, ZBAR_NONE, ZBAR_CFG_Y_DENSITY, density);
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
        read.left = width;
        read.top = height;
        for (unsigned i = 0; i < points; ++i) {
            const int x = zbar_symbol_get_loc_x(symbol, i);
            const int y = zbar_symbol_get_loc_y(symbol, i);
            read.x += x;
            read.y += y;
            read.left = std::min(read.left, x);
            read.right = std::max(read.right, x);
            read.top = std::min(read.top, y);
            read.bottom = std::max(read.bottom, y);
        }
        if (points > 0) {
            read.x /= points;
            read.y /= points;
        }
        switch (zbar_symbol_get_orientation(symbol)) {
        case ZBAR_ORIENT_UP:
            read.reading = ZbarLocated::Reading::LeftToRight;
            break;
        case ZBAR_ORIENT_RIGHT:
            read.reading = ZbarLocated::Reading::TopToBottom;
            break;
        case ZBAR_ORIENT_DOWN:
            read.reading = ZbarLocated::Reading::RightToLeft;
            break;
        case ZBAR_ORIENT_LEFT:
            read.reading = ZbarLocated::Reading::BottomToTop;
            break;
        default:
            break;
        }
        reads.push_back(std::move(read));
    }
    zbar_image_destroy(image);
    zbar_image_scanner_destroy(scanner);
    return reads;
}

} // namespace

std::vector<ZbarLocated> LocateWithZbar(const std::uint8_t* pixels, int width, int height) {
    std::vector<ZbarLocated> located;
    // Lines a few pixels apart find a symbol as well as every line, in a fraction of the time.
    const int density = std::max(1, std::min(width, height) / 256);
    for (const Read& read : ReadWithZbar(pixels, width, height, density)) {
        if (!read.addOn && read.right >= read.left && read.bottom >= read.top) {
            located.push_back(
                {read.symbol, read.reading, read.left, read.top, read.right, read.bottom});
        }
    }
    return located;
}

std::vector<ScannedSymbol> ScanWithZbar(const std::uint8_t* pixels, int width, int height) {
    std::vector<Read> reads = ReadWithZbar(pixels, width, height, 1);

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
