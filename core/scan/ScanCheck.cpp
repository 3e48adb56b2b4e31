// SPDX-License-Identifier: MIT
#include "scan/ScanCheck.h"

#include "encoding/CleanDigits.h"
#include "encoding/UpcA.h"
#include "encoding/UpcE.h"
#include "scan/PictureReaders.h"
#include "scan/ZbarScan.h"
#include "scan/ZxingScan.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace stripewell::scan {

namespace {

// The modules from the first bar to the last of each main symbol.
int SymbolModules(const std::string& format) {
    return format == "UPC-E" ? 51 : format == "EAN-8" ? 67 : 95;
}

// The pixels from the first bar to the last, counted along the symbol: the corners are the
// symbol's own, whichever way up the picture shows it, and its right edge is the last pixel of
// the last bar.
double SymbolLength(const ZxingSymbol& read) {
    const auto length = [](ZxingSymbol::Point from, ZxingSymbol::Point to) {
        return std::hypot(to.x - from.x, to.y - from.y);
    };
    return std::max(length(read.topLeft, read.topRight),
                    length(read.bottomLeft, read.bottomRight)) +
           1;
}

ScanReport Scan(const std::uint8_t* pixels, int width, int height) {
    ScanReport report;
    // Every row: a label may be scanned anywhere, any way up.
    for (const ZxingSymbol& read :
         ReadWithZxing(pixels, width, height, {.ean = true, .harder = true})) {
        ScannedSymbol symbol;
        symbol.format = read.format;
        symbol.digits = read.digits;
        symbol.addOn = read.addOn;
        symbol.modulePixels = SymbolLength(read) / SymbolModules(read.format);
        report.symbols.push_back(std::move(symbol));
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
    ScanReport report = Scan(pixels, width, height);
    report.zbarSymbols = ScanWithZbar(pixels, width, height);
    return report;
}

// The readings in one order, as sets to compare: zbar gives the digits of symbols that are the
// same once, however many of them a picture holds.
std::vector<std::string> Readings(const std::vector<ScannedSymbol>& symbols) {
    std::vector<std::string> readings;
    for (const ScannedSymbol& symbol : symbols) {
        readings.push_back(Describe(symbol));
    }
    std::sort(readings.begin(), readings.end());
    readings.erase(std::unique(readings.begin(), readings.end()), readings.end());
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

ScanReport ScanPicture(const GreyPicture& picture) {
    if (picture.error) {
        ScanReport report;
        report.error = picture.error;
        return report;
    }
    return ScanBoth(picture.pixels.data(), picture.width, picture.height);
}

ScanReport ScanPictureFile(const std::string& path) {
    return ScanPicture(ReadPicture(path));
}

namespace {

// The symbols one decoder read against the made bar code.
formats::OutputError CheckSymbols(const std::vector<ScannedSymbol>& symbols,
                                  const std::string& scans, const MakeInputs& inputs,
                                  const MakeResult& made) {
    const std::optional<EanSymbol> ean = EanSymbolOf(inputs.Symbol);
    const std::string wantFormat = ean ? (*ean == EanSymbol::Ean13 ? "EAN-13" : "EAN-8")
                                   : inputs.Symbol == SymbolType::UpcA ? "UPC-A"
                                                                       : "UPC-E";
    const auto wantNumber =
        ean ? std::optional(made.Digits) : UpcANumber(inputs.Symbol, made.CleanedNumber);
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
        // A decoder that reads UPC-A names an EAN-13 whose first digit is 0 UPC-A, its 0 left out.
        const bool sameEan = wantFormat == "EAN-13" && symbol.format == "UPC-A"
                                 ? "0" + symbol.digits == *wantNumber
                                 : symbol.format == wantFormat && symbol.digits == *wantNumber;
        const bool same =
            wantNumber &&
            (ean ? sameEan
                 : symbol.format == wantFormat && UpcANumber(type, symbol.digits) == wantNumber) &&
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
