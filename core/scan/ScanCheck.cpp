#include "scan/ScanCheck.h"

#include "encoding/CleanDigits.h"
#include "encoding/UpcA.h"
#include "encoding/UpcE.h"
#include "scan/PictureReaders.h"
#include "scan/ZbarScan.h"

#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <cmath>
#include <optional>

namespace stripewell::scan {

namespace {

// The modules from the first bar to the last of each main symbol.
int SymbolModules(ZXing::BarcodeFormat format) {
    switch (format) {
    case ZXing::BarcodeFormat::UPCE:
        return 51;
    case ZXing::BarcodeFormat::EAN8:
        return 67;
    default:
        return 95;
    }
}

// The pixels from the first bar to the last, counted along the symbol: the position's corners
// are the symbol's own, whichever way up the picture shows it, and its right edge is the last
// pixel of the last bar.
double SymbolLength(const ZXing::Position& at) {
    const auto length = [](ZXing::PointI from, ZXing::PointI to) {
        return std::hypot(to.x - from.x, to.y - from.y);
    };
    return std::max(length(at.topLeft(), at.topRight()),
                    length(at.bottomLeft(), at.bottomRight())) +
           1;
}

ScanReport Scan(const ZXing::ImageView& image) {
    using ZXing::BarcodeFormat;
    ZXing::DecodeHints hints;
    hints
        .setFormats(BarcodeFormat::UPCA | BarcodeFormat::UPCE | BarcodeFormat::EAN13 |
                    BarcodeFormat::EAN8)
        .setEanAddOnSymbol(ZXing::EanAddOnSymbol::Read)
        .setTryRotate(true)      // a label may be scanned any way up
        .setTryDownscale(false); // Debian's 1.4 aborts on large pictures when it downscales
    ScanReport report;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(image, hints)) {
        ScannedSymbol symbol;
        symbol.format = ZXing::ToString(result.format());
        const std::string text = result.text();
        const auto space = text.find(' ');
        symbol.digits = text.substr(0, space);
        if (space != std::string::npos) {
            symbol.addOn = text.substr(space + 1);
        }
        symbol.modulePixels = SymbolLength(result.position()) / SymbolModules(result.format());
        // The decoder may give the main symbol alone beside the one joined to its add-on.
        const bool alsoJoined =
            symbol.addOn.empty() &&
            std::any_of(report.symbols.begin(), report.symbols.end(),
                        [&](const ScannedSymbol& s) { return s.digits == symbol.digits; });
        if (!alsoJoined) {
            std::erase_if(report.symbols, [&](const ScannedSymbol& s) {
                return s.digits == symbol.digits && s.addOn.empty();
            });
            report.symbols.push_back(std::move(symbol));
        }
    }
    return report;
}

// The 12 digits of the UPC-A number a bar code stands for; nothing when it is no UPC.
std::optional<std::string> UpcANumber(SymbolType type, const std::string& digits) {
    std::string eleven;
    if (type == SymbolType::UpcA && (digits.size() == 11 || digits.size() == 12)) {
        eleven = digits.substr(0, 11);
    } else if (type == SymbolType::UpcE && digits.size() == 7) {
        eleven = ExpandUpcE(digits.substr(0, 6));
    } else if (type == SymbolType::UpcE && digits.size() == 8 && digits[0] == '0') {
        eleven = ExpandUpcE(digits.substr(1, 6));
    } else if (type == SymbolType::UpcE && (digits.size() == 11 || digits.size() == 12)) {
        eleven = digits.substr(0, 11);
    } else {
        return std::nullopt;
    }
    return eleven + static_cast<char>('0' + UpcCheckDigit(eleven));
}

std::string Describe(const ScannedSymbol& symbol) {
    return symbol.format + " " + symbol.digits + (symbol.addOn.empty() ? "" : " " + symbol.addOn);
}

// Both decoders on one picture.
ScanReport ScanBoth(const std::uint8_t* pixels, int width, int height) {
    ScanReport report = Scan(ZXing::ImageView(pixels, width, height, ZXing::ImageFormat::Lum));
    report.zbarSymbols = ScanWithZbar(pixels, width, height);
    return report;
}

// The readings in one order, as sets to compare.
std::vector<std::string> Readings(const std::vector<ScannedSymbol>& symbols) {
    std::vector<std::string> readings;
    for (const ScannedSymbol& symbol : symbols) {
        readings.push_back(Describe(symbol));
    }
    std::sort(readings.begin(), readings.end());
    return readings;
}

std::string Listed(const std::vector<ScannedSymbol>& symbols) {
    if (symbols.empty()) {
        return "nothing";
    }
    std::string text;
    for (const std::string& reading : Readings(symbols)) {
        text += (text.empty() ? "" : " and ") + reading;
    }
    return text;
}

} // namespace

