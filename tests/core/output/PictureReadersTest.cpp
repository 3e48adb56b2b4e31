#include "output/PictureReaders.h"

#include "output/PictureWriters.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QPainter>
#include <QString>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace stripewell::output {
namespace {

std::string Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// Coloured stripes on white, and a half-transparent corner, as other programs save pictures.
QImage Stripes() {
    QImage image(37, 11, QImage::Format_ARGB32);
    image.fill(Qt::white);
    const QColor colours[] = {Qt::black, Qt::red, Qt::green, Qt::blue, Qt::gray, Qt::yellow};
    QPainter painter(&image);
    for (int i = 0; i < 6; ++i) {
        painter.fillRect(i * 6, 0, 3, 11, colours[i]);
    }
    return image;
}

// A BMP's rows turned top down, as a negative height says.
std::string TopDown(const std::string& bmp) {
    const auto at = [&](int i) {
        return static_cast<unsigned char>(bmp[static_cast<std::size_t>(i)]);
    };
    const int pixelsAt = at(10) | at(11) << 8 | at(12) << 16;
    const int width = at(18) | at(19) << 8;
    const int height = at(22) | at(23) << 8;
    const int bits = at(28);
    const int stride = (width * bits + 31) / 32 * 4;
    std::string flipped = bmp.substr(0, static_cast<std::size_t>(pixelsAt));
    for (int row = height - 1; row >= 0; --row) {
        flipped += bmp.substr(static_cast<std::size_t>(pixelsAt + row * stride),
                              static_cast<std::size_t>(stride));
    }
    const std::uint32_t negative = static_cast<std::uint32_t>(-height);
    for (int i = 0; i < 4; ++i) {
        flipped[static_cast<std::size_t>(22 + i)] = static_cast<char>(negative >> (8 * i));
    }
    return flipped;
}

// Files of every kind the reader takes, made by the toolkit's own writers, read as the toolkit
// reads them.
TEST(PictureReaders, ReadOtherProgramsPicturesAsTheirLuminance) {
    const testing::TempDir folder;
    const QImage stripes = Stripes();
    const struct {
        const char* name;
        QImage image;
        const char* format;
        int tolerance;
    } cases[] = {
        {"rgb.bmp", stripes.convertToFormat(QImage::Format_RGB32), "BMP", 3},
        {"indexed.bmp", stripes.convertToFormat(QImage::Format_Indexed8), "BMP", 3},
        {"mono.bmp", stripes.convertToFormat(QImage::Format_Mono), "BMP", 0},
        {"argb.png", stripes, "PNG", 3},
        {"indexed.png", stripes.convertToFormat(QImage::Format_Indexed8), "PNG", 3},
        {"colour.jpg", stripes.convertToFormat(QImage::Format_RGB32), "JPEG", 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder.path() / c.name;
        ASSERT_TRUE(c.image.save(QString::fromStdString(file.string()), c.format));
        // The luma of ITU-R BT.601, as JPEG's own greyscale has it. A colour JPEG's greyscale
        // is its luma before the colour is subsampled, so it differs more at colour edges.
        const QImage colours =
            QImage(QString::fromStdString(file.string())).convertToFormat(QImage::Format_RGB32);
        QImage expected(colours.size(), QImage::Format_Grayscale8);
        for (int y = 0; y < colours.height(); ++y) {
            for (int x = 0; x < colours.width(); ++x) {
                const QRgb rgb = colours.pixel(x, y);
                expected.scanLine(y)[x] = static_cast<uchar>(
                    std::lround(0.299 * qRed(rgb) + 0.587 * qGreen(rgb) + 0.114 * qBlue(rgb)));
            }
        }
        std::vector<std::filesystem::path> files = {file};
        if (std::string(c.format) == "BMP") {
            files.push_back(folder.path() / ("topdown-" + std::string(c.name)));
            Put(files.back(), TopDown(Bytes(file)));
        }
        for (const auto& read : files) {
            SCOPED_TRACE(read.filename().string());
            const GreyPicture picture = ReadPicture(read.string());
            ASSERT_FALSE(picture.error) << picture.error.message();
            ASSERT_EQ(picture.width, expected.width());
            ASSERT_EQ(picture.height, expected.height());
            int worst = 0;
            for (int y = 0; y < picture.height; ++y) {
                for (int x = 0; x < picture.width; ++x) {
                    const int ours =
                        picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
                    worst = std::max(worst, std::abs(ours - expected.constScanLine(y)[x]));
                }
            }
            EXPECT_LE(worst, c.tolerance);
        }
    }
}

// Our own GIF, which the toolkit cannot write: the pixels come back as drawn.
TEST(PictureReaders, ReadOurGifPixelForPixel) {
    const testing::TempDir folder;
    Bitmap picture = Bitmap::White(13, 5);
    for (int x = 0; x < 13; x += 2) {
        picture.setBlack(x, x % 5);
    }
    const std::string file = (folder.path() / "dots.gif").string();
    ASSERT_FALSE(WritePicture(picture, PictureFormat::Gif, 300, file));
    const GreyPicture back = ReadPicture(file);
    ASSERT_FALSE(back.error) << back.error.message();
    EXPECT_EQ(back.pixels, picture.grey());
}

// Damaged or foreign files give a message with the reason, never a crash or a read past the end.
TEST(PictureReaders, RefuseWhatTheyCannotReadWithTheReason) {
    const testing::TempDir folder;
    const std::filesystem::path good = folder.path() / "good.bmp";
    ASSERT_TRUE(Stripes()
                    .convertToFormat(QImage::Format_RGB32)
                    .save(QString::fromStdString(good.string()), "BMP"));
    const std::string bmp = Bytes(good);
    const std::filesystem::path png = folder.path() / "good.png";
    ASSERT_TRUE(Stripes().save(QString::fromStdString(png.string()), "PNG"));
    const std::filesystem::path jpg = folder.path() / "good.jpg";
    ASSERT_TRUE(Stripes().save(QString::fromStdString(jpg.string()), "JPEG"));

    std::string huge = bmp; // claims 60000 x 60000 pixels
    huge[18] = huge[22] = static_cast<char>(0x60);
    huge[19] = huge[23] = static_cast<char>(0xEA);
    std::string rle = bmp; // claims run-length compression
    rle[30] = 1;
    std::string wide = bmp; // claims more pixels a row than the file holds
    wide[18] = static_cast<char>(0xFF);
    std::string oddHeader = bmp; // a header size no BMP has, too short for the fields read
    oddHeader[14] = 26;
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"notes.png", "hello\n", "it is no PNG, BMP, GIF or JPEG picture"},
        {"empty.bmp", "", "it is no PNG, BMP, GIF or JPEG picture"},
        {"header.bmp", bmp.substr(0, 20), "the file ends inside its header"},
        {"cut.bmp", bmp.substr(0, bmp.size() - 10), "the file ends before its last row"},
        {"huge.bmp", huge, "the picture's size is not one that can be read"},
        {"rle.bmp", rle, "compressed BMP pictures are not read"},
        {"wide.bmp", wide, "the file ends before its last row"},
        {"odd-header.bmp", oddHeader, "the header is damaged"},
        {"cut.png", Bytes(png).substr(0, 60), nullptr},
        {"cut.jpg", Bytes(jpg).substr(0, 200), nullptr},
        {"cut.gif", "GIF89a\x05\x00", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder.path() / c.name;
        Put(file, c.bytes);
        const GreyPicture picture = ReadPicture(file.string());
        ASSERT_TRUE(picture.error);
        const std::string start = "Cannot read the picture \"" + file.string() + "\": ";
        EXPECT_TRUE(picture.error.message().starts_with(start)) << picture.error.message();
        if (c.reason != nullptr) {
            EXPECT_EQ(picture.error.message(), start + c.reason);
        }
    }
    const GreyPicture missing = ReadPicture("/nonexistent/label.png");
    EXPECT_EQ(missing.error.message(),
              "Cannot read the picture \"/nonexistent/label.png\": No such file or directory");
}

} // namespace
} // namespace stripewell::output
