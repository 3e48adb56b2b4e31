#include "tests/support/Decoders.h"

#include <ZXing/ReadBarcode.h>

namespace stripewell::testing {

std::vector<DecodedSymbol> ReadWithZXing(const output::Bitmap& picture) {
    using ZXing::BarcodeFormat;
    ZXing::DecodeHints hints;
    hints
        .setFormats(BarcodeFormat::UPCA | BarcodeFormat::UPCE | BarcodeFormat::EAN13 |
                    BarcodeFormat::EAN8)
        .setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read)
        .setTryRotate(false)
        .setTryDownscale(false); // Debian's 1.4 aborts on large pictures when it downscales
    const ZXing::ImageView image(picture.pixels.data(), picture.width, picture.height,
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

} // namespace stripewell::testing
