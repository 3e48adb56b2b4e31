// SPDX-License-Identifier: MIT
#include "drawing/VectorPicture.h"

#include "drawing/GlyphOutline.h"
#include "exports/ExportRequest.h"
#include "formats/PdfWriter.h"
#include "tests/support/Decoders.h"
#include "tests/support/Drawing.h"
#include "tests/support/PdfStructure.h"
#include "tests/support/PictureFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <sstream>

namespace stripewell {
namespace {

using formats::PictureFormat;

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The first number of the text that follows the pattern's one group, or -1.
double NumberAfter(const std::string& text, const char* pattern) {
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? std::stod(match[1]) : -1;
}

// Where the rendering and the drawn picture disagree, the drawn picture has an edge: the outlines
// lie where the pixels are, not shifted, flipped, scaled or missing.
::testing::AssertionResult SameInkUpToEdges(const formats::Bitmap& drawn,
                                            const formats::Bitmap& rendered) {
    if (drawn.width != rendered.width || drawn.height != rendered.height) {
        return ::testing::AssertionFailure()
               << "rendered " << rendered.width << " x " << rendered.height << ", drawn "
               << drawn.width << " x " << drawn.height;
    }
    long away = 0;
    std::string first;
    for (int y = 0; y < drawn.height; ++y) {
        for (int x = 0; x < drawn.width; ++x) {
            const bool black = drawn.isBlack(x, y);
            if (black == rendered.isBlack(x, y)) {
                continue;
            }
            bool edge = false;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx;
                    const int ny = y + dy;
                    edge = edge || (nx >= 0 && ny >= 0 && nx < drawn.width && ny < drawn.height &&
                                    drawn.isBlack(nx, ny) != black);
                }
            }
            if (!edge && away++ == 0) {
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    if (away > 0) {
        return ::testing::AssertionFailure()
               << away << " pixels away from any edge differ, the first at " << first;
    }
    return ::testing::AssertionSuccess();
}

// The SVG and PDF files of a bar code, rendered by programs of their own, are the raster
// picture: the same ink up to its edges, read back by both decoders. Their stated sizes are the
// picture's printed size, from which pdftoppm makes the picture's pixels.
TEST(VectorPicture, RendersAsThePictureAtItsPrintedSize) {
    using formats::ExportResolution;
    const struct {
        MakeInputs inputs;
        ExportResolution resolution;
        const char* kind;
        const char* digits;
        const char* addOn;
    } cases[] = {
        {testing::Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
         ExportResolution::Dpi300, "UPC-A", "712345678904", "54495"},
        {testing::Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
         ExportResolution::Dpi1200, "UPC-A", "712345678904", "54495"},
        {testing::Inputs(SymbolType::UpcE, "4252614", SupplementKind::TwoDigit, "05", BarHeight::B),
         ExportResolution::Dpi600, "UPC-E", "04252614", "05"},
        {testing::Inputs(SymbolType::UpcE, "4252614", SupplementKind::TwoDigit, "05"),
         ExportResolution::Dpi900, "UPC-E", "04252614", "05"},
        {testing::Inputs(SymbolType::UpcA, "03600029145", SupplementKind::None, "", BarHeight::A,
                         false),
         ExportResolution::Dpi600, "UPC-A", "036000291452", ""},
        {testing::Inputs(SymbolType::Ean13, "400638133393", SupplementKind::FiveDigit, "54495"),
         ExportResolution::Dpi600, "EAN-13", "4006381333931", "54495"},
        {testing::Inputs(SymbolType::Ean13, "4006381333931", SupplementKind::None, "",
                         BarHeight::A),
         ExportResolution::Dpi300, "EAN-13", "4006381333931", ""},
        {testing::Inputs(SymbolType::Ean8, "9638507", SupplementKind::None, "", BarHeight::E),
         ExportResolution::Dpi600, "EAN-8", "96385074", ""},
        {testing::Inputs(SymbolType::Isbn, "3-16-148410-X", SupplementKind::TwoDigit, "12"),
         ExportResolution::Dpi1200, "EAN-13", "9783161484100", "12"},
        {testing::Inputs(SymbolType::Issn, "0317-8471", SupplementKind::None, "", BarHeight::C),
         ExportResolution::Dpi900, "EAN-13", "9770317847001", ""},
    };
    const testing::TempDir folder;
    for (const auto& c : cases) {
        const drawing::GraphicInputs graphic = testing::ExportInputs(c.inputs, c.resolution);
        const drawing::DrawnGraphic drawn = drawing::DrawGraphic(graphic);
        ASSERT_FALSE(drawn.error) << drawn.error.message();
        const int dpi = formats::Resolution(c.resolution).dotsPerInch;
        const std::string dpiText = std::to_string(dpi);
        for (const PictureFormat format : {PictureFormat::Svg, PictureFormat::Pdf}) {
            const std::string name = std::string(c.digits) + "-" + dpiText;
            const std::filesystem::path file =
                folder.path() / formats::ForceExtension(name, format);
            SCOPED_TRACE(file.filename().string());
            const formats::OutputError error = exports::RunExport({graphic, format, file.string()});
            ASSERT_FALSE(error) << error.message();
            const std::string text = FileText(file);
            const std::filesystem::path png = folder.path() / (name + "-rendered");

            testing::ProcessResult rendered;
            if (format == PictureFormat::Svg) {
                EXPECT_NE(text.find("<path"), std::string::npos);
                EXPECT_EQ(text.find("<text"), std::string::npos);
                EXPECT_NEAR(NumberAfter(text, "<svg[^>]* width=\"([0-9.]+)in\""),
                            static_cast<double>(drawn.picture.width) / dpi, 1e-6);
                EXPECT_NEAR(NumberAfter(text, "<svg[^>]* height=\"([0-9.]+)in\""),
                            static_cast<double>(drawn.picture.height) / dpi, 1e-6);
                // At the picture's resolution rsvg-convert rounds a size such as 1.85 in at
                // 600 dpi up to 1111 pixels: it is given the pixels instead.
                rendered = testing::RunProcess(RSVG_CONVERT,
                                               {"--width", std::to_string(drawn.picture.width),
                                                "--height", std::to_string(drawn.picture.height),
                                                "-o", png.string() + ".png", file.string()});
            } else {
                EXPECT_TRUE(text.starts_with("%PDF-1.4\n"));
                EXPECT_TRUE(testing::CrossReferencesHit(text));
                EXPECT_NEAR(NumberAfter(text, "/MediaBox \\[0 0 ([0-9.]+) "),
                            drawn.picture.width * 72.0 / dpi, 1e-4);
                EXPECT_NEAR(NumberAfter(text, "/MediaBox \\[0 0 [0-9.]+ ([0-9.]+)\\]"),
                            drawn.picture.height * 72.0 / dpi, 1e-4);
                rendered = testing::RunProcess(
                    PDFTOPPM, {"-r", dpiText, "-png", "-singlefile", file.string(), png.string()});
            }
            ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
            EXPECT_EQ(rendered.err, "");

            const formats::Bitmap back = testing::ReadPictureFile(png.string() + ".png");
            EXPECT_TRUE(SameInkUpToEdges(drawn.picture, back));
            EXPECT_TRUE(testing::BothDecodersRead(back, c.kind, c.digits, c.addOn));
        }
    }
}

TEST(VectorPicture, FailuresSayWhyAndWriteNothing) {
    const testing::TempDir folder;
    const drawing::GraphicInputs good = testing::ExportInputs(
        testing::Inputs(SymbolType::UpcE, "4252614"), formats::ExportResolution::Dpi300);
    drawing::GraphicInputs tooSmall = good;
    tooSmall.pointSize = 0;
    const std::string missing = (folder.path() / "missing" / "label").string();
    const std::string here = (folder.path() / "label").string();
    const struct {
        const drawing::GraphicInputs& inputs;
        std::string file;
        std::string message;
    } cases[] = {
        {good, missing,
         "Cannot write the picture to \"" + missing + "\": No such file or directory"},
        {tooSmall, here, "Cannot draw the bar code at point size 0: the size must be at least 1"},
    };
    for (const auto& c : cases) {
        for (const PictureFormat format : {PictureFormat::Svg, PictureFormat::Pdf}) {
            SCOPED_TRACE(c.message);
            const formats::OutputError error =
                drawing::WriteVectorPicture(c.inputs, format, c.file);
            ASSERT_TRUE(error);
            EXPECT_EQ(error.message(), c.message);
        }
    }
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// The cross-reference table holds ten digits an offset: an object that would start past
// 9,999,999,999 bytes is not written, nor is the table, and the writer says which limit it met;
// every entry of a table it does write has its ten digits. Past the objects PDF readers take,
// the same.
TEST(PdfWriter, WhatTheFormatCannotHoldIsNotWritten) {
    // Pieces of 64 MiB, seen by a sink that only counts them.
    const std::string piece(std::size_t{1} << 26, ' ');
    std::uint64_t bytes = 0;
    std::string tail; // what was written after the last piece
    formats::PdfWriter writer([&](std::string_view written) {
        bytes += written.size();
        tail = written.size() < 1000 ? tail + std::string(written) : std::string();
    });
    int last = 0;
    while (bytes <= formats::MostPdfOffset) {
        last = writer.Reserve();
        writer.Object(last, piece);
        ASSERT_EQ(writer.Passed(), formats::PdfLimit::None) << bytes;
    }
    const std::uint64_t before = bytes;
    writer.Object(writer.Reserve(), "<< >>");
    EXPECT_EQ(writer.Passed(), formats::PdfLimit::Offset);
    writer.Finish(last);
    EXPECT_EQ(bytes, before) << tail;

    // A table of entries of ten digits, for a document that ends before the limit.
    std::string pdf;
    formats::PdfWriter small([&pdf](std::string_view written) { pdf += written; });
    small.Object(small.Reserve(), "<< /Type /Catalog >>");
    small.Finish(1);
    EXPECT_EQ(small.Passed(), formats::PdfLimit::None);
    EXPECT_NE(pdf.find("xref\n0 2\n0000000000 65535 f \n0000000015 00000 n \ntrailer"),
              std::string::npos)
        << pdf;

    std::uint64_t counted = 0;
    formats::PdfWriter many([&counted](std::string_view written) { counted += written.size(); });
    for (int i = 0; i < formats::MostPdfObjects; ++i) {
        ASSERT_EQ(many.Reserve(), i + 1);
    }
    EXPECT_EQ(many.Passed(), formats::PdfLimit::None);
    many.Reserve();
    EXPECT_EQ(many.Passed(), formats::PdfLimit::Objects);
    const std::uint64_t header = counted;
    many.Object(1, "<< >>");
    many.Finish(1);
    EXPECT_EQ(counted, header);
}

} // namespace
} // namespace stripewell

namespace stripewell {
namespace {

// The numbers of every path: rounded to the places asked, no trailing zeros, no exponent, no
// negative zero, whatever the locale.
TEST(VectorPicture, NumbersAreShortDecimals) {
    const struct {
        double value;
        int places;
        const char* text;
    } cases[] = {
        {0, 3, "0"},
        {1.5, 3, "1.5"},
        {2.05, 3, "2.05"},
        {-7.25, 2, "-7.25"},
        {1234.5678, 3, "1234.568"},
        {0.000999, 3, "0.001"},
        {-0.0004, 3, "0"},
        {-0.0006, 3, "-0.001"},
        {1540.0001, 3, "1540"},
        {3.6, 0, "4"},
        {0.000001, 6, "0.000001"},
        {12.3456789, 6, "12.345679"},
        {65535.75, 4, "65535.75"},
        {-4460.010001, 6, "-4460.010001"},
    };
    for (const auto& c : cases) {
        std::string text = "x";
        drawing::AppendNumber(text, c.value, c.places);
        EXPECT_EQ(text, std::string("x") + c.text) << c.value << " to " << c.places << " places";
    }
}

} // namespace
} // namespace stripewell
