// SPDX-License-Identifier: MIT
#include "encoding/MakeBarCode.h"
#include "platform/BarCodeFonts.h"
#include "platform/PrinterCanvas.h"
#include "samplepage/SamplePage.h"
#include "tests/support/Decoders.h"
#include "tests/support/Process.h"
#include "tests/support/QuietZones.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace stripewell {
namespace {

using testing::RunProcess;

// A horizontal band of the rendered page, as luminance turned black and white.
formats::Bitmap Band(const QImage& page, int top, int height) {
    const QImage band =
        page.copy(0, top, page.width(), height).convertToFormat(QImage::Format_Grayscale8);
    return formats::Bitmap::FromGrey(band.width(), band.height(), band.constBits(),
                                     static_cast<std::size_t>(band.bytesPerLine()));
}

// Pixel lines [top, bottom) of one row's ink.
struct InkRun {
    int top;
    int bottom;
};

// The rows of ink across the whole width of the page from the line `from` down: a line carries
// ink when any of its pixels is darker than the paper. One row's shapes may meet at a pixel
// edge and leave a hairline of paper across the row (the bars above the digits at height A);
// rows stand further apart than that.
std::vector<InkRun> InkRuns(const QImage& page, int from) {
    constexpr int hairline = 2;
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    std::vector<InkRun> runs;
    for (int y = from; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        if (std::none_of(line, line + grey.width(), [](uchar pixel) { return pixel < 240; })) {
            continue;
        }
        if (!runs.empty() && y - runs.back().bottom <= hairline) {
            runs.back().bottom = y + 1;
        } else {
            runs.push_back({y, y + 1});
        }
    }
    return runs;
}

// The page below the block that describes the bar code must hold the five sample rows apart,
// each on the page and each read on its own, cut from the middle of the blank above it to the
// middle of the blank below it.
::testing::AssertionResult FiveRowsApartThatScan(const QImage& page, int from,
                                                 const std::string& kind, const std::string& digits,
                                                 const std::string& addOn) {
    const std::vector<InkRun> runs = InkRuns(page, from);
    if (runs.size() != 5) {
        auto failure = ::testing::AssertionFailure() << runs.size() << " runs of ink:";
        for (const InkRun& run : runs) {
            failure << " [" << run.top << ", " << run.bottom << ")";
        }
        return failure;
    }
    if (runs.back().bottom == page.height()) {
        return ::testing::AssertionFailure() << "the last row runs off the page";
    }
    for (std::size_t row = 0; row < runs.size(); ++row) {
        const int top = row == 0 ? from : (runs[row - 1].bottom + runs[row].top) / 2;
        const int bottom = row + 1 == runs.size() ? (runs[row].bottom + page.height()) / 2
                                                  : (runs[row].bottom + runs[row + 1].top) / 2;
        const ::testing::AssertionResult read =
            testing::BothDecodersRead(Band(page, top, bottom - top), kind, digits, addOn);
        if (!read) {
            return ::testing::AssertionFailure()
                   << "row " << row << " at [" << runs[row].top << ", " << runs[row].bottom
                   << "): " << read.message();
        }
    }
    return ::testing::AssertionSuccess();
}

// Each sample row keeps GS1's quiet zones between its caption and the page's right edge: the
// bar code is set from the column barCodeLeft on, and its leading space and guard are its white.
::testing::AssertionResult FiveRowsKeepQuietZones(const QImage& page, int barCodeLeft,
                                                  SymbolType symbol, bool addOn) {
    const std::vector<InkRun> runs = InkRuns(page, 0);
    for (std::size_t row = 0; row < runs.size(); ++row) {
        const formats::Bitmap band = Band(page, runs[row].top, runs[row].bottom - runs[row].top);
        // The bars are upright: the row through them is found right of the caption.
        const formats::Bitmap bars =
            Band(page.copy(barCodeLeft, 0, page.width() - barCodeLeft, page.height()),
                 runs[row].top, runs[row].bottom - runs[row].top);
        const ::testing::AssertionResult kept = testing::KeepsQuietZones(
            band, testing::RowThroughTheBars(bars), symbol, addOn, 1, barCodeLeft);
        if (!kept) {
            return ::testing::AssertionFailure() << "sample row " << row << ": " << kept.message();
        }
    }
    return ::testing::AssertionSuccess();
}

// A pixel line below the block that describes the bar code and above the first sample row:
// halfway between the lines 22 and 23.
int BelowTheDescription(int dotsPerInch) {
    return 45 * samplepage::SampleUnits(dotsPerInch, dotsPerInch).line / 2;
}

// The page as the command line writes it goes to a PDF at 600 dots per inch; rendered at 300,
// a line step of 119 becomes 59.5 pixels.
TEST(SamplePagePdf, EverySampleRowScans) {
    const struct {
        std::vector<std::string> options;
        std::string kind;
        std::string digits;
        std::string addOn;
    } cases[] = {
        {{"--sup5", "54495", "71234567890"}, "UPC-A", "712345678904", "54495"},
        {{"--type", "E", "--sup2", "05", "--height", "B", "4252614"}, "UPC-E", "04252614", "05"},
        {{"--no-hr", "03600029145"}, "UPC-A", "036000291452", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        const testing::TempDir folder;
        const std::filesystem::path pdf = folder.path() / "sample.pdf";
        std::vector<std::string> args = {"sample-page", "-o", pdf.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto printed = RunProcess(STRIPEWELL_CLI, args);
        ASSERT_EQ(printed.exitCode, 0) << printed.err;
        EXPECT_EQ(printed.out, pdf.string() + "\n");
        // Nothing but the page is left in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

        const std::filesystem::path png = folder.path() / "page";
        const auto rendered =
            RunProcess(PDFTOPPM, {"-r", "300", "-png", "-singlefile", pdf.string(), png});
        ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
        const QImage page(QString::fromStdString(png.string() + ".png"));
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.size(), QSize(2550, 3300)); // one US Letter page
        EXPECT_TRUE(
            FiveRowsApartThatScan(page, BelowTheDescription(600) / 2, c.kind, c.digits, c.addOn));
    }
}

// The page painted on the printer canvas at the printer's own resolution, through a PDF file
// rendered back at that resolution: the part of the page from the pixel line `from` down.
QImage PrintedPage(const samplepage::SamplePageInputs& inputs, int dotsPerInch, int from,
                   const std::filesystem::path& folder) {
    QBuffer bytes;
    bytes.open(QIODevice::WriteOnly);
    {
        auto pdf = std::make_unique<QPdfWriter>(&bytes);
        pdf->setResolution(dotsPerInch);
        pdf->setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                       QMarginsF(0, 0, 0, 0)));
        platform::PrinterCanvas canvas(std::move(pdf));
        EXPECT_TRUE(samplepage::PrintSamplePage(inputs, canvas));
    }
    const std::filesystem::path pdf = folder / "page.pdf";
    QFile file(QString::fromStdString(pdf.string()));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data());
    file.close();
    const std::filesystem::path grey = folder / "page"; // PGM: no time spent compressing
    const int width = 85 * dotsPerInch / 10;
    const int height = 11 * dotsPerInch;
    const auto rendered =
        RunProcess(PDFTOPPM, {"-r", std::to_string(dotsPerInch), "-gray", "-singlefile", "-x", "0",
                              "-y", std::to_string(from), "-W", std::to_string(width), "-H",
                              std::to_string(height - from), pdf.string(), grey.string()});
    EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
    return QImage(QString::fromStdString(grey.string() + ".pgm"));
}

