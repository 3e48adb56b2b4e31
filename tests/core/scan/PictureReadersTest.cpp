// SPDX-License-Identifier: MIT
#include "scan/PictureReaders.h"

#include "formats/PictureWriters.h"
#include "tests/support/AllocationLimit.h"
#include "tests/support/TempDir.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <zlib.h>

namespace stripewell::scan {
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

// A GIF built byte by byte, for files no writer makes: frames larger than their screen, frames
// whose data stops early, many frames. The pixels are stored as 9-bit literal codes with a clear
// code before the decoder's table would widen them, so the data can stop after any pixel.
struct GifFrame {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool interlaced = false;
    long long storedPixels = -1; // how many pixels the data holds, in the file's order; -1: all
    bool ownColours = false;     // a table of its own, the greys the other way round
};

constexpr std::uint8_t GifGreys[4] = {0, 85, 170, 255};

// The colour index of a frame's pixel: every row and column differs from its neighbours.
int GifIndex(int x, int y) {
    return (x * 3 + y * 2) % 4;
}

// The frame's rows in the order the file holds them: interlaced ones in four passes.
std::vector<int> GifRowOrder(const GifFrame& frame) {
    std::vector<int> rows;
    if (!frame.interlaced) {
        for (int y = 0; y < frame.height; ++y) {
            rows.push_back(y);
        }
        return rows;
    }
    for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}}) {
        for (int y = start; y < frame.height; y += step) {
            rows.push_back(y);
        }
    }
    return rows;
}

std::string GifFile(int screenWidth, int screenHeight, const std::vector<GifFrame>& frames) {
    std::string out = "GIF89a";
    const auto put16 = [&out](int value) {
        out += static_cast<char>(value & 0xFF);
        out += static_cast<char>(value >> 8 & 0xFF);
    };
    const auto putGreys = [&out](bool reversed) {
        for (int i = 0; i < 4; ++i) {
            out.append(3, static_cast<char>(GifGreys[reversed ? 3 - i : i]));
        }
    };
    put16(screenWidth);
    put16(screenHeight);
    out += "\xF1";
    out += '\0';
    out += '\0';
    putGreys(false);
    for (const GifFrame& frame : frames) {
        out += std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8); // a delay, as animations have
        out += ',';
        put16(frame.left);
        put16(frame.top);
        put16(frame.width);
        put16(frame.height);
        out += static_cast<char>((frame.interlaced ? 0x40 : 0) | (frame.ownColours ? 0x81 : 0));
        if (frame.ownColours) {
            putGreys(true);
        }
        out += '\x08';
        std::string data;
        unsigned pending = 0;
        int pendingBits = 0;
        const auto code = [&](unsigned value) {
            pending |= value << pendingBits;
            for (pendingBits += 9; pendingBits >= 8; pendingBits -= 8) {
                data += static_cast<char>(pending & 0xFF);
                pending >>= 8;
            }
        };
        const long long all = static_cast<long long>(frame.width) * frame.height;
        const long long stored = frame.storedPixels < 0 ? all : frame.storedPixels;
        long long written = 0;
        for (const int y : GifRowOrder(frame)) {
            for (int x = 0; x < frame.width && written < stored; ++x, ++written) {
                if (written % 250 == 0) {
                    code(256);
                }
                code(static_cast<unsigned>(GifIndex(x, y)));
            }
        }
        if (stored == all) {
            code(257);
        }
        if (pendingBits > 0) {
            data += static_cast<char>(pending);
        }
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::string block = data.substr(at, 255);
            out += static_cast<char>(block.size());
            out += block;
        }
        out += '\0';
    }
    return out + ";";
}

// What a reader shows of the first frame: its pixels within the screen, white elsewhere.
std::vector<std::uint8_t> GifScreen(int screenWidth, int screenHeight, const GifFrame& frame) {
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(screenWidth * screenHeight), 255);
    for (int y = 0; y < frame.height && frame.top + y < screenHeight; ++y) {
        for (int x = 0; x < frame.width && frame.left + x < screenWidth; ++x) {
            const int index = GifIndex(x, y);
            screen[static_cast<std::size_t>((frame.top + y) * screenWidth + frame.left + x)] =
                GifGreys[frame.ownColours ? 3 - index : index];
        }
    }
    return screen;
}

