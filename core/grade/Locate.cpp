#include "grade/Locate.h"

#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <array>
#include <cmath>

namespace stripewell::grade {

namespace {

std::vector<LocatedSymbol> Read(const scan::GreyPicture& picture, bool harder) {
    using ZXing::BarcodeFormat;
    ZXing::DecodeHints hints;
    hints.setFormats(BarcodeFormat::UPCA | BarcodeFormat::UPCE)
        .setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read)
        .setTryRotate(true)
        .setTryHarder(harder)    // every row instead of a few: far slower on large pictures
        .setTryDownscale(false); // Debian's 1.4 aborts on large pictures when it downscales
    const ZXing::ImageView image(picture.pixels.data(), picture.width, picture.height,
                                 ZXing::ImageFormat::Lum);
    std::vector<LocatedSymbol> symbols;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(image, hints)) {
        LocatedSymbol symbol;
        symbol.format = ZXing::ToString(result.format());
        const std::string text = result.text();
        const auto space = text.find(' ');
        symbol.digits = text.substr(0, space);
        symbol.addOn = space == std::string::npos ? "" : text.substr(space + 1);
        const ZXing::Position& at = result.position();
        symbol.topLeft = {static_cast<double>(at.topLeft().x), static_cast<double>(at.topLeft().y)};
        symbol.topRight = {static_cast<double>(at.topRight().x),
                           static_cast<double>(at.topRight().y)};
        symbol.bottomLeft = {static_cast<double>(at.bottomLeft().x),
                             static_cast<double>(at.bottomLeft().y)};
        // The symbol may come alone beside the reading joined to its add-on: the same digits
        // starting within the symbol's length of each other.
        const double length =
            std::hypot(symbol.topRight.x - symbol.topLeft.x, symbol.topRight.y - symbol.topLeft.y);
        const auto same = [&](const LocatedSymbol& s) {
            return s.digits == symbol.digits && std::hypot(s.topLeft.x - symbol.topLeft.x,
                                                           s.topLeft.y - symbol.topLeft.y) < length;
        };
        const auto known = std::find_if(symbols.begin(), symbols.end(), same);
        if (known == symbols.end()) {
            symbols.push_back(std::move(symbol));
        } else if (known->addOn.empty() && !symbol.addOn.empty()) {
            *known = std::move(symbol);
        }
    }
    return symbols;
}

// The picture in black and white at the global threshold of the whole picture: halfway between
// its darkest and its lightest pixels (past the extreme hundredth of each, which a speck may be).
// A symbol of low modulation, whose narrow spaces are dimmer than its quiet zones, is found at
// that threshold where ZXing-cpp's local one may miss it; so the reference decode would see it.
scan::GreyPicture AtGlobalThreshold(const scan::GreyPicture& picture) {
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
    scan::GreyPicture binary = picture;
    for (std::uint8_t& v : binary.pixels) {
        v = v > threshold ? 255 : 0;
    }
    return binary;
}

} // namespace

std::vector<LocatedSymbol> LocateSymbols(const scan::GreyPicture& picture) {
    std::vector<LocatedSymbol> symbols = Read(picture, false);
    if (symbols.empty()) {
        symbols = Read(AtGlobalThreshold(picture), false);
    }
    return symbols.empty() ? Read(picture, true) : symbols;
}

} // namespace stripewell::grade
