// SPDX-License-Identifier: MIT
#include "drawing/DrawGraphic.h"
#include "formats/PictureWriters.h"
#include "tests/support/Decoders.h"
#include "tests/support/Drawing.h"
#include "tests/support/FailingWrite.h"
#include "tests/support/PictureFile.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <QImageReader>
#include <QString>
#include <cerrno>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace stripewell {
namespace {

using testing::FailingWrite;

using formats::PictureFormat;

// Reads the whole file into memory as raw bytes. The istreambuf_iterator pair copies until the end
// of the stream, so a file that cannot be opened gives an empty vector, and the callers' size and
// equality checks then fail.
std::vector<unsigned char> FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture as the toolkit reads it back from the file, as luminance.

// What each file says about its own pixel format.
std::string PixelFormat(PictureFormat format, const std::vector<unsigned char>& bytes,
                        const std::filesystem::path& file) {
    // Each case reads a fixed offset from the format's published header layout. The caller has
    // already checked that the file has more than 32 bytes, so every at() here stays in range.
    switch (format) {
    case PictureFormat::Bmp:
        // BITMAPINFOHEADER's bit count sits at bytes 28 and 29 (the 14-byte file header plus 14),
        // little-endian, so a 1-bit picture gives "BMP, 1 bits per pixel".
        return "BMP, " + std::to_string(bytes.at(28) | bytes.at(29) << 8) + " bits per pixel";
    // With the size bits at 0 the shift gives 2 << 0 = 2 colours. Without the top flag there is no
    // global table, and 0 is reported.
    case PictureFormat::Gif:
        // The logical screen's packed field: a global colour table of 2 ^ (size + 1) entries.
        return "GIF, " + std::to_string((bytes.at(10) & 0x80) ? 2 << (bytes.at(10) & 7) : 0) +
               " colours";
    // JPEG has no plain depth field at a fixed offset, so Qt's reader is asked which image format
    // it would decode to. Only an 8-bit greyscale result counts as greyscale.
    case PictureFormat::Jpeg: {
        QImageReader reader(QString::fromStdString(file.string()));
        return std::string("JPEG, ") +
               (reader.imageFormat() == QImage::Format_Grayscale8 ? "greyscale" : "colour");
    }
    // Byte 24 is IHDR's bit depth: 8 signature bytes, then the chunk's 4-byte length and 4-byte
    // type, then 4 bytes each of width and height.
    case PictureFormat::Png:
        return "PNG, " + std::to_string(bytes.at(24)) + " bits per pixel";
    // The vector formats give an empty string, which matches none of the expected texts.
    case PictureFormat::Svg:
    case PictureFormat::Pdf:
        break; // outlines: VectorPictureTest
    }
    return {};
}

// Draws one UPC-A label with a five-digit supplement at 1200 dpi and writes it in each raster
// format. For each file it checks the leading bytes, the stated pixel format, the size, exact
// pixels for the lossless formats, and that two decoders still read the symbol.
TEST(PictureFiles, EachFormatReadsBackAndDecodes) {
    const drawing::DrawnGraphic drawn = drawing::DrawGraphic(testing::ExportInputs(
        testing::Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
        formats::ExportResolution::Dpi1200));
    ASSERT_FALSE(drawn.error) << drawn.error.message();

    // magic is compared with the first strlen(magic) bytes of the file. lossless decides whether
    // the picture read back must equal the drawn one bit for bit.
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
        const std::filesystem::path file =
            folder.path() / ("label" + std::string(formats::FormatExtension(c.format)));
        SCOPED_TRACE(file.filename().string());
        const formats::OutputError error =
            formats::WritePicture(drawn.picture, c.format, 1200, file);
        ASSERT_FALSE(error) << error.message();

        const std::vector<unsigned char> bytes = FileBytes(file);
        // More than 32 bytes keeps every fixed offset that PixelFormat reads inside the file.
        ASSERT_GT(bytes.size(), 32u);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + std::strlen(c.magic)), c.magic);
        EXPECT_EQ(PixelFormat(c.format, bytes, file), c.pixelFormat);

        const formats::Bitmap back = testing::ReadPictureFile(file);
        ASSERT_EQ(back.width, drawn.picture.width);
        ASSERT_EQ(back.height, drawn.picture.height);
        // JPEG is lossy, so only its size is compared; its pixels need only survive well enough
        // for the decoders below.
        if (c.lossless) {
            EXPECT_TRUE(back == drawn.picture) << "the pixels changed";
        }
        // The expected UPC-A text has a twelfth digit that the input lacks, its check digit. From
        // 71234567890, the odd positions 7+2+4+6+8+0 = 27 times 3 give 81, the even positions
        // 1+3+5+7+9 give 25, the total is 106, and 10 - 6 gives 4.
        const auto zbar = testing::ReadWithZbar(back);
        EXPECT_EQ(testing::Describe(zbar), "{UPC-A:712345678904, EAN-5:54495}");
        // Here the supplement is expected inside the UPC-A result after a space, so the test looks
        // for that one symbol anywhere among the results instead of requiring an exact list.
        const auto zxing = testing::ReadWithZXing(back);
        EXPECT_NE(std::find(zxing.begin(), zxing.end(),
                            testing::DecodedSymbol{"UPC-A", "712345678904 54495"}),
                  zxing.end())
            << testing::Describe(zxing);
    }
}