std::string BigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
            static_cast<char>(value >> 8), static_cast<char>(value)};
}

// A PNG built chunk by chunk, for files the toolkit does not write: 16 bits a sample,
// interlaced, transparent. sample(x, y, i) is the pixel's i-th sample, up to 65535 (or 255).
std::string PngFile(int width, int height, int depth, int colourType, bool interlaced,
                    const std::function<unsigned(int, int, int)>& sample) {
    const int channels = colourType == 0 ? 1 : colourType == 4 ? 2 : colourType == 2 ? 3 : 4;
    std::string raw;
    const auto addRow = [&](int y, int first, int step) {
        raw += '\0'; // no filter
        for (int x = first; x < width; x += step) {
            for (int i = 0; i < channels; ++i) {
                const unsigned value = sample(x, y, i);
                if (depth == 16) {
                    raw += static_cast<char>(value >> 8);
                }
                raw += static_cast<char>(value & 0xFF);
            }
        }
    };
    // Adam7: the first column and row of each pass, and its steps across and down.
    constexpr std::array<std::array<int, 4>, 7> adam7 = {{{0, 0, 8, 8},
                                                          {4, 0, 8, 8},
                                                          {0, 4, 4, 8},
                                                          {2, 0, 4, 4},
                                                          {0, 2, 2, 4},
                                                          {1, 0, 2, 2},
                                                          {0, 1, 1, 2}}};
    if (interlaced) {
        for (const auto& [x0, y0, dx, dy] : adam7) {
            for (int y = y0; x0 < width && y < height; y += dy) {
                addRow(y, x0, dx);
            }
        }
    } else {
        for (int y = 0; y < height; ++y) {
            addRow(y, 0, 1);
        }
    }
    uLongf packedSize = compressBound(raw.size());
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
              reinterpret_cast<const Bytef*>(raw.data()), raw.size(), Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    const auto chunk = [](const std::string& type, const std::string& data) {
        const std::string body = type + data;
        return BigEndian(static_cast<std::uint32_t>(data.size())) + body +
               BigEndian(static_cast<std::uint32_t>(
                   crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size())));
    };
    const std::string header = BigEndian(width) + BigEndian(height) + static_cast<char>(depth) +
                               static_cast<char>(colourType) + std::string(2, '\0') +
                               static_cast<char>(interlaced ? 1 : 0);
    return "\x89PNG\r\n\x1A\n" + chunk("IHDR", header) + chunk("IDAT", packed) + chunk("IEND", "");
}

// A progressive grey JPEG whose scans hold no data at all: ten bytes each. Its frame is SOF2
// (Huffman codes) or SOF10 (arithmetic coding).
std::string EmptyScansJpeg(int width, int height, int scans, unsigned char frame = 0xC2) {
    const auto segment = [](unsigned char marker, const std::string& data) {
        const auto length = static_cast<unsigned>(data.size() + 2);
        return std::string{'\xFF', static_cast<char>(marker), static_cast<char>(length >> 8),
                           static_cast<char>(length & 0xFF)} +
               data;
    };
    std::string jpeg = "\xFF\xD8";
    jpeg += segment(0xDB, '\0' + std::string(64, '\1'));
    jpeg +=
        segment(frame, std::string{8, static_cast<char>(height >> 8),
                                   static_cast<char>(height & 0xFF), static_cast<char>(width >> 8),
                                   static_cast<char>(width & 0xFF), 1, 1, 0x11, 0});
    jpeg += segment(0xC4, std::string(1, '\0') + '\1' + std::string(15, '\0') + '\0');
    for (int i = 0; i < scans; ++i) {
        jpeg += segment(0xDA, std::string{1, 1, 0, 0, 0, 0});
    }
    return jpeg + "\xFF\xD9";
}

