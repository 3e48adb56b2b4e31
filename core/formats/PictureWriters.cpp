// SPDX-License-Identifier: MIT
#include "formats/PictureWriters.h"

#include "formats/JpegFailure.h"
#include "formats/PngWriter.h"

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <gif_lib.h>
#include <new>
#include <string>
#include <vector>

namespace stripewell::formats {

namespace {

using Bytes = std::vector<unsigned char>;

int PixelsPerMetre(int dotsPerInch) {
    return static_cast<int>(std::lround(dotsPerInch / 0.0254));
}

void PutLittle(Bytes& out, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
        out.push_back(static_cast<unsigned char>(value >> (8 * i)));
    }
}

// A 1-bit BMP with a two-colour palette, black first, its rows bottom up, each padded to a
// multiple of four bytes. The header's pixels per metre carries the resolution.
void EncodeBmp(const Bitmap& picture, int dotsPerInch, Bytes& out) {
    const std::size_t stride = picture.stride();
    const std::size_t padded = (stride + 3) / 4 * 4;
    const std::uint32_t headerSize = 14 + 40 + 2 * 4;
    const std::size_t imageSize = padded * static_cast<std::size_t>(picture.height);
    out.reserve(headerSize + imageSize);
    out.push_back('B');
    out.push_back('M');
    PutLittle(out, static_cast<std::uint32_t>(headerSize + imageSize), 4);
    PutLittle(out, 0, 4);
    PutLittle(out, headerSize, 4);
    PutLittle(out, 40, 4);
    PutLittle(out, static_cast<std::uint32_t>(picture.width), 4);
    PutLittle(out, static_cast<std::uint32_t>(picture.height), 4);
    PutLittle(out, 1, 2); // planes
    PutLittle(out, 1, 2); // bits per pixel
    PutLittle(out, 0, 4); // no compression
    PutLittle(out, static_cast<std::uint32_t>(imageSize), 4);
    PutLittle(out, static_cast<std::uint32_t>(PixelsPerMetre(dotsPerInch)), 4);
    PutLittle(out, static_cast<std::uint32_t>(PixelsPerMetre(dotsPerInch)), 4);
    PutLittle(out, 2, 4); // colours used
    PutLittle(out, 2, 4); // colours important
    PutLittle(out, 0x000000, 4);
    PutLittle(out, 0xFFFFFF, 4);
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::uint8_t* row = picture.row(y);
        out.insert(out.end(), row, row + stride);
        out.insert(out.end(), padded - stride, 0);
    }
}

// PNG's limit is 2^31 - 1; libpng, which reads our pictures back for the scan check, refuses
// more than a million pixels either way.
constexpr int LargestPngSide = 1000000;

// A 1-bit greyscale PNG; the rows of the picture are its rows. pHYs carries the resolution.
OutputError EncodePng(const Bitmap& picture, int dotsPerInch, Bytes& out) {
    if (picture.width < 1 || picture.height < 1) {
        return OutputError("Cannot make the png picture: it has no pixels");
    }
    if (picture.width > LargestPngSide || picture.height > LargestPngSide) {
        return OutputError("Cannot make the png picture: it is larger than " +
                           std::to_string(LargestPngSide) + " pixels across or down");
    }
    EncodeBitmapPng(picture, dotsPerInch, out);
    return {};
}

// Everything that outlives a jump out of libjpeg belongs to the caller: a jump leaves the values
// of the jumping function's own locals undefined.
struct JpegWrite {
    jpeg_compress_struct jpeg{};
    JpegFailure failure{};
    unsigned char* buffer = nullptr; // libjpeg's, grown as it writes
    unsigned long size = 0;
    std::vector<JSAMPLE> line;
    std::string why;
};

bool CompressJpeg(const Bitmap& picture, int dotsPerInch, JpegWrite& write) {
    jpeg_compress_struct& jpeg = write.jpeg;
    jpeg.err = write.failure.Install();
    if (setjmp(write.failure.jump) != 0) {
        write.why = write.failure.Message(reinterpret_cast<j_common_ptr>(&jpeg));
        return false;
    }
    jpeg_create_compress(&jpeg);
    jpeg_mem_dest(&jpeg, &write.buffer, &write.size);
    jpeg.image_width = static_cast<JDIMENSION>(picture.width);
    jpeg.image_height = static_cast<JDIMENSION>(picture.height);
    jpeg.input_components = 1;
    jpeg.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 75, TRUE);
    jpeg.density_unit = 1; // dots per inch
    jpeg.X_density = static_cast<UINT16>(dotsPerInch);
    jpeg.Y_density = static_cast<UINT16>(dotsPerInch);
    jpeg_start_compress(&jpeg, TRUE);
    while (jpeg.next_scanline < jpeg.image_height) {
        picture.greyRow(static_cast<int>(jpeg.next_scanline), write.line.data());
        JSAMPROW row = write.line.data();
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    return true;
}