// The four raster formats that the write tests loop over.
constexpr PictureFormat AllFormats[] = {PictureFormat::Bmp, PictureFormat::Gif, PictureFormat::Jpeg,
                                        PictureFormat::Png};

// Names of the folder's direct entries. The tests compare this set with an exact one, so a
// leftover temporary or stray file of any name makes them fail.
std::set<std::string> FileNames(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

// Writes the string as the file's whole content, creating or truncating the file. The temporary
// stream flushes and closes at the end of the statement.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

// A small picture with black and white in every row, so the lossless formats can be compared
// pixel for pixel.
formats::Bitmap Checkers(int width, int height, int phase) {
    formats::Bitmap picture = formats::Bitmap::White(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // The cells are 3 pixels wide and 2 high and alternate in colour. Phase 1 swaps the
            // colours, so pixel (0,0) is black for phase 0 and white for phase 1, and any width of
            // 4 or more puts both colours in every row.
            if ((x / 3 + y / 2 + phase) % 2 == 0) {
                picture.setBlack(x, y);
            }
        }
    }
    return picture;
}

// For each simulated failure and each format, the target already holds known text. The write must
// fail with the error's text in the message, leave the old bytes untouched, and leave no other
// file in the folder.
TEST(PictureFiles, FailedWriteLeavesTheOldFileWholeAndNoTemporaryFile) {
    const formats::Bitmap picture = Checkers(64, 24, 0);
    const std::string oldBytes = "the label picture that was there before";
    // The two cases differ in whether some bytes get through before the failure, so both a partial
    // failure and an immediate one are covered.
    const struct {
        const char* what;
        files::WriteCall write;
        const char* reason;
    } cases[] = {
        {"disk full after 10 bytes", FailingWrite(10, ENOSPC), "No space left on device"},
        {"disk refuses the first byte", FailingWrite(0, EIO), "Input/output error"},
    };
    for (const auto& c : cases) {
        for (const PictureFormat format : AllFormats) {
            // A new TempDir for each format and case, so the FileNames check sees only the files
            // made in this iteration.
            const testing::TempDir folder;
            const std::filesystem::path file =
                folder.path() / ("label" + std::string(formats::FormatExtension(format)));
            SCOPED_TRACE(std::string(c.what) + ", " + file.filename().string());
            WriteBytes(file, oldBytes);

            const formats::OutputError error =
                formats::WritePicture(picture, format, 300, file.string(), c.write);
            ASSERT_TRUE(error);
            EXPECT_EQ(error.message(),
                      "Cannot write the picture to \"" + file.string() + "\": " + c.reason);
            const std::vector<unsigned char> after = FileBytes(file);
            EXPECT_EQ(std::string(after.begin(), after.end()), oldBytes);
            // A set holding only the target's name shows that no temporary file made during the
            // write was left behind after the failure.
            EXPECT_EQ(FileNames(folder.path()), std::set<std::string>{file.filename().string()});
        }
    }
}

// Two targets that cannot be opened as files: a path under a directory that does not exist, and a
// name already taken by a directory. Every format must fail with the system's reason and create
// nothing.
TEST(PictureFiles, UnwritableTargetsGiveAMessageAndNoFile) {
    const drawing::DrawnGraphic drawn = drawing::DrawGraphic(testing::ExportInputs(
        testing::Inputs(SymbolType::UpcE, "4252614"), formats::ExportResolution::Dpi300));
    ASSERT_FALSE(drawn.error) << drawn.error.message();
    const testing::TempDir folder;
    // An empty directory with a picture's name, so the write has to fail rather than replace it.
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
        for (const PictureFormat format : AllFormats) {
            const formats::OutputError error =
                formats::WritePicture(drawn.picture, format, 300, c.file);
            ASSERT_TRUE(error);
            EXPECT_EQ(error.message(),
                      "Cannot write the picture to \"" + c.file.string() + "\": " + c.reason);
        }
        // Checked after all four formats, so no format may have left a file at that path.
        EXPECT_FALSE(std::filesystem::is_regular_file(c.file));
    }
    // The missing parent directory must not have been created, and the directory in the way must
    // still be empty, so nothing was written inside it either.
    EXPECT_EQ(FileNames(folder.path()), std::set<std::string>{"taken.png"});
    EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "taken.png"));
}

