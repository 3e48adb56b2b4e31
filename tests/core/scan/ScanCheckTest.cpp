// SPDX-License-Identifier: MIT
#include "scan/ScanCheck.h"

#include "drawing/DrawGraphic.h"
#include "tests/support/Drawing.h"

#include <gtest/gtest.h>

namespace stripewell {
namespace {

using scan::CheckScan;
using scan::ScanBitmap;
using testing::Inputs;

// Draws the inputs at the given resolution and keeps only the picture from the result, so each
// test scans exactly what the drawing code produces.
formats::Bitmap Drawn(const MakeInputs& inputs, formats::ExportResolution resolution) {
    return drawing::DrawGraphic(testing::ExportInputs(inputs, resolution)).picture;
}

// Every way of asking for the same symbol passes; another number, type or supplement does not.
TEST(ScanCheck, ComparesTheScanWithWhatWasAsked) {
    const MakeInputs upcA =
        Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495");
    const MakeInputs upcE = Inputs(SymbolType::UpcE, "4252614", SupplementKind::TwoDigit, "05");
    // Each case draws one symbol and checks it against a possibly different request; an empty
    // error means the scan matches the request.
    const struct {
        const char* name;
        const MakeInputs& drawn;
        MakeInputs asked;
        const char* error;
    } cases[] = {
        {"UPC-A as drawn", upcA, upcA, ""},
        {"UPC-A with its check digit typed", upcA,
         Inputs(SymbolType::UpcA, "712345678904", SupplementKind::FiveDigit, "54495"), ""},
        {"another number", upcA,
         Inputs(SymbolType::UpcA, "01234567890", SupplementKind::FiveDigit, "54495"),
         "The picture scans as UPC-A 712345678904 54495, not UPC-A 012345678905 54495"},
        {"another supplement", upcA,
         Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "12345"),
         "The picture scans as UPC-A 712345678904 54495, not UPC-A 712345678904 12345"},
        {"no supplement asked", upcA, Inputs(SymbolType::UpcA, "71234567890"),
         "The picture scans as UPC-A 712345678904 54495, not UPC-A 712345678904"},
        {"UPC-E short form", upcE, upcE, ""},
        {"UPC-E from its UPC-A number", upcE,
         Inputs(SymbolType::UpcE, "04210000526", SupplementKind::TwoDigit, "05"), ""},
        {"UPC-E asked as UPC-A", upcE,
         Inputs(SymbolType::UpcA, "04210000526", SupplementKind::TwoDigit, "05"),
         "The picture scans as UPC-E 04252614 05, not UPC-A 042100005264 05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The request itself must be valid, because its made result supplies the full number the
        // error quotes. For example, the asked 01234567890 appears as 012345678905, with its check
        // digit added.
        const MakeResult made = MakeBarCode(c.asked);
        ASSERT_TRUE(made.Made) << made.ErrorMessage;
        // The picture always comes from the drawn inputs, never from the asked ones. That is how a
        // mismatch between the scan and the request arises.
        const auto scan = ScanBitmap(Drawn(c.drawn, formats::ExportResolution::Dpi300));
        EXPECT_EQ(CheckScan(scan, c.asked, made).message(), c.error);
    }
}

// The picture with white columns let in before column x: what lies right of it moves right.
formats::Bitmap Widened(const formats::Bitmap& picture, int x, int columns) {
    // The new picture is wider by the inserted columns. A black pixel at column 12 with x = 10 and
    // columns = 3 lands at column 15, while one at column 9 stays put.
    formats::Bitmap wide = formats::Bitmap::White(picture.width + columns, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int from = 0; from < picture.width; ++from) {
            if (picture.isBlack(from, y)) {
                wide.setBlack(from < x ? from : from + columns, y);
            }
        }
    }
    return wide;
}

// ZXing-cpp and zbar read every picture; what they read together is compared with each other and
// with the number asked for. An add-on 11 modules after its symbol (2 more than drawn) is more
// than ZXing-cpp joins, while zbar still reads it.
TEST(ScanCheck, TwoDecodersReadEachPictureAndAreCompared) {
    const MakeInputs upcA =
        Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495");
    const formats::Bitmap drawn = Drawn(upcA, formats::ExportResolution::Dpi300);
    // At 300 dpi a module is 5 pixels; the add-on starts 9 modules after the symbol's last bar.
    int lastBar = 0;
    // Counts rising edges along the middle row. A UPC-A symbol has 30 bars (2 start guard, 12
    // left, 2 centre guard, 12 right, 2 end guard), so the 30th edge starts its last bar.
    for (int x = 0, y = drawn.height / 2, bars = 0; x < drawn.width; ++x) {
        if (drawn.isBlack(x, y) && !drawn.isBlack(x - 1, y) && ++bars == 30) {
            // Steps past the last bar so that lastBar is the first white column after the symbol,
            // not the bar's left edge.
            while (drawn.isBlack(x, y)) {
                ++x;
            }
            lastBar = x;
            break;
        }
    }
    // Each case gives the zbar readings to expect, the result of comparing the two decoders alone,
    // and the result of comparing them against the request.
    const struct {
        const char* name;
        formats::Bitmap picture;
        MakeInputs asked;
        std::vector<scan::ScannedSymbol> zbar;
        std::string disagreement;
        std::string againstAsked;
    } cases[] = {
        {"both read it", drawn, upcA, {{"UPC-A", "712345678904", "54495", 0}}, "", ""},
        {"neither reads it",
         formats::Bitmap::White(400, 200),
         upcA,
         {},
         "Neither decoder reads the picture: ZXing-cpp and zbar find no bar code",
         "Neither decoder reads the picture: ZXing-cpp and zbar find no bar code"},
        {"both read another number",
         Drawn(Inputs(SymbolType::UpcA, "03600029145"), formats::ExportResolution::Dpi300),
         Inputs(SymbolType::UpcA, "71234567890"),
         {{"UPC-A", "036000291452", "", 0}},
         "",
         "Both decoders read UPC-A 036000291452, not UPC-A 712345678904"},
        {"the add-on is too far for one",
         Widened(drawn, lastBar + 5, 10),
         upcA,
         {{"UPC-A", "712345678904", "54495", 0}},
         "The decoders disagree: ZXing-cpp reads UPC-A 712345678904, zbar reads UPC-A "
         "712345678904 54495",
         "The decoders disagree: ZXing-cpp reads UPC-A 712345678904, zbar reads UPC-A "
         "712345678904 54495"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MakeResult made = MakeBarCode(c.asked);
        ASSERT_TRUE(made.Made) << made.ErrorMessage;
        const scan::ScanReport scan = ScanBitmap(c.picture);
        // The sizes must match before the loop indexes both lists. The loop compares only format,
        // digits and add-on, so the last value of each expected zbar symbol goes unchecked.
        ASSERT_EQ(scan.zbarSymbols.size(), c.zbar.size());
        for (std::size_t i = 0; i < c.zbar.size(); ++i) {
            EXPECT_EQ(scan.zbarSymbols[i].format, c.zbar[i].format);
            EXPECT_EQ(scan.zbarSymbols[i].digits, c.zbar[i].digits);
            EXPECT_EQ(scan.zbarSymbols[i].addOn, c.zbar[i].addOn);
        }
        // Without a request, agreement on nothing, or on another number, gives an empty message.
        // Only the request turns those cases into errors.
        EXPECT_EQ(scan::CompareDecoders(scan).message(), c.disagreement);
        EXPECT_EQ(scan::CompareDecoders(scan, c.asked, made).message(), c.againstAsked);
    }
}

// The readings are compared as sets: their order does not matter, every symbol does.
TEST(ScanCheck, DecodersAgreeOnTheSameSetOfSymbols) {
    // The add-on text is part of a symbol's identity, so a and aWithAddOn count as different
    // readings.
    const scan::ScannedSymbol a{"UPC-A", "712345678904", "", 20};
    const scan::ScannedSymbol aWithAddOn{"UPC-A", "712345678904", "54495", 20};
    const scan::ScannedSymbol e{"UPC-E", "04252614", "05", 20};
    const struct {
        std::vector<scan::ScannedSymbol> zxing;
        std::vector<scan::ScannedSymbol> zbar;
        std::string error;
    } cases[] = {
        {{a, e}, {e, a}, ""},
        {{a}, {}, "The decoders disagree: ZXing-cpp reads UPC-A 712345678904, zbar reads nothing"},
        {{}, {e}, "The decoders disagree: ZXing-cpp reads nothing, zbar reads UPC-E 04252614 05"},
        {{a, e},
         {a},
         "The decoders disagree: ZXing-cpp reads UPC-A 712345678904 and UPC-E 04252614 05, zbar "
         "reads UPC-A 712345678904"},
        {{aWithAddOn},
         {a},
         "The decoders disagree: ZXing-cpp reads UPC-A 712345678904 54495, zbar reads UPC-A "
         "712345678904"},
    };
    for (const auto& c : cases) {
        // The report is filled by hand, with no picture. This tests only the comparison of the two
        // reading lists.
        scan::ScanReport scan;
        scan.symbols = c.zxing;
        scan.zbarSymbols = c.zbar;
        EXPECT_EQ(scan::CompareDecoders(scan).message(), c.error);
    }
}

// A blank picture yields no symbols, and the message quotes what was expected. It uses the made
// number with its check digit 4, not the 11 digits typed.
TEST(ScanCheck, ABlankPictureDoesNotScan) {
    const formats::Bitmap blank = formats::Bitmap::White(400, 200);
    const auto scan = ScanBitmap(blank);
    EXPECT_TRUE(scan.symbols.empty());
    const MakeInputs inputs = Inputs(SymbolType::UpcA, "71234567890");
    EXPECT_EQ(CheckScan(scan, inputs, MakeBarCode(inputs)).message(),
              "The picture does not scan: no bar code was found (expected UPC-A 712345678904)");
}

// At 1200 dpi and 48 points a module is 20 pixels; the scan measures it from the symbol.
TEST(ScanCheck, MeasuresTheModule) {
    // At a quarter of the resolution the module is a quarter as wide: 5 pixels at 300 dpi. Half a
    // pixel either way is allowed.
    for (const auto& [resolution, pixels] : {std::pair{formats::ExportResolution::Dpi300, 5.0},
                                             std::pair{formats::ExportResolution::Dpi1200, 20.0}}) {
        const auto scan = ScanBitmap(
            Drawn(Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
                  resolution));
        // Exactly one symbol is required. The five-digit add-on must not appear as a second
        // reading.
        ASSERT_EQ(scan.symbols.size(), 1u);
        EXPECT_NEAR(scan.symbols[0].modulePixels, pixels, 0.5);
    }
}

// A picture turned a quarter turn clockwise, once or more.
formats::Bitmap Turned(const formats::Bitmap& picture, int quarterTurns) {
    // Each turn works from a copy of the previous result, because turned is replaced by a blank
    // picture of swapped width and height. Pixel (x, y) moves to (height - 1 - y, x). In a 4 by 2
    // picture, the top-left pixel (0, 0) goes to (1, 0), the top-right corner of the 2 by 4
    // result.
    formats::Bitmap turned = picture;
    for (int turn = 0; turn < quarterTurns; ++turn) {
        const formats::Bitmap from = turned;
        turned = formats::Bitmap::White(from.height, from.width);
        for (int y = 0; y < from.height; ++y) {
            for (int x = 0; x < from.width; ++x) {
                if (from.isBlack(x, y)) {
                    turned.setBlack(from.height - 1 - y, x);
                }
            }
        }
    }
    return turned;
}

// A label may be scanned any way up: a turned picture reads as the upright one, and its module
// is measured along the symbol, not across the picture.
TEST(ScanCheck, ReadsAPictureTurnedAnyWay) {
    const MakeInputs cases[] = {
        Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
        Inputs(SymbolType::UpcE, "4252614", SupplementKind::TwoDigit, "05"),
        Inputs(SymbolType::UpcA, "03600029145"),
    };
    for (const MakeInputs& inputs : cases) {
        // The number text tells the cases apart in a failure message.
        SCOPED_TRACE(inputs.NumberText);
        const MakeResult made = MakeBarCode(inputs);
        ASSERT_TRUE(made.Made) << made.ErrorMessage;
        const formats::Bitmap upright = Drawn(inputs, formats::ExportResolution::Dpi300);
        const auto uprightScan = ScanBitmap(upright);
        // The upright scan must succeed first, since its measured module is the reference for
        // every turned picture.
        ASSERT_EQ(uprightScan.symbols.size(), 1u);
        for (const int quarterTurns : {1, 2, 3}) {
            // The turn is traced in degrees: 90, 180 or 270.
            SCOPED_TRACE(90 * quarterTurns);
            const auto scan = ScanBitmap(Turned(upright, quarterTurns));
            // An empty message means the turned picture reads as the requested symbol, add-on
            // included.
            EXPECT_EQ(CheckScan(scan, inputs, made).message(), "");
            EXPECT_EQ(scan.symbols.size(), 1u);
            for (const scan::ScannedSymbol& symbol : scan.symbols) {
                // The tolerance is a tenth of that in the module test. A turned picture must give
                // nearly the same module width as the upright one, not merely the expected width.
                EXPECT_NEAR(symbol.modulePixels, uprightScan.symbols[0].modulePixels, 0.05);
            }
        }
    }
}

} // namespace
} // namespace stripewell
