// SPDX-License-Identifier: MIT
#include "tests/support/Decoders.h"

#include <ZXing/ReadBarcode.h>

namespace stripewell::testing {

std::vector<DecodedSymbol> ReadWithZXing(const formats::Bitmap& picture) {
    using ZXing::BarcodeFormat;
    ZXing::DecodeHints hints;
    hints
        .setFormats(BarcodeFormat::UPCA | BarcodeFormat::UPCE | BarcodeFormat::EAN13 |
                    BarcodeFormat::EAN8)
        .setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read)
        .setTryRotate(false)
        .setTryDownscale(false); // Debian's 1.4 aborts on large pictures when it downscales
    const std::vector<std::uint8_t> grey = picture.grey();
    const ZXing::ImageView image(grey.data(), picture.width, picture.height,
                                 ZXing::ImageFormat::Lum);
    std::vector<DecodedSymbol> symbols;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(image, hints)) {
        symbols.push_back({ZXing::ToString(result.format()), result.text()});
    }
    return symbols;
}

std::string Describe(const std::vector<DecodedSymbol>& symbols) {
    std::string text = "{";
    for (const DecodedSymbol& symbol : symbols) {
        text += (text.size() > 1 ? ", " : "") + symbol.kind + ":" + symbol.text;
    }
    return text + "}";
}

::testing::AssertionResult BothDecodersRead(const formats::Bitmap& picture, const std::string& kind,
                                            const std::string& digits, const std::string& addOn) {
    const std::string joined = addOn.empty() ? digits : digits + " " + addOn;

    // ZXing-cpp may report the main symbol alone as well as joined with its add-on.
    const std::vector<DecodedSymbol> zxing = ReadWithZXing(picture);
    bool joinedFound = false;
    for (const DecodedSymbol& symbol : zxing) {
        if (symbol.kind != kind || (symbol.text != digits && symbol.text != joined)) {
            return ::testing::AssertionFailure() << "ZXing-cpp read " << Describe(zxing);
        }
        joinedFound = joinedFound || symbol.text == joined;
    }
    if (!joinedFound) {
        return ::testing::AssertionFailure() << "ZXing-cpp read " << Describe(zxing);
    }

    std::vector<DecodedSymbol> expected = {{kind, digits}};
    if (!addOn.empty()) {
        expected.push_back({addOn.size() == 2 ? "EAN-2" : "EAN-5", addOn});
    }
    const std::vector<DecodedSymbol> zbar = ReadWithZbar(picture);
    if (zbar != expected) {
        return ::testing::AssertionFailure() << "zbar read " << Describe(zbar);
    }
    return ::testing::AssertionSuccess();
}

} // namespace stripewell::testing