// Writes each format twice, once over an existing file with mode 0604 and once to a new name. Both
// files must read back at the right size and carry the expected permission bits.
TEST(PictureFiles, SuccessfulWriteReplacesTheOldFileAndKeepsItsPermissions) {
    const formats::Bitmap picture = Checkers(40, 10, 1);
    // A umask of 027 makes a newly created file 0666 & ~027 = 0640. That differs from both 0604
    // and a private 0600, so each outcome can be told apart. The old mask is put back after the
    // loop.
    const mode_t mask = umask(027);
    for (const PictureFormat format : AllFormats) {
        const testing::TempDir folder;
        const std::string extension(formats::FormatExtension(format));
        const std::filesystem::path file = folder.path() / ("label" + extension);
        const std::filesystem::path fresh = folder.path() / ("new" + extension);
        SCOPED_TRACE(file.filename().string());
        WriteBytes(file, "old");
        // 0604 is a mode the umask alone could not produce, so seeing it afterwards shows that it
        // came from the replaced file.
        ASSERT_EQ(chmod(file.c_str(), 0604), 0);

        for (const std::filesystem::path& written : {file, fresh}) {
            const formats::OutputError error = formats::WritePicture(picture, format, 600, written);
            ASSERT_FALSE(error) << error.message();
            const formats::Bitmap back = testing::ReadPictureFile(written);
            EXPECT_EQ(back.width, picture.width);
            EXPECT_EQ(back.height, picture.height);
        }
        // Only the two targets remain, so no temporary file is left after a successful write.
        EXPECT_EQ(FileNames(folder.path()),
                  (std::set<std::string>{file.filename().string(), fresh.filename().string()}));
        // The replaced file's permissions, and for a new file those of any new file under the
        // process's mask; never the private ones of a temporary file.
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0604u);
        ASSERT_EQ(stat(fresh.c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0640u);
    }
    umask(mask);
}