ScanReport ScanBitmap(const formats::Bitmap& picture) {
    const std::vector<std::uint8_t> grey = picture.grey();
    return ScanBoth(grey.data(), picture.width, picture.height);
}

ScanReport ScanPictureFile(const std::string& path) {
    const GreyPicture picture = ReadPicture(path);
    if (picture.error) {
        ScanReport report;
        report.error = picture.error;
        return report;
    }
    return ScanBoth(picture.pixels.data(), picture.width, picture.height);
}

namespace {

// The symbols one decoder read against the made bar code.
formats::OutputError CheckSymbols(const std::vector<ScannedSymbol>& symbols,
                                  const std::string& scans, const MakeInputs& inputs,
                                  const MakeResult& made) {
    const std::string wantFormat = inputs.Symbol == SymbolType::UpcA ? "UPC-A" : "UPC-E";
    const auto wantNumber = UpcANumber(inputs.Symbol, made.CleanedNumber);
    const std::string wantAddOn = made.CleanedSupplement.value_or(std::string());
    std::string wanted = wantFormat + " " + wantNumber.value_or("?");
    if (!wantAddOn.empty()) {
        wanted += " " + wantAddOn;
    }
    if (symbols.empty()) {
        return formats::OutputError("The picture does not scan: no bar code was found (expected " +
                                    wanted + ")");
    }
    for (const ScannedSymbol& symbol : symbols) {
        const SymbolType type = symbol.format == "UPC-E" ? SymbolType::UpcE : SymbolType::UpcA;
        const bool same = symbol.format == wantFormat && wantNumber &&
                          UpcANumber(type, symbol.digits) == wantNumber &&
                          symbol.addOn == wantAddOn;
        if (!same) {
            return formats::OutputError(scans + Describe(symbol) + ", not " + wanted);
        }
    }
    return {};
}

} // namespace

formats::OutputError CheckScan(const ScanReport& scan, const MakeInputs& inputs,
                               const MakeResult& made) {
    if (scan.error) {
        return scan.error;
    }
    return CheckSymbols(scan.symbols, "The picture scans as ", inputs, made);
}

formats::OutputError CompareDecoders(const ScanReport& scan) {
    if (scan.error) {
        return scan.error;
    }
    if (scan.symbols.empty() && scan.zbarSymbols.empty()) {
        return formats::OutputError(
            "Neither decoder reads the picture: ZXing-cpp and zbar find no bar code");
    }
    if (Readings(scan.symbols) != Readings(scan.zbarSymbols)) {
        return formats::OutputError("The decoders disagree: ZXing-cpp reads " +
                                    Listed(scan.symbols) + ", zbar reads " +
                                    Listed(scan.zbarSymbols));
    }
    return {};
}

formats::OutputError CompareDecoders(const ScanReport& scan, const MakeInputs& inputs,
                                     const MakeResult& made) {
    if (formats::OutputError disagreement = CompareDecoders(scan)) {
        return disagreement;
    }
    return CheckSymbols(scan.symbols, "Both decoders read ", inputs, made);
}

} // namespace stripewell::scan
