/*
 * Writes one drawn barcode in each raster format and checks every file two ways: from its raw
 * bytes (the leading magic and the pixel format its header records) and as Qt reads it back,
 * comparing size, every luminance value for the lossless formats, and what two barcode decoders
 * find. A second test aims every writer at a path inside a missing folder and at a directory, and
 * expects a message naming the path and the system's reason, with no regular file left there.
 */
#include "output/DrawGraphic.h"
#include "output/PictureWriters.h"
#include "tests/support/Decoders.h"
#include "tests/support/Drawing.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace stripewell {
namespace {

using output::PictureFormat;

std::vector<unsigned char> FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture as the toolkit reads it back from the file, as luminance.
output::Bitmap ReadBack(const std::filesystem::path& file) {
    // Converting to Grayscale8 gives one byte per pixel; lines are copied one at a time because Qt
    // pads each scan line to a 4-byte boundary, so a straight copy of the buffer would take in the
    // padding.
    const QImage image =
        QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_Grayscale8);
    output::Bitmap picture;
    picture.width = image.width();
    picture.height = image.height();
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        picture.pixels.insert(picture.pixels.end(), line, line + image.width());
    }
    return picture;
}

// What each file says about its own pixel format.
std::string PixelFormat(PictureFormat format, const std::vector<unsigned char>& bytes,
                        const std::filesystem::path& file) {
    switch (format) {
    case PictureFormat::Bmp:
        // The BMP bits-per-pixel field is a little-endian 16-bit value at offset 28: 14 bytes of
        // file header, then 14 into the info header. Bytes 1 and 0 give 1.
        return "BMP, " + std::to_string(bytes.at(28) | bytes.at(29) << 8) + " bits per pixel";
    // A packed byte of 0x80 has size bits 0, so 2 << 0 gives 2 colours; with bit 7 clear there is
    // no global table and the result is 0.
    case PictureFormat::Gif:
        // The logical screen's packed field: a global colour table of 2 ^ (size + 1) entries.
        return "GIF, " + std::to_string((bytes.at(10) & 0x80) ? 2 << (bytes.at(10) & 7) : 0) +
               " colours";
    // JPEG keeps no pixel format at a fixed offset, so the Qt reader's own judgement of the stream
    // stands in for it.
    case PictureFormat::Jpeg: {
        QImageReader reader(QString::fromStdString(file.string()));
        return std::string("JPEG, ") +
               (reader.imageFormat() == QImage::Format_Grayscale8 ? "greyscale" : "colour");
    }
    case PictureFormat::Png:
        // Byte 24 is the IHDR bit depth: 8 signature bytes, 8 bytes of chunk length and type, then
        // 4 each for width and height.
        return "PNG, " + std::to_string(bytes.at(24)) + " bits per pixel";
    }
    return {};
}

TEST(PictureFiles, EachFormatReadsBackAndDecodes) {
    const output::DrawnGraphic drawn = output::DrawGraphic(testing::ExportInputs(
        testing::Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
        output::ExportResolution::Dpi1200));
    ASSERT_FALSE(drawn.error) << drawn.error.message();

    const struct {
        PictureFormat format;
        const char* magic;
        const char* pixelFormat;
        bool lossless;
    } cases[] = {
        {PictureFormat::Bmp, "BM", "BMP, 1 bits per pixel", true},
        {PictureFormat::Gif, "GIF8", "GIF, 2 colours", true},
        {PictureFormat::Jpeg, "\xFF\xD8\xFF", "JPEG, greyscale", false},
        {PictureFormat::Png, "\x89PNG", "PNG, 1 bits per pixel", true},
    };
    const testing::TempDir folder;
    for (const auto& c : cases) {
        // Each case writes its own file in the shared folder, named label plus that format's
        // extension.
        const std::filesystem::path file =
            folder.path() / ("label" + std::string(output::FormatExtension(c.format)));
        SCOPED_TRACE(file.filename().string());
        const output::OutputError error = output::WritePicture(drawn.picture, c.format, file);
        ASSERT_FALSE(error) << error.message();

        const std::vector<unsigned char> bytes = FileBytes(file);
        // This keeps the fixed offsets 10, 24, 28 and 29 that PixelFormat reads inside the file;
        // at() would throw on a shorter one.
        ASSERT_GT(bytes.size(), 32u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::strlen(c.magic)), c.magic);
        EXPECT_EQ(PixelFormat(c.format, bytes, file), c.pixelFormat);

        const output::Bitmap back = ReadBack(file);
        ASSERT_EQ(back.width, drawn.picture.width);
        ASSERT_EQ(back.height, drawn.picture.height);
        // JPEG is lossy, so for it only the size and the decoding are checked.
        if (c.lossless) {
            EXPECT_TRUE(back.pixels == drawn.picture.pixels) << "the pixels changed";
        }
        const auto zbar = testing::ReadWithZbar(back);
        // The 11 digits given gain their check digit 4; zbar reports the add-on as a symbol of its
        // own, while ZXing appends it after a space.
        EXPECT_EQ(testing::Describe(zbar), "{UPC-A:712345678904, EAN-5:54495}");
        const auto zxing = testing::ReadWithZXing(back);
        EXPECT_NE(std::find(zxing.begin(), zxing.end(),
                            testing::DecodedSymbol{"UPC-A", "712345678904 54495"}),
                  zxing.end())
            << testing::Describe(zxing);
    }
}

TEST(PictureFiles, UnwritableTargetsGiveAMessageAndNoFile) {
    const output::DrawnGraphic drawn = output::DrawGraphic(testing::ExportInputs(
        testing::Inputs(SymbolType::UpcE, "4252614"), output::ExportResolution::Dpi300));
    ASSERT_FALSE(drawn.error) << drawn.error.message();
    const testing::TempDir folder;
    // A directory under a picture's name makes opening that path for writing fail with "Is a
    // directory".
    std::filesystem::create_directory(folder.path() / "taken.png");
    const struct {
        std::filesystem::path file;
        const char* reason;
    } cases[] = {
        {folder.path() / "missing" / "label.gif", "No such file or directory"},
        {folder.path() / "taken.png", "Is a directory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.string());
        for (const PictureFormat format :
             {PictureFormat::Bmp, PictureFormat::Gif, PictureFormat::Jpeg, PictureFormat::Png}) {
            const output::OutputError error = output::WritePicture(drawn.picture, format, c.file);
            ASSERT_TRUE(error);
            EXPECT_EQ(error.message(),
                      "Cannot write the picture to \"" + c.file.string() + "\": " + c.reason);
        }
        // Checked after all four formats, so no writer leaves a partial file at either path.
        EXPECT_FALSE(std::filesystem::is_regular_file(c.file));
    }
}

} // namespace
} // namespace stripewell