// Files of every kind the reader takes, made by the toolkit's own writers, read as the toolkit
// reads them: as their luminance, or as their red alone, as red light sees them; either way the
// picture says whether it had colour.
TEST(PictureReaders, ReadOtherProgramsPicturesAsTheirLuminanceOrTheirRed) {
    const testing::TempDir folder;
    const QImage stripes = Stripes();
    const struct {
        const char* name;
        QImage image;
        const char* format;
        int tolerance;
        bool colour;
    } cases[] = {
        {"rgb.bmp", stripes.convertToFormat(QImage::Format_RGB32), "BMP", 3, true},
        {"indexed.bmp", stripes.convertToFormat(QImage::Format_Indexed8), "BMP", 3, true},
        {"mono.bmp", stripes.convertToFormat(QImage::Format_Mono), "BMP", 0, false},
        {"argb.png", stripes, "PNG", 3, true},
        {"indexed.png", stripes.convertToFormat(QImage::Format_Indexed8), "PNG", 3, true},
        {"grey.png", stripes.convertToFormat(QImage::Format_Grayscale8), "PNG", 0, false},
        {"grey16.png", stripes.convertToFormat(QImage::Format_Grayscale16), "PNG", 1, false},
        {"mono.png", stripes.convertToFormat(QImage::Format_Mono), "PNG", 0, false},
        {"rgb16.png", stripes.convertToFormat(QImage::Format_RGBX64), "PNG", 3, true},
        {"rgba16.png", stripes.convertToFormat(QImage::Format_RGBA64), "PNG", 3, true},
        {"colour.jpg", stripes.convertToFormat(QImage::Format_RGB32), "JPEG", 24, true},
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
        QImage expectedRed(colours.size(), QImage::Format_Grayscale8);
        for (int y = 0; y < colours.height(); ++y) {
            for (int x = 0; x < colours.width(); ++x) {
                const QRgb rgb = colours.pixel(x, y);
                expected.scanLine(y)[x] = static_cast<uchar>(
                    std::lround(0.299 * qRed(rgb) + 0.587 * qGreen(rgb) + 0.114 * qBlue(rgb)));
                expectedRed.scanLine(y)[x] = static_cast<uchar>(qRed(rgb));
            }
        }
        std::vector<std::filesystem::path> files = {file};
        if (std::string(c.format) == "BMP") {
            files.push_back(folder.path() / ("topdown-" + std::string(c.name)));
            Put(files.back(), TopDown(Bytes(file)));
        }
        for (const auto& read : files) {
            for (const ColourAs as : {ColourAs::Luminance, ColourAs::Red}) {
                SCOPED_TRACE(read.filename().string() +
                             (as == ColourAs::Red ? " as red" : " as luminance"));
                const GreyPicture picture = ReadPicture(read.string(), as);
                ASSERT_FALSE(picture.error) << picture.error.message();
                ASSERT_EQ(picture.width, expected.width());
                ASSERT_EQ(picture.height, expected.height());
                EXPECT_EQ(picture.colourAs, as);
                EXPECT_EQ(picture.colour, c.colour);
                const QImage& wanted = as == ColourAs::Red ? expectedRed : expected;
                int worst = 0;
                for (int y = 0; y < picture.height; ++y) {
                    for (int x = 0; x < picture.width; ++x) {
                        const int ours =
                            picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
                        worst = std::max(worst, std::abs(ours - wanted.constScanLine(y)[x]));
                    }
                }
                EXPECT_LE(worst, c.tolerance);
            }
        }
    }
}

// The byte string with its bytes from at replaced.
std::string Patched(std::string bytes, std::size_t at, std::initializer_list<unsigned char> with) {
    for (const unsigned char b : with) {
        bytes[at++] = static_cast<char>(b);
    }
    return bytes;
}

