// SPDX-License-Identifier: MIT
#include "formats/PngWriter.h"

#include "drawing/DrawGraphic.h"
#include "formats/PictureWriters.h"
#include "scan/PictureReaders.h"
#include "tests/support/Drawing.h"
#include "tests/support/PictureFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

namespace stripewell {
namespace {

using formats::Bitmap;
using Bytes = std::vector<unsigned char>;

// A test picture with a name, which SCOPED_TRACE uses to show which picture failed.
struct Picture {
    std::string name;
    Bitmap bitmap;
};

// Keeps the bits past the right edge white, as every Bitmap has them.
void WhitenPadding(Bitmap& picture) {
    // A width that is a multiple of 8 fills the last byte, so there is nothing to whiten.
    if (picture.width % 8 == 0) {
        return;
    }
    // The low bits past the edge are set: for width 13, 13 % 8 = 5 and 0xFF >> 5 = 0x07, which
    // sets the three unused bits.
    const auto padding = static_cast<std::uint8_t>(0xFFu >> (picture.width % 8));
    for (int y = 0; y < picture.height; ++y) {
        picture.row(y)[picture.stride() - 1] |= padding;
    }
}

// Sets every byte to one value (0xFF for the "all white" case, 0x00 for "all black") and then
// restores the padding so the result matches what a Bitmap holds.
Bitmap Filled(int width, int height, std::uint8_t byte) {
    Bitmap picture = Bitmap::White(width, height);
    std::fill(picture.bits.begin(), picture.bits.end(), byte);
    WhitenPadding(picture);
    return picture;
}

// Rows of random pixels, none equal to the one above: few runs, mostly literals.
Bitmap Noise(int width, int height, unsigned seed) {
    Bitmap picture = Bitmap::White(width, height);
    // A fixed seed makes the picture the same on every run, so a failure can be reproduced.
    std::mt19937 random(seed);
    for (std::uint8_t& byte : picture.bits) {
        // Only the low 8 bits of each 32-bit output are kept.
        byte = static_cast<std::uint8_t>(random());
    }
    WhitenPadding(picture);
    return picture;
}

// Each row one byte over and over, the same for two rows: filtered, every other row is a run of
// a byte other than zero, and the rest are zeros.
Bitmap StripesInPairs(int width, int height) {
    Bitmap picture = Bitmap::White(width, height);
    const std::uint8_t bytes[] = {0xFF, 0x0F, 0x3C, 0x00};
    for (int y = 0; y < height; ++y) {
        // y / 2 % 4 picks one byte for rows 0-1, the next for rows 2-3 and so on, repeating every
        // 8 rows.
        std::fill(picture.row(y), picture.row(y) + picture.stride(), bytes[y / 2 % 4]);
    }
    WhitenPadding(picture);
    return picture;
}

// Rows of more than 32768 bytes, so a run never reaches back as far as a row: random rows, then
// one of a single byte and the same row again below it.
Bitmap VeryWide() {
    // 8 * 33001 - 3 = 264005 pixels gives a stride of 33001 bytes, larger than deflate's
    // 32768-byte window, and leaves 3 padding bits to whiten.
    const int width = 8 * 33001 - 3;
    Bitmap picture = Noise(width, 40, 7);
    for (int y = 30; y < picture.height; ++y) {
        // Row 30 holds 0x0F and rows 31 to 39 hold 0xE7. After the Up filter, row 31 becomes one
        // repeated byte and the later rows become zeros.
        std::fill(picture.row(y), picture.row(y) + picture.stride(), y == 30 ? 0x0F : 0xE7);
    }
    WhitenPadding(picture);
    return picture;
}

std::vector<Picture> Pictures() {
    std::vector<Picture> pictures;
    // Eight drawn labels come first: UPC-A with a five-digit supplement and UPC-E with a two-digit
    // one, each at all four resolutions. Synthetic edge-case pictures follow.
    for (const auto resolution :
         {formats::ExportResolution::Dpi300, formats::ExportResolution::Dpi600,
          formats::ExportResolution::Dpi900, formats::ExportResolution::Dpi1200}) {
        for (const MakeInputs& inputs :
             {testing::Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
              testing::Inputs(SymbolType::UpcE, "4252614", SupplementKind::TwoDigit, "12")}) {
            const drawing::DrawnGraphic drawn =
                drawing::DrawGraphic(testing::ExportInputs(inputs, resolution));
            // EXPECT rather than ASSERT, because a gtest ASSERT cannot be used in a function that
            // returns a value.
            EXPECT_FALSE(drawn.error) << drawn.error.message();
            pictures.push_back(
                {(inputs.Symbol == SymbolType::UpcA ? "UPC-A+5 at " : "UPC-E+2 at ") +
                     testing::ResolutionName(resolution),
                 drawn.picture});
        }
    }
    // Uniform pictures filter to repeated bytes and zeros, single pixels test the smallest size,
    // and odd widths exercise the padding.
    pictures.push_back({"all white", Filled(333, 77, 0xFF)});
    pictures.push_back({"all black", Filled(333, 77, 0x00)});
    pictures.push_back({"random rows", Noise(1001, 50, 1)});
    pictures.push_back({"random, 13 wide", Noise(13, 7, 2)});
    pictures.push_back({"one black pixel", Filled(1, 1, 0x00)});
    pictures.push_back({"one white pixel", Filled(1, 1, 0xFF)});
    pictures.push_back({"one row", Noise(500, 1, 3)});
    // After the filter byte and a zero, 258 + 1 and 258 + 2 zeros: a run and a byte or two over.
    pictures.push_back({"stripes, 260 bytes a row", StripesInPairs(8 * 260, 16)});
    // 8 * 261 - 5 = 2083 pixels still needs 261 bytes a row, and its last byte then carries
    // whitened padding.
    pictures.push_back({"stripes, 261 bytes a row", StripesInPairs(8 * 261 - 5, 16)});
    pictures.push_back({"very wide", VeryWide()});
    return pictures;
}

// Reads a big-endian 32-bit value, as PNG stores its lengths, sizes and CRCs.
std::uint32_t Big32(const Bytes& bytes, std::size_t at) {
    return std::uint32_t{bytes.at(at)} << 24 | std::uint32_t{bytes.at(at + 1)} << 16 |
           std::uint32_t{bytes.at(at + 2)} << 8 | bytes.at(at + 3);
}

// The file taken apart by hand and its stream inflated by zlib: every chunk's CRC, the header's
// fields, every row filtered Up, and the rows undone to the picture's bytes.
void ExpectChunksAndStreamHold(const Bytes& file, const Bitmap& picture, int dotsPerInch) {
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GE(file.size(), 8u);
    ASSERT_EQ(std::memcmp(file.data(), signature, 8), 0);
    std::vector<std::string> types;
    Bytes stream;
    std::size_t at = 8;
    while (at < file.size()) {
        // Every chunk needs at least 12 bytes, and its declared length must fit in the file,
        // before any field is read.
        ASSERT_LE(at + 12, file.size());
        const std::uint32_t length = Big32(file, at);
        ASSERT_LE(at + 12 + length, file.size());
        const std::string type(file.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                               file.begin() + static_cast<std::ptrdiff_t>(at) + 8);
        types.push_back(type);
        const unsigned char* data = file.data() + at + 8;
        // The CRC covers the type and the data, which are length + 4 bytes from at + 4, and it
        // follows the data.
        EXPECT_EQ(Big32(file, at + 8 + length), crc32(0, file.data() + at + 4, length + 4)) << type;
        if (type == "IHDR") {
            ASSERT_EQ(length, 13u);
            EXPECT_EQ(Big32(file, at + 8), static_cast<std::uint32_t>(picture.width));
            EXPECT_EQ(Big32(file, at + 12), static_cast<std::uint32_t>(picture.height));
            // After width and height come bit depth, colour type, compression, filter and
            // interlace, expected as 1-bit greyscale with the default compression and filter and
            // no interlace.
            EXPECT_EQ(Bytes(data + 8, data + 13), (Bytes{1, 0, 0, 0, 0}));
        } else if (type == "pHYs") {
            ASSERT_EQ(length, 9u);
            // Converts dots per inch to pixels per metre: 1200 / 0.0254 = 47244.09, rounded to
            // 47244. The unit byte 1 means metre.
            const auto perMetre = static_cast<std::uint32_t>(std::lround(dotsPerInch / 0.0254));
            EXPECT_EQ(Big32(file, at + 8), perMetre);
            EXPECT_EQ(Big32(file, at + 12), perMetre);
            EXPECT_EQ(data[8], 1);
        } else if (type == "IDAT") {
            // The image data may be split across several IDAT chunks; their contents concatenate
            // into one zlib stream.
            stream.insert(stream.end(), data, data + length);
        }
        at += 12 + length;
    }
    // The chunks must run IHDR, pHYs, one or more IDAT, then IEND, so there are at least four.
    ASSERT_GE(types.size(), 4u);
    EXPECT_EQ(types.front(), "IHDR");
    EXPECT_EQ(types[1], "pHYs");
    EXPECT_EQ(types.back(), "IEND");
    for (std::size_t i = 2; i + 1 < types.size(); ++i) {
        EXPECT_EQ(types[i], "IDAT");
    }

    const std::size_t stride = picture.stride();
    // Each row is a filter byte followed by stride bytes; for example, 13 pixels wide gives a
    // stride of 2 and 3 bytes a row.
    const std::size_t expected = (stride + 1) * static_cast<std::size_t>(picture.height);
    Bytes rows(expected + 1); // one byte more: a stream that holds too much does not fit
    uLongf size = rows.size();
    // uncompress fails with a buffer error if the stream inflates to more than the buffer holds,
    // and a stream exactly one byte too long fails the size check below.
    ASSERT_EQ(uncompress(rows.data(), &size, stream.data(), stream.size()), Z_OK);
    ASSERT_EQ(size, expected);
    // Undoing Up adds each byte to the one above it modulo 256, and the row above the first counts
    // as zeros.
    std::vector<std::uint8_t> above(stride, 0);
    for (int y = 0; y < picture.height; ++y) {
        const unsigned char* row = rows.data() + static_cast<std::size_t>(y) * (stride + 1);
        ASSERT_EQ(row[0], 2) << "row " << y << " is not filtered Up";
        for (std::size_t i = 0; i < stride; ++i) {
            above[i] = static_cast<std::uint8_t>(row[i + 1] + above[i]);
        }
        // above now holds the reconstructed row, which must equal the bitmap's bytes, padding
        // included.
        ASSERT_EQ(std::memcmp(above.data(), picture.row(y), stride), 0) << "row " << y;
    }
}

// Each picture is encoded at 1200 dpi, taken apart by hand and decoded by scan::ReadPictureBytes.
// It is then written to disk and read back by the test reader, and every route must give the same
// pixels.
TEST(PngWriter, EveryPictureReadsBackPixelForPixel) {
    const testing::TempDir folder;
    for (const Picture& picture : Pictures()) {
        SCOPED_TRACE(picture.name);
        const Bitmap& bitmap = picture.bitmap;
        Bytes bytes;
        ASSERT_FALSE(formats::EncodePicture(bitmap, formats::PictureFormat::Png, 1200, bytes));

        ExpectChunksAndStreamHold(bytes, bitmap, 1200);

        const scan::GreyPicture libpng = scan::ReadPictureBytes(bytes, "label.png");
        ASSERT_FALSE(libpng.error) << libpng.error.message();
        EXPECT_EQ(libpng.width, bitmap.width);
        EXPECT_EQ(libpng.height, bitmap.height);
        EXPECT_TRUE(libpng.pixels == bitmap.grey()) << "libpng reads other pixels";
        // The dpi read back comes from the per-metre integer, so 47244 per metre gives 47244 *
        // 0.0254 = 1199.9976, within 0.01 of 1200.
        EXPECT_NEAR(libpng.dotsPerInchX, 1200, 0.01);

        const std::filesystem::path file = folder.path() / "label.png";
        ASSERT_FALSE(formats::WritePictureFile(bytes, file.string()));
        EXPECT_TRUE(testing::ReadPictureFile(file) == bitmap) << "Qt reads other pixels";
    }
}

// The test is skipped when PNGCHECK is an empty string. Otherwise each picture is encoded at 300
// dpi, written out, and the tool, run with -q, must exit with 0.
TEST(PngWriter, PngcheckFindsEveryFileSound) {
    if (std::string(PNGCHECK).empty()) {
        GTEST_SKIP() << "pngcheck is not installed";
    }
    const testing::TempDir folder;
    for (const Picture& picture : Pictures()) {
        SCOPED_TRACE(picture.name);
        Bytes bytes;
        formats::EncodeBitmapPng(picture.bitmap, 300, bytes);
        const std::filesystem::path file = folder.path() / "label.png";
        ASSERT_FALSE(formats::WritePictureFile(bytes, file.string()));
        const testing::ProcessResult check = testing::RunProcess(PNGCHECK, {"-q", file.string()});
        EXPECT_EQ(check.exitCode, 0) << check.out << check.err;
    }
}

// Pictures with no pixels, or more than 1000000 pixels across or down, must be refused with these
// exact messages. If one is accepted, its width and height are reported.
TEST(PngWriter, PicturesPngCannotHoldAreRefused) {
    const struct {
        Bitmap picture;
        const char* message;
    } cases[] = {
        {Bitmap{}, "Cannot make the png picture: it has no pixels"},
        {Bitmap::White(0, 5), "Cannot make the png picture: it has no pixels"},
        {Bitmap::White(1000001, 1),
         "Cannot make the png picture: it is larger than 1000000 pixels across or down"},
        {Bitmap::White(1, 1000001),
         "Cannot make the png picture: it is larger than 1000000 pixels across or down"},
    };
    for (const auto& c : cases) {
        Bytes bytes;
        const formats::OutputError error =
            formats::EncodePicture(c.picture, formats::PictureFormat::Png, 300, bytes);
        ASSERT_TRUE(error) << c.picture.width << " x " << c.picture.height;
        EXPECT_EQ(error.message(), c.message);
    }
}

} // namespace
} // namespace stripewell