// Four threads write different pictures to one PNG name, twenty times each. The file that remains
// must be byte for byte one of the four complete encodings, and no other file may be left.
TEST(PictureFiles, ParallelWritesToOneNameLeaveOneWholePicture) {
    const testing::TempDir folder;
    std::vector<std::string> whole;
    // Each phase is first written alone to its own file to learn its exact bytes. That file is
    // then removed so the final FileNames check sees only the shared name.
    for (int phase = 0; phase < 4; ++phase) {
        const std::filesystem::path own = folder.path() / ("own" + std::to_string(phase) + ".png");
        ASSERT_FALSE(
            formats::WritePicture(Checkers(300, 200, phase), PictureFormat::Png, 300, own));
        const std::vector<unsigned char> bytes = FileBytes(own);
        whole.emplace_back(bytes.begin(), bytes.end());
        std::filesystem::remove(own);
    }
    const std::filesystem::path file = folder.path() / "label.png";
    std::vector<std::thread> writers;
    for (int phase = 0; phase < 4; ++phase) {
        // file is captured by reference and stays valid because every thread is joined before the
        // test ends. EXPECT_FALSE records a failed write without stopping the thread.
        writers.emplace_back([&file, phase] {
            const formats::Bitmap picture = Checkers(300, 200, phase);
            for (int round = 0; round < 20; ++round) {
                EXPECT_FALSE(formats::WritePicture(picture, PictureFormat::Png, 300, file));
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    const std::vector<unsigned char> bytes = FileBytes(file);
    // A torn or interleaved write would give bytes that match none of the four encodings.
    EXPECT_NE(std::find(whole.begin(), whole.end(), std::string(bytes.begin(), bytes.end())),
              whole.end());
    EXPECT_EQ(FileNames(folder.path()), std::set<std::string>{"label.png"});
}

// Reads four bytes starting at at, most significant first, as PNG stores its integers; at() throws
// if the file is too short.
std::uint32_t BigEndian32(const std::vector<unsigned char>& b, std::size_t at) {
    return std::uint32_t{b.at(at)} << 24 | std::uint32_t{b.at(at + 1)} << 16 |
           std::uint32_t{b.at(at + 2)} << 8 | b.at(at + 3);
}

// Reads four bytes, least significant first, as BMP headers store them.
std::uint32_t LittleEndian32(const std::vector<unsigned char>& b, std::size_t at) {
    return b.at(at) | std::uint32_t{b.at(at + 1)} << 8 | std::uint32_t{b.at(at + 2)} << 16 |
           std::uint32_t{b.at(at + 3)} << 24;
}

// The resolution as the file's header states it, read from the bytes.
std::string StatedResolution(PictureFormat format, const std::vector<unsigned char>& b) {
    // Gives the resolution in the header's own unit so the test can compare text: BMP and PNG in
    // pixels per metre, JPEG in its JFIF unit, and GIF as none.
    switch (format) {
    case PictureFormat::Bmp: // BITMAPINFOHEADER's biXPelsPerMeter and biYPelsPerMeter
        // Offsets 38 and 42 are the 14 bytes of file header plus 24 and 28 bytes into the info
        // header.
        return std::to_string(LittleEndian32(b, 38)) + " x " +
               std::to_string(LittleEndian32(b, 42)) + " per metre";
    case PictureFormat::Gif:
        return "none";
    case PictureFormat::Jpeg: { // the JFIF APP0 segment right after the start of image
        // Bytes 0-1 are the start-of-image marker, 2-3 the APP0 marker and 4-5 its length, so the
        // identifier and its terminating zero occupy bytes 6 to 10.
        if (std::string(b.begin() + 6, b.begin() + 11) != std::string("JFIF\0", 5)) {
            return "no JFIF segment";
        }
        const char* units[] = {"(no unit)", "per inch", "per cm"};
        // Byte 13 is the unit, and bytes 14-15 and 16-17 are the big-endian densities. A unit
        // above 2 is clamped to the last label rather than indexing past the array.
        return std::to_string(b.at(14) << 8 | b.at(15)) + " x " +
               std::to_string(b.at(16) << 8 | b.at(17)) + " " + units[std::min<int>(b.at(13), 2)];
    }
    case PictureFormat::Png: // walk the chunks to pHYs
        // Chunks begin after the 8-byte signature. Each is a 4-byte length, a 4-byte type, the
        // data and a 4-byte CRC, hence the step of 12 + length. A file without pHYs ends the loop
        // at the size check.
        for (std::size_t at = 8; at + 8 <= b.size();) {
            const std::uint32_t length = BigEndian32(b, at);
            if (std::string(b.begin() + static_cast<std::ptrdiff_t>(at) + 4,
                            b.begin() + static_cast<std::ptrdiff_t>(at) + 8) == "pHYs") {
                return std::to_string(BigEndian32(b, at + 8)) + " x " +
                       std::to_string(BigEndian32(b, at + 12)) +
                       (b.at(at + 16) == 1 ? " per metre" : " (no unit)");
            }
            at += 12 + length;
        }
        return "no pHYs chunk";
    case PictureFormat::Svg:
    case PictureFormat::Pdf:
        break;
    }
    return {};
}

// Writes the same checkerboard at each export resolution in every raster format. Each file must
// state the chosen resolution in its header and keep the picture's size, and its pixels too unless
// it is a JPEG.
TEST(PictureFiles, HeaderStatesTheChosenResolutionAndThePixelsStay) {
    const formats::Bitmap picture = Checkers(50, 20, 0);
    const struct {
        formats::ExportResolution resolution;
        const char* perMetre;
        const char* perInch;
    } cases[] = {
        {formats::ExportResolution::Dpi300, "11811 x 11811 per metre", "300 x 300 per inch"},
        {formats::ExportResolution::Dpi600, "23622 x 23622 per metre", "600 x 600 per inch"},
        {formats::ExportResolution::Dpi900, "35433 x 35433 per metre", "900 x 900 per inch"},
        {formats::ExportResolution::Dpi1200, "47244 x 47244 per metre", "1200 x 1200 per inch"},
    };
    const testing::TempDir folder;
    for (const auto& c : cases) {
        for (const PictureFormat format : AllFormats) {
            // The per-metre texts are this dpi divided by 0.0254: 300 gives 11811.02, stated as
            // 11811, and 1200 gives 47244.09, stated as 47244.
            const int dpi = formats::Resolution(c.resolution).dotsPerInch;
            const std::filesystem::path file =
                folder.path() /
                (std::to_string(dpi) + std::string(formats::FormatExtension(format)));
            SCOPED_TRACE(file.filename().string());
            ASSERT_FALSE(formats::WritePicture(picture, format, dpi, file));

            // GIF has no resolution field and JFIF stores dots per inch directly, so only BMP and
            // PNG use the per-metre text.
            const std::string expected = format == PictureFormat::Gif    ? "none"
                                         : format == PictureFormat::Jpeg ? c.perInch
                                                                         : c.perMetre;
            EXPECT_EQ(StatedResolution(format, FileBytes(file)), expected);
            const formats::Bitmap back = testing::ReadPictureFile(file);
            EXPECT_EQ(back.width, picture.width);
            EXPECT_EQ(back.height, picture.height);
            if (format != PictureFormat::Jpeg) {
                EXPECT_TRUE(back == picture) << "the pixels changed";
            }
        }
    }
}

} // namespace
} // namespace stripewell