// A PNG whose pHYs holds these pixels per unit across and down, and this unit, under its CRC.
std::string WithPhys(const std::string& png, std::uint32_t x, std::uint32_t y, unsigned char unit) {
    const std::size_t type = png.find("pHYs");
    std::string out = png;
    for (int i = 0; i < 4; ++i) {
        out[type + 4 + static_cast<std::size_t>(i)] = static_cast<char>(x >> (24 - 8 * i));
        out[type + 8 + static_cast<std::size_t>(i)] = static_cast<char>(y >> (24 - 8 * i));
    }
    out[type + 12] = static_cast<char>(unit);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(out.data() + type), 13);
    for (int i = 0; i < 4; ++i) {
        out[type + 13 + static_cast<std::size_t>(i)] = static_cast<char>(crc >> (24 - 8 * i));
    }
    return out;
}

// A PNG's chunks with every pHYs left out.
std::string WithoutPhys(const std::string& png) {
    std::string out = png.substr(0, 8);
    std::size_t at = 8;
    while (at + 8 <= png.size()) {
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(png[at + i]); };
        const std::size_t length =
            static_cast<std::size_t>(byte(0)) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
        if (png.compare(at + 4, 4, "pHYs") != 0) {
            out += png.substr(at, 12 + length);
        }
        at += 12 + length;
    }
    return out;
}