// A greyscale JPEG at quality 75, with the resolution as JFIF density in dots per inch.
OutputError EncodeJpeg(const Bitmap& picture, int dotsPerInch, Bytes& out) {
    JpegWrite write;
    write.line.resize(static_cast<std::size_t>(picture.width));
    const bool compressed = CompressJpeg(picture, dotsPerInch, write);
    jpeg_destroy_compress(&write.jpeg);
    OutputError error;
    if (!compressed) {
        error = OutputError("Cannot make the jpg picture: " + write.why);
    } else {
        try {
            out.assign(write.buffer, write.buffer + write.size);
        } catch (const std::bad_alloc&) {
            error = OutputError("Not enough memory to write the picture");
        }
    }
    std::free(write.buffer);
    return error;
}

int AppendGifBytes(GifFileType* gif, const GifByteType* data, int length) {
    auto* out = static_cast<Bytes*>(gif->UserData);
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc&) {
        return 0; // giflib reports a write error; no exception may cross its C frames
    }
    return length;
}

OutputError EncodeGif(const Bitmap& picture, Bytes& out) {
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendGifBytes, &error);
    if (gif == nullptr) {
        return OutputError(std::string("Cannot make the gif picture: ") + GifErrorString(error));
    }
    GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    std::vector<GifPixelType> line(static_cast<std::size_t>(picture.width));
    bool written =
        map != nullptr &&
        EGifPutScreenDesc(gif, picture.width, picture.height, 1, 1, map) == GIF_OK &&
        EGifPutImageDesc(gif, 0, 0, picture.width, picture.height, false, nullptr) == GIF_OK;
    for (int y = 0; written && y < picture.height; ++y) {
        const std::uint8_t* row = picture.row(y);
        for (int x = 0; x < picture.width; ++x) {
            line[static_cast<std::size_t>(x)] = (row[x >> 3] >> (7 - (x & 7))) & 1;
        }
        written = EGifPutLine(gif, line.data(), picture.width) == GIF_OK;
    }
    const int lastError = gif->Error;
    GifFreeMapObject(map);
    const bool closed = EGifCloseFile(gif, &error) == GIF_OK;
    if (!written || !closed) {
        return OutputError(std::string("Cannot make the gif picture: ") +
                           GifErrorString(written ? error : lastError));
    }
    return {};
}

} // namespace

OutputError EncodePicture(const Bitmap& picture, PictureFormat format, int dotsPerInch,
                          std::vector<unsigned char>& bytes) {
    try {
        switch (format) {
        case PictureFormat::Bmp:
            EncodeBmp(picture, dotsPerInch, bytes);
            return {};
        case PictureFormat::Gif:
            return EncodeGif(picture, bytes);
        case PictureFormat::Jpeg:
            return EncodeJpeg(picture, dotsPerInch, bytes);
        case PictureFormat::Png:
            return EncodePng(picture, dotsPerInch, bytes);
        case PictureFormat::Svg:
        case PictureFormat::Pdf:
            return OutputError("A " + std::string(FormatRow(format).commandWord) +
                               " file is drawn from the glyph outlines, not from a picture");
        }
    } catch (const std::bad_alloc&) {
        return OutputError("Not enough memory to write the picture");
    }
    return OutputError("Unknown picture format");
}

OutputError WritePicture(const Bitmap& picture, PictureFormat format, int dotsPerInch,
                         const std::string& path, const files::WriteCall& write, files::Sync sync) {
    Bytes bytes;
    if (OutputError error = EncodePicture(picture, format, dotsPerInch, bytes)) {
        return error;
    }
    return WritePictureFile(bytes, path, write, sync);
}

OutputError WritePictureFile(const std::vector<unsigned char>& bytes, const std::string& path,
                             const files::WriteCall& write, files::Sync sync) {
    if (const std::error_code written = files::WriteFileAtomically(path, bytes, write, sync)) {
        return OutputError("Cannot write the picture to \"" + path + "\": " + written.message(),
                           written);
    }
    return {};
}

} // namespace stripewell::formats
