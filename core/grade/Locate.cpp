#include "grade/Locate.h"

#include "output/ZxingScan.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace stripewell::grade {

namespace {

std::vector<LocatedSymbol> Read(const output::GreyPicture& picture, bool harder) {
    std::vector<LocatedSymbol> symbols;
    for (const output::ZxingSymbol& read : output::ReadWithZxing(
             picture.pixels.data(), picture.width, picture.height, {.harder = harder})) {
        const auto point = [](output::ZxingSymbol::Point p) {
            return Vector2{static_cast<double>(p.x), static_cast<double>(p.y)};
        };
        symbols.push_back({read.format, read.digits, read.addOn, point(read.topLeft),
                           point(read.topRight), point(read.bottomLeft)});
    }
    return symbols;
}

// The picture in black and white at the global threshold of the whole picture: halfway between
// its darkest and its lightest pixels (past the extreme hundredth of each, which a speck may be).
// A symbol of low modulation, whose narrow spaces are dimmer than its quiet zones, is found at
// that threshold where ZXing-cpp's local one may miss it; so the reference decode would see it.
output::GreyPicture AtGlobalThreshold(const output::GreyPicture& picture) {
    std::array<std::size_t, 256> counts{};
    for (const std::uint8_t v : picture.pixels) {
        ++counts[v];
    }
    const std::size_t tail = picture.pixels.size() / 100;
    int dark = 0;
    for (std::size_t seen = counts[0]; dark < 255 && seen <= tail;
         seen += counts[static_cast<std::size_t>(++dark)]) {
    }
    int light = 255;
    for (std::size_t seen = counts[255]; light > 0 && seen <= tail;
         seen += counts[static_cast<std::size_t>(--light)]) {
    }
    const int threshold = (dark + light) / 2;
    output::GreyPicture binary = picture;
    for (std::uint8_t& v : binary.pixels) {
        v = v > threshold ? 255 : 0;
    }
    return binary;
}

} // namespace

std::vector<LocatedSymbol> LocateSymbols(const output::GreyPicture& picture) {
    std::vector<LocatedSymbol> symbols = Read(picture, false);
    if (symbols.empty()) {
        symbols = Read(AtGlobalThreshold(picture), false);
    }
    return symbols.empty() ? Read(picture, true) : symbols;
}

} // namespace stripewell::grade