// The resolution a header states comes back in dots per inch, whatever its unit; a header that
// states none, or only an aspect ratio, gives 0.
TEST(PictureReaders, ReadTheResolutionTheHeaderStates) {
    formats::Bitmap stripes = formats::Bitmap::White(16, 4);
    for (int x = 0; x < 16; x += 3) {
        stripes.setBlack(x, 1);
    }
    const auto encoded = [&](formats::PictureFormat format, int dpi) {
        std::vector<unsigned char> bytes;
        EXPECT_FALSE(formats::EncodePicture(stripes, format, dpi, bytes));
        return std::string(bytes.begin(), bytes.end());
    };
    const std::string png = encoded(formats::PictureFormat::Png, 1200);
    ASSERT_NE(png.find("pHYs"), std::string::npos);
    // JFIF: FF D8, FF E0, the length, "JFIF\0", the version, then the unit and the densities.
    const std::string jpeg = encoded(formats::PictureFormat::Jpeg, 600);
    ASSERT_EQ(jpeg.compare(6, 5, std::string("JFIF\0", 5)), 0);
    const std::size_t jfifUnit = 13;
    const struct {
        const char* name;
        std::string bytes;
        double dpiX;
        double dpiY;
    } cases[] = {
        {"png at 300 dpi", encoded(formats::PictureFormat::Png, 300), 300, 300},
        {"png at 1200 dpi", png, 1200, 1200},
        {"png without pHYs", WithoutPhys(png), 0, 0},
        {"png whose pHYs is an aspect ratio", WithPhys(png, 47244, 47244, 0), 0, 0},
        {"png of 600 x 1200 dpi", WithPhys(png, 23622, 47244, 1), 600, 1200},
        {"bmp at 900 dpi", encoded(formats::PictureFormat::Bmp, 900), 900, 900},
        {"bmp of 0 pixels per metre",
         Patched(encoded(formats::PictureFormat::Bmp, 900), 38, {0, 0, 0, 0, 0, 0, 0, 0}), 0, 0},
        {"jpeg at 600 dpi", jpeg, 600, 600},
        {"jpeg in dots per centimetre", Patched(jpeg, jfifUnit, {2, 0x01, 0xD8, 0x00, 0x76}),
         472 * 2.54, 118 * 2.54},
        {"jpeg whose density is an aspect ratio", Patched(jpeg, jfifUnit, {0}), 0, 0},
        {"gif", encoded(formats::PictureFormat::Gif, 1200), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GreyPicture picture =
            ReadPictureBytes(std::vector<unsigned char>(c.bytes.begin(), c.bytes.end()), c.name);
        ASSERT_FALSE(picture.error) << picture.error.message();
        // Pixels per metre are whole numbers: 1200 dpi is 47244 of them, 1199.998 dpi.
        EXPECT_NEAR(picture.dotsPerInchX, c.dpiX, 0.01);
        EXPECT_NEAR(picture.dotsPerInchY, c.dpiY, 0.01);
        EXPECT_EQ(picture.statesResolution(), c.dpiX > 0);
    }
}

// Our own GIF, which the toolkit cannot write: the pixels come back as drawn.
TEST(PictureReaders, ReadOurGifPixelForPixel) {
    const testing::TempDir folder;
    formats::Bitmap picture = formats::Bitmap::White(13, 5);
    for (int x = 0; x < 13; x += 2) {
        picture.setBlack(x, x % 5);
    }
    const std::string file = (folder.path() / "dots.gif").string();
    ASSERT_FALSE(formats::WritePicture(picture, formats::PictureFormat::Gif, 300, file));
    const GreyPicture back = ReadPicture(file);
    ASSERT_FALSE(back.error) << back.error.message();
    EXPECT_EQ(back.pixels, picture.grey());
}

// Only the first frame is decoded, and of it only what lies on the screen: each file below holds
// less data than its frames claim, so reading more than that fails. A frame of 14000 x 14000 on
// a screen of 10 x 10 takes no more than the screen's memory; 29 more frames take nothing.
TEST(PictureReaders, ReadOnlyTheFirstGifFrameWithinItsScreen) {
    const GifFrame oversized{.width = 14000, .height = 14000, .storedPixels = 10 * 14000};
    const GifFrame small{.width = 10, .height = 10};
    const GifFrame empty{.width = 14000, .height = 14000, .storedPixels = 0};
    const GifFrame corner{.left = 4, .top = 3, .width = 20, .height = 20, .interlaced = true};
    const struct {
        const char* name;
        int screenWidth;
        int screenHeight;
        std::vector<GifFrame> frames;
    } cases[] = {
        {"30 frames larger than the screen", 10, 10, std::vector<GifFrame>(30, oversized)},
        {"a small frame, then 29 frames without their data", 10, 10,
         [&] {
             std::vector<GifFrame> frames(30, empty);
             frames[0] = small;
             return frames;
         }()},
        {"an interlaced frame over the screen's corner", 12, 9, {corner, empty}},
        {"a frame with its own colours",
         10,
         10,
         {{.left = 2, .width = 5, .height = 12, .ownColours = true}, oversized}},
        {"the screen's rows come first among an interlaced frame's passes",
         10,
         1,
         {{.width = 300, .height = 300, .interlaced = true, .storedPixels = 300}}},
    };
    const testing::TempDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder.path() / "frames.gif";
        Put(file, GifFile(c.screenWidth, c.screenHeight, c.frames));
        const GreyPicture picture = ReadPicture(file.string());
        ASSERT_FALSE(picture.error) << picture.error.message();
        EXPECT_EQ(picture.width, c.screenWidth);
        EXPECT_EQ(picture.height, c.screenHeight);
        EXPECT_EQ(picture.pixels, GifScreen(c.screenWidth, c.screenHeight, c.frames.front()));
    }
}