// The taller the bars, the closer the rows come: at every height, on printers of 300 and 600
// dots per inch, no row touches the next, all five stay on the page, each scans alone and keeps
// its quiet zones, whichever form a UPC-E was typed in.
TEST(SamplePagePdf, RowsStayApartAndScanAtEveryHeight) {
    ASSERT_EQ(platform::LoadBarCodeFonts(), 25);
    const struct {
        SymbolType type;
        SupplementKind supplement;
        const char* number;
        const char* supplementText;
        const char* kind;
        const char* digits;
    } symbols[] = {
        {SymbolType::UpcA, SupplementKind::FiveDigit, "71234567890", "54495", "UPC-A",
         "712345678904"},
        {SymbolType::UpcE, SupplementKind::TwoDigit, "4252614", "05", "UPC-E", "04252614"},
        // Typed as the UPC-A number it compresses: no number-system digit before the guard.
        {SymbolType::UpcE, SupplementKind::None, "04210000526", "", "UPC-E", "04252614"},
        {SymbolType::UpcE, SupplementKind::FiveDigit, "04210000526", "54495", "UPC-E", "04252614"},
    };
    const testing::TempDir folder;
    for (const int dotsPerInch : {300, 600}) {
        for (const auto& symbol : symbols) {
            for (const BarHeight height :
                 {BarHeight::A, BarHeight::B, BarHeight::C, BarHeight::D, BarHeight::E}) {
                MakeInputs make;
                make.NumberText = symbol.number;
                make.Symbol = symbol.type;
                make.Supplement = symbol.supplement;
                make.SupplementText = symbol.supplementText;
                make.Height = height;
                const MakeResult made = MakeBarCode(make);
                ASSERT_TRUE(made.Made) << made.ErrorMessage;
                SCOPED_TRACE(::testing::Message()
                             << made.FontFamily << " at " << dotsPerInch << " dots per inch");
                samplepage::SamplePageInputs inputs;
                inputs.numberText = made.CleanedNumber;
                inputs.supplementText = symbol.supplementText;
                inputs.type = symbol.type;
                inputs.supplement = symbol.supplement;
                inputs.dataString = made.Data;
                inputs.sampleText = inputs.dataString;
                inputs.fontFamily = made.FontFamily;
                const int from = BelowTheDescription(dotsPerInch);
                const QImage page = PrintedPage(inputs, dotsPerInch, from, folder.path());
                ASSERT_EQ(page.size(), QSize(85 * dotsPerInch / 10, 11 * dotsPerInch - from));
                EXPECT_TRUE(FiveRowsApartThatScan(page, 0, symbol.kind, symbol.digits,
                                                  symbol.supplementText));
                EXPECT_TRUE(FiveRowsKeepQuietZones(page, 15 * dotsPerInch / 10, symbol.type,
                                                   symbol.supplement != SupplementKind::None));
            }
        }
    }
}

TEST(SamplePagePdf, RefusedNumberOrUnwritableFileWritesNothing) {
    const testing::TempDir folder;
    const std::filesystem::path pdf = folder.path() / "sample.pdf";
    const auto refused = RunProcess(STRIPEWELL_CLI, {"sample-page", "-o", pdf.string(), "123"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(refused.err.empty());
    const std::string missing = (folder.path() / "no such folder" / "sample.pdf").string();
    const auto unwritable =
        RunProcess(STRIPEWELL_CLI, {"sample-page", "-o", missing, "71234567890"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.starts_with("stripewell-cli: cannot write the sample page to \"" +
                                           missing + "\": "))
        << unwritable.err;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
    const auto noFile = RunProcess(STRIPEWELL_CLI, {"sample-page", "71234567890"});
    EXPECT_EQ(noFile.exitCode, 64);
    EXPECT_EQ(noFile.err.substr(0, noFile.err.find('\n')), "stripewell-cli: missing -o FILE");
}

} // namespace
} // namespace stripewell
