#include "output/PictureWriters.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <cmath>
#include <cstring>
#include <gif_lib.h>
#include <new>
#include <vector>

namespace stripewell::output {

namespace {

using Bytes = std::vector<unsigned char>;

OutputError EncodeWithQt(const QImage& image, const char* format, Bytes& out) {
    if (image.isNull()) {
        return OutputError("Not enough memory to make the " + std::string(format) + " picture");
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        return OutputError("Cannot make the " + std::string(format) +
                           " picture: " + writer.errorString().toStdString());
    }
    out.assign(bytes.begin(), bytes.end());
    return {};
}

QImage MonoImage(const Bitmap& picture) {
    QImage image(picture.width, picture.height, QImage::Format_Mono);
    if (image.isNull()) {
        return image;
    }
    image.setColorCount(2);
    image.setColor(0, qRgb(0, 0, 0));
    image.setColor(1, qRgb(255, 255, 255));
    // Eight pixels a byte, the first in the high bit; a white pixel is a 1.
    const std::size_t width = static_cast<std::size_t>(picture.width);
    for (int y = 0; y < picture.height; ++y) {
        uchar* line = image.scanLine(y);
        const std::uint8_t* pixel = picture.pixels.data() + static_cast<std::size_t>(y) * width;
        std::size_t x = 0;
        for (; x + 8 <= width; x += 8, pixel += 8) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                bits = (bits << 1) | (pixel[bit] != Bitmap::Black ? 1u : 0u);
            }
            *line++ = static_cast<uchar>(bits);
        }
        if (x < width) {
            unsigned bits = 0;
            for (std::size_t bit = 0; bit < 8; ++bit) {
                bits = (bits << 1) | (x + bit < width && pixel[bit] != Bitmap::Black ? 1u : 0u);
            }
            *line = static_cast<uchar>(bits);
        }
    }
    return image;
}

QImage GreyImage(const Bitmap& picture) {
    QImage image(picture.width, picture.height, QImage::Format_Grayscale8);
    for (int y = 0; !image.isNull() && y < picture.height; ++y) {
        std::memcpy(
            image.scanLine(y),
            &picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width)],
            static_cast<std::size_t>(picture.width));
    }
    return image;
}

// Qt's BMP and PNG writers put this into the header in pixels per metre (BMP's
// biXPelsPerMeter, PNG's pHYs), the JPEG writer as JFIF density in dots per inch.
QImage WithResolution(QImage image, int dotsPerInch) {
    const int perMetre = static_cast<int>(std::lround(dotsPerInch / 0.0254));
    image.setDotsPerMeterX(perMetre);
    image.setDotsPerMeterY(perMetre);
    return image;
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
        for (int x = 0; x < picture.width; ++x) {
            line[static_cast<std::size_t>(x)] = picture.isBlack(x, y) ? 0 : 1;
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

OutputError WritePicture(const Bitmap& picture, PictureFormat format, int dotsPerInch,
                         const std::string& path, const WriteCall& write) {
    Bytes bytes;
    OutputError error;
    try {
        switch (format) {
        case PictureFormat::Bmp:
            error = EncodeWithQt(WithResolution(MonoImage(picture), dotsPerInch), "bmp", bytes);
            break;
        case PictureFormat::Gif:
            error = EncodeGif(picture, bytes);
            break;
        case PictureFormat::Jpeg:
            error = EncodeWithQt(WithResolution(GreyImage(picture), dotsPerInch), "jpeg", bytes);
            break;
        case PictureFormat::Png:
            error = EncodeWithQt(WithResolution(MonoImage(picture), dotsPerInch), "png", bytes);
            break;
        }
    } catch (const std::bad_alloc&) {
        error = OutputError("Not enough memory to write the picture");
    }
    if (error) {
        return error;
    }
    if (const std::error_code written = ReplaceFile(path, bytes, write)) {
        return OutputError("Cannot write the picture to \"" + path + "\": " + written.message());
    }
    return {};
}

} // namespace stripewell::output