// Only a regular file is read: a named pipe without a writer would hold the check up for good,
// and a device such as /dev/zero never ends.
// A GIF whose colour table holds colours: each pixel reads as its entry's luminance, or as its
// red; one of greys alone has no colour, whichever way it is read.
TEST(PictureReaders, ReadAGifsColoursAsTheirLuminanceOrTheirRed) {
    const GifFrame frame{.width = 8, .height = 6};
    std::string bytes = GifFile(8, 6, {frame});
    const testing::TempDir folder;
    const std::filesystem::path grey = folder.path() / "grey.gif";
    Put(grey, bytes);
    // The screen's colour table follows the 6-byte signature and the 7-byte screen descriptor.
    const std::uint8_t colours[4][3] = {{0, 0, 0}, {200, 30, 30}, {30, 200, 30}, {255, 255, 255}};
    for (int i = 0; i < 4; ++i) {
        for (int c = 0; c < 3; ++c) {
            bytes[static_cast<std::size_t>(13 + 3 * i + c)] = static_cast<char>(colours[i][c]);
        }
    }
    const std::filesystem::path coloured = folder.path() / "colours.gif";
    Put(coloured, bytes);
    for (const ColourAs as : {ColourAs::Luminance, ColourAs::Red}) {
        SCOPED_TRACE(as == ColourAs::Red ? "as red" : "as luminance");
        const GreyPicture picture = ReadPicture(coloured.string(), as);
        ASSERT_FALSE(picture.error) << picture.error.message();
        EXPECT_TRUE(picture.colour);
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 8; ++x) {
                const std::uint8_t* rgb = colours[GifIndex(x, y)];
                const long expected =
                    as == ColourAs::Red
                        ? rgb[0]
                        : std::lround(0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]);
                EXPECT_EQ(picture.pixels[static_cast<std::size_t>(y * 8 + x)], expected)
                    << x << ", " << y;
            }
        }
        const GreyPicture greys = ReadPicture(grey.string(), as);
        EXPECT_FALSE(greys.colour);
        EXPECT_EQ(greys.pixels, GifScreen(8, 6, frame));
    }
}

TEST(PictureReaders, SayWhenTheFileIsNoRegularFile) {
    const testing::TempDir folder;
    const std::filesystem::path fifo = folder.path() / "label.png";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::filesystem::path link = folder.path() / "link.png";
    std::filesystem::create_symlink("/dev/zero", link);
    const struct {
        std::string path;
        const char* reason;
    } cases[] = {
        {fifo.string(), "it is a named pipe, not a regular file"},
        {"/dev/zero", "it is a device, not a regular file"},
        {link.string(), "it is a device, not a regular file"},
        {folder.path().string(), "it is a folder, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ReadPicture(c.path).error.message(),
                  "Cannot read the picture \"" + c.path + "\": " + c.reason);
    }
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
    // A few hundred bytes that claim 14000 x 14000 pixels: no deflate stream that short could
    // hold them, so nothing is taken for them.
    std::string claimsHuge = Bytes(png);
    for (const std::size_t at : {16u, 20u}) {
        const char size[4] = {0, 0, 0x36, static_cast<char>(0xB0)};
        claimsHuge.replace(at, 4, size, 4);
    }
    const uLong ihdrCrc = crc32(0, reinterpret_cast<const Bytef*>(claimsHuge.data() + 12), 17);
    for (int i = 0; i < 4; ++i) {
        claimsHuge[29 + i] = static_cast<char>(ihdrCrc >> (24 - 8 * i));
    }
    // 15000 x 15000 pixels, 225 megapixels: over what a picture may have.
    std::string overLimit = Bytes(png);
    for (const std::size_t at : {16u, 20u}) {
        const char size[4] = {0, 0, 0x3A, static_cast<char>(0x98)};
        overLimit.replace(at, 4, size, 4);
    }
    const uLong overCrc = crc32(0, reinterpret_cast<const Bytef*>(overLimit.data() + 12), 17);
    for (int i = 0; i < 4; ++i) {
        overLimit[29 + i] = static_cast<char>(overCrc >> (24 - 8 * i));
    }
    const struct {
        const char* name;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"notes.png", "hello\n", "it is no PNG, BMP, GIF or JPEG picture"},
        {"empty.bmp", "", "it is no PNG, BMP, GIF or JPEG picture"},
        {"header.bmp", bmp.substr(0, 20), "the file ends inside its header"},
        {"cut.bmp", bmp.substr(0, bmp.size() - 10), "the file ends before its last row"},
        {"huge.bmp", huge,
         "the picture is too large: 60000 by 60000 pixels, over the 200 megapixels a picture "
         "may have"},
        {"rle.bmp", rle, "compressed BMP pictures are not read"},
        {"wide.bmp", wide, "the file ends before its last row"},
        {"odd-header.bmp", oddHeader, "the header is damaged"},
        {"cut.png", Bytes(png).substr(0, 60), nullptr},
        {"claims-huge.png", claimsHuge,
         "the file is too short for a picture of 14000 x 14000 pixels"},
        {"over-limit.png", overLimit,
         "the picture is too large: 15000 by 15000 pixels, over the 200 megapixels a picture "
         "may have"},
        {"cut.jpg", Bytes(jpg).substr(0, 200), nullptr},
        {"cut.gif", "GIF89a\x05\x00", nullptr},
        {"no-image.gif", GifFile(10, 10, {}), "the GIF holds no image"},
        {"empty-frame.gif", GifFile(10, 10, {{.width = 10, .height = 0}}),
         "its first image is empty"},
        {"huge-screen.gif", GifFile(20000, 20000, {{.width = 1, .height = 1}}),
         "the picture is too large: 20000 by 20000 pixels, over the 200 megapixels a picture "
         "may have"},
        // Refused from the frame's header: the file holds none of its 400 million pixels.
        {"huge-frame.gif", GifFile(10, 10, {{.width = 20000, .height = 20000, .storedPixels = 0}}),
         "the picture is too large: 20000 by 20000 pixels, over the 200 megapixels a picture "
         "may have"},
        {"outside.gif", GifFile(10, 10, {{.left = 10, .width = 4, .height = 4}}),
         "its first image lies outside its screen"},
        {"frame-without-data.gif",
         GifFile(10, 10, {{.width = 10, .height = 10, .storedPixels = 0}}), nullptr},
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

// Small files that claim large pictures: what is read takes the picture's memory and a few rows,
// whatever the samples' size (16 bits are not held as such) and whatever the screen a GIF image
// is on; a file too short for the picture it claims takes nothing.
TEST(PictureReaders, TakeNoMoreMemoryThanThePictureAndAFewRows) {
    const auto constant = [](std::vector<unsigned> samples) {
        return [samples](int, int, int i) { return samples[static_cast<std::size_t>(i)]; };
    };
    // A pattern that tells every pixel of an interlaced picture from its neighbours.
    const auto pattern = [](int x, int y, int i) {
        return i == 1 ? 65535u : static_cast<unsigned>((x * 7 + y * 3) % 256) * 257u;
    };
    const auto all = [](int width, int height, std::uint8_t grey) {
        return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), grey);
    };
    std::vector<std::uint8_t> patterned(1000 * 700);
    for (int y = 0; y < 700; ++y) {
        for (int x = 0; x < 1000; ++x) {
            patterned[static_cast<std::size_t>(y * 1000 + x)] =
                static_cast<std::uint8_t>((x * 7 + y * 3) % 256);
        }
    }
    std::vector<std::uint8_t> dot = all(3, 3, 255);
    dot[4] = 0;
    const struct {
        const char* name;
        std::string bytes;
        int width;
        int height;
        std::vector<std::uint8_t> pixels; // empty when the file is refused
        std::string reason;
    } cases[] = {
        {"16-bit grey", PngFile(1200, 1000, 16, 0, false, constant({0x8000})), 1200, 1000,
         all(1200, 1000, 128), ""},
        {"16-bit grey, interlaced", PngFile(1000, 700, 16, 4, true, pattern), 1000, 700, patterned,
         ""},
        {"16-bit grey, half transparent", PngFile(1000, 900, 16, 4, false, constant({0, 0x8000})),
         1000, 900, all(1000, 900, 127), ""},
        {"16-bit red with alpha", PngFile(1000, 1000, 16, 6, false, constant({65535, 0, 0, 65535})),
         1000, 1000, all(1000, 1000, 76), ""},
        {"8-bit black, a quarter opaque", PngFile(1200, 1000, 8, 4, true, constant({0, 64})), 1200,
         1000, all(1200, 1000, 191), ""},
        {"a GIF dot on a screen of 14142 x 14142",
         GifFile(14142, 14142, {{.left = 7000, .top = 7000, .width = 1, .height = 1}}), 3, 3, dot,
         ""},
        {"a GIF image of 14142 x 14142 without its data",
         GifFile(14142, 14142, {{.width = 14142, .height = 14142, .storedPixels = 0}}),
         0,
         0,
         {},
         "the file is too short for a picture of 14142 x 14142 pixels"},
        {"a JPEG of 14142 x 14142 pixels in 20 kB",
         EmptyScansJpeg(14142, 14142, 2000),
         0,
         0,
         {},
         "the file is too short for a picture of 14142 x 14142 pixels"},
        {"an arithmetic-coded JPEG of 14142 x 14142 pixels in 300 bytes",
         EmptyScansJpeg(14142, 14142, 20, 0xCA),
         0,
         0,
         {},
         "arithmetic-coded JPEG pictures are not read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<unsigned char> bytes(c.bytes.begin(), c.bytes.end());
        // The picture, and for a row at a time 8 bytes a pixel four times over.
        const std::size_t picture = c.pixels.size();
        const testing::AllocationLimit limit(picture + 32 * static_cast<std::size_t>(c.width) +
                                             (1u << 20));
        const GreyPicture read = ReadPictureBytes(bytes, "hostile");
        const std::size_t peak = limit.Peak();
        if (c.pixels.empty()) {
            EXPECT_EQ(read.error.message(), "Cannot read the picture \"hostile\": " + c.reason);
            EXPECT_LT(peak, 1u << 20);
            continue;
        }
        EXPECT_FALSE(read.error) << read.error.message() << " (peak " << peak << " bytes)";
        EXPECT_EQ(read.width, c.width);
        EXPECT_EQ(read.height, c.height);
        EXPECT_TRUE(read.pixels == c.pixels);
    }
}

// A progressive JPEG is read over once for each scan: encoders write about ten, and one with
// more than a hundred is refused before they are decoded, however few bytes they take.
TEST(PictureReaders, ReadAProgressiveJpegOfAtMostAHundredScans) {
    QImage image(64, 48, QImage::Format_Grayscale8);
    image.fill(230);
    QPainter(&image).fillRect(8, 0, 16, 48, Qt::black);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(image));
    const std::string jpeg = buffer.data().toStdString();
    // Every scan starts with FF DA: the coded data stuffs a zero after each of its FF bytes.
    const std::size_t firstScan = jpeg.find("\xFF\xDA");
    ASSERT_NE(firstScan, std::string::npos);
    int scans = 0;
    for (std::size_t at = firstScan; at != std::string::npos; at = jpeg.find("\xFF\xDA", at + 1)) {
        ++scans;
    }
    ASSERT_GT(scans, 1);
    // The first scan, the DC coefficients', sets them whenever it is read: more copies of it
    // right after it leave the picture as it was.
    const auto byte = [&](std::size_t at) { return static_cast<unsigned char>(jpeg[at]); };
    std::size_t scanEnd = firstScan + 2 + (byte(firstScan + 2) << 8 | byte(firstScan + 3));
    while (byte(scanEnd) != 0xFF || byte(scanEnd + 1) == 0 ||
           (byte(scanEnd + 1) >= 0xD0 && byte(scanEnd + 1) <= 0xD7)) {
        ++scanEnd;
    }
    const std::string dcScan = jpeg.substr(firstScan, scanEnd - firstScan);
    const auto withScans = [&](int total) {
        std::string more = jpeg;
        for (int i = scans; i < total; ++i) {
            more.insert(scanEnd, dcScan);
        }
        return std::vector<unsigned char>(more.begin(), more.end());
    };
    const GreyPicture original = ReadPictureBytes(withScans(scans), "original");
    ASSERT_FALSE(original.error) << original.error.message();
    for (const int total : {100, 101, 2000}) {
        SCOPED_TRACE(total);
        const GreyPicture read = ReadPictureBytes(withScans(total), "scans");
        if (total <= 100) {
            ASSERT_FALSE(read.error) << read.error.message();
            EXPECT_EQ(read.pixels, original.pixels);
        } else {
            EXPECT_EQ(read.error.message(),
                      "Cannot read the picture \"scans\": it has more than 100 scans");
        }
    }
}

} // namespace
} // namespace stripewell::scan
