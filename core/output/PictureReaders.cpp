#include "output/PictureReaders.h"

#include "output/JpegFailure.h"

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gif_lib.h>
#include <new>
#include <png.h>

namespace stripewell::output {

namespace {

using Bytes = std::vector<unsigned char>;

// Larger files or pictures are refused before any memory is taken for them.
constexpr std::uintmax_t MaxFileBytes = 512u << 20;
constexpr long long MaxPixels = 200'000'000;

GreyPicture Failure(const std::string& path, const std::string& why) {
    GreyPicture picture;
    picture.error = OutputError("Cannot read the picture \"" + path + "\": " + why);
    return picture;
}

bool SizeFits(long long width, long long height) {
    return width > 0 && height > 0 && width * height <= MaxPixels;
}

void Allocate(GreyPicture& picture, int width, int height) {
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
}

std::uint8_t Luminance(unsigned red, unsigned green, unsigned blue) {
    return static_cast<std::uint8_t>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

// --- PNG, through libpng's simplified reader, which takes every colour type and bit depth. It
// gives RGB on white, and the luminance is worked out as for the other formats (libpng's own
// greyscale would mix the colours in linear light).

GreyPicture ReadPng(const Bytes& bytes, const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return Failure(path, image.message);
    }
    if (!SizeFits(image.width, image.height)) {
        png_image_free(&image);
        return Failure(path, "the picture is too large");
    }
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    const png_color white{255, 255, 255};
    if (png_image_finish_read(&image, &white, rgb.data(), 0, nullptr) == 0) {
        const std::string why = image.message;
        png_image_free(&image);
        return Failure(path, why);
    }
    GreyPicture picture;
    Allocate(picture, static_cast<int>(image.width), static_cast<int>(image.height));
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = Luminance(rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
    }
    return picture;
}

// --- JPEG, through libjpeg, which gives any colour JPEG as greyscale.

// Everything that outlives a jump out of libjpeg belongs to the caller: a jump leaves the values
// of the jumping function's own locals undefined.
struct JpegRead {
    jpeg_decompress_struct jpeg{};
    JpegFailure failure{};
    std::string why;
};

bool DecodeJpeg(const Bytes& bytes, JpegRead& read, GreyPicture& picture) {
    jpeg_decompress_struct& jpeg = read.jpeg;
    jpeg.err = read.failure.Install();
    if (setjmp(read.failure.jump) != 0) {
        read.why = read.failure.Message(reinterpret_cast<j_common_ptr>(&jpeg));
        return false;
    }
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&jpeg, TRUE);
    jpeg.out_color_space = JCS_GRAYSCALE;
    if (!SizeFits(jpeg.image_width, jpeg.image_height)) {
        read.why = "the picture is too large";
        return false;
    }
    jpeg_start_decompress(&jpeg);
    Allocate(picture, static_cast<int>(jpeg.output_width), static_cast<int>(jpeg.output_height));
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row = picture.pixels.data() +
                       static_cast<std::size_t>(jpeg.output_scanline) * jpeg.output_width;
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_decompress(&jpeg);
    return true;
}

GreyPicture ReadJpeg(const Bytes& bytes, const std::string& path) {
    JpegRead read;
    GreyPicture picture;
    const bool decoded = DecodeJpeg(bytes, read, picture);
    jpeg_destroy_decompress(&read.jpeg);
    return decoded ? picture : Failure(path, read.why);
}

// --- GIF, through giflib: the first image, on a white screen.

struct GifSource {
    const Bytes* bytes;
    std::size_t at = 0;
};

int ReadGifBytes(GifFileType* gif, GifByteType* into, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    const std::size_t count =
        std::min(static_cast<std::size_t>(length), source->bytes->size() - source->at);
    std::memcpy(into, source->bytes->data() + source->at, count);
    source->at += count;
    return static_cast<int>(count);
}

GreyPicture ReadGif(const Bytes& bytes, const std::string& path) {
    GifSource source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, ReadGifBytes, &error);
    if (gif == nullptr) {
        return Failure(path, GifErrorString(error));
    }
    GreyPicture picture;
    if (!SizeFits(gif->SWidth, gif->SHeight)) {
        picture = Failure(path, "the picture is too large");
    } else if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        picture = Failure(path, GifErrorString(gif->Error));
    } else {
        const SavedImage& image = gif->SavedImages[0];
        const GifImageDesc& place = image.ImageDesc;
        const ColorMapObject* map = place.ColorMap != nullptr ? place.ColorMap : gif->SColorMap;
        Allocate(picture, gif->SWidth, gif->SHeight);
        for (int y = 0; map != nullptr && y < place.Height; ++y) {
            for (int x = 0; x < place.Width; ++x) {
                const int sx = place.Left + x;
                const int sy = place.Top + y;
                const int index = image.RasterBits[static_cast<std::size_t>(y) * place.Width + x];
                if (sx >= picture.width || sy >= picture.height || index >= map->ColorCount) {
                    continue;
                }
                const GifColorType& c = map->Colors[index];
                picture.pixels[static_cast<std::size_t>(sy) * picture.width + sx] =
                    Luminance(c.Red, c.Green, c.Blue);
            }
        }
    }
    DGifCloseFile(gif, &error);
    return picture;
}

// --- BMP: uncompressed pixels of 1, 4, 8, 16, 24 or 32 bits, rows either way up.

std::uint32_t Little(const Bytes& b, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) {
        value = value << 8 | b[at + static_cast<std::size_t>(i)];
    }
    return value;
}

// The position of a colour mask's lowest bit and its largest value.
struct Channel {
    int shift = 0;
    std::uint32_t max = 0;
};

Channel ChannelOf(std::uint32_t mask) {
    Channel channel;
    if (mask == 0) {
        return channel;
    }
    while ((mask & 1) == 0) {
        mask >>= 1;
        ++channel.shift;
    }
    channel.max = mask;
    return channel;
}

unsigned Scale(std::uint32_t pixel, const Channel& c) {
    return c.max == 0 ? 0 : static_cast<unsigned>(((pixel >> c.shift) & c.max) * 255 / c.max);
}

GreyPicture ReadBmp(const Bytes& b, const std::string& path) {
    if (b.size() < 26) {
        return Failure(path, "the file ends inside its header");
    }
    const std::uint32_t pixelsAt = Little(b, 10, 4);
    const std::uint32_t infoSize = Little(b, 14, 4);
    // The oldest header has 12 bytes; all the others start with the 40 of the common one.
    if ((infoSize != 12 && infoSize < 40) || 14 + static_cast<std::size_t>(infoSize) > b.size()) {
        return Failure(path, "the header is damaged");
    }
    const bool core = infoSize == 12;
    // The newer headers' sizes are signed: a negative height has the rows top down.
    const long long width =
        core ? static_cast<long long>(Little(b, 18, 2))
             : static_cast<long long>(static_cast<std::int32_t>(Little(b, 18, 4)));
    long long height = core ? static_cast<long long>(Little(b, 20, 2))
                            : static_cast<long long>(static_cast<std::int32_t>(Little(b, 22, 4)));
    const unsigned bits = Little(b, core ? 24 : 28, 2);
    const std::uint32_t compression = core ? 0 : Little(b, 30, 4);
    const bool topDown = height < 0;
    height = topDown ? -height : height;
    if (!SizeFits(width, height)) {
        return Failure(path, "the picture's size is not one that can be read");
    }
    // The masks follow a 40-byte header, or are in the longer headers themselves.
    Channel red = ChannelOf(bits == 16 ? 0x7C00 : 0xFF0000);
    Channel green = ChannelOf(bits == 16 ? 0x03E0 : 0x00FF00);
    Channel blue = ChannelOf(bits == 16 ? 0x001F : 0x0000FF);
    if (compression == 3 && (bits == 16 || bits == 32)) {
        if (14 + 40 + 12 > b.size()) {
            return Failure(path, "the header is damaged");
        }
        red = ChannelOf(Little(b, 54, 4));
        green = ChannelOf(Little(b, 58, 4));
        blue = ChannelOf(Little(b, 62, 4));
    } else if (compression != 0) {
        return Failure(path, "compressed BMP pictures are not read");
    }
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32) {
        return Failure(path, std::to_string(bits) + " bits a pixel are not read");
    }
    // The palette: after the header, four bytes an entry (three in the oldest header).
    std::vector<std::uint8_t> palette;
    if (bits <= 8) {
        const std::size_t entrySize = core ? 3 : 4;
        const std::size_t paletteAt = 14 + infoSize;
        std::uint32_t count = core ? 0 : Little(b, 46, 4);
        if (count == 0 || count > (1u << bits)) {
            count = 1u << bits;
        }
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::size_t at = paletteAt + i * entrySize;
            if (at + 3 > b.size()) {
                break;
            }
            palette.push_back(Luminance(b[at + 2], b[at + 1], b[at]));
        }
    }
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    if (pixelsAt > b.size() || stride * static_cast<std::size_t>(height) > b.size() - pixelsAt) {
        return Failure(path, "the file ends before its last row");
    }
    GreyPicture picture;
    Allocate(picture, static_cast<int>(width), static_cast<int>(height));
    for (long long row = 0; row < height; ++row) {
        const unsigned char* line = b.data() + pixelsAt + static_cast<std::size_t>(row) * stride;
        const long long y = topDown ? row : height - 1 - row;
        std::uint8_t* out = picture.pixels.data() + static_cast<std::size_t>(y * width);
        for (long long x = 0; x < width; ++x) {
            std::uint8_t grey = 0;
            if (bits <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                const unsigned index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                grey = index < palette.size() ? palette[index] : 0;
            } else if (bits == 24) {
                const unsigned char* p = line + x * 3;
                grey = Luminance(p[2], p[1], p[0]);
            } else {
                const std::uint32_t pixel =
                    bits == 16 ? Little(b, static_cast<std::size_t>(line - b.data() + x * 2), 2)
                               : Little(b, static_cast<std::size_t>(line - b.data() + x * 4), 4);
                grey = Luminance(Scale(pixel, red), Scale(pixel, green), Scale(pixel, blue));
            }
            out[x] = grey;
        }
    }
    return picture;
}

bool StartsWith(const Bytes& bytes, std::string_view magic) {
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](char m, unsigned char b) { return static_cast<unsigned char>(m) == b; });
}

} // namespace

GreyPicture ReadPicture(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return Failure(path, error.message());
    }
    if (size > MaxFileBytes) {
        return Failure(path, "the file is too large");
    }
    Bytes bytes;
    try {
        std::ifstream in(path, std::ios::binary);
        bytes.resize(static_cast<std::size_t>(size));
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
            return Failure(path, "the file cannot be read");
        }
        return ReadPictureBytes(bytes, path);
    } catch (const std::bad_alloc&) {
        return Failure(path, "not enough memory");
    }
}

GreyPicture ReadPictureBytes(const Bytes& bytes, const std::string& path) {
    try {
        if (StartsWith(bytes, "\x89PNG")) {
            return ReadPng(bytes, path);
        }
        if (StartsWith(bytes, "\xFF\xD8\xFF")) {
            return ReadJpeg(bytes, path);
        }
        if (StartsWith(bytes, "GIF8")) {
            return ReadGif(bytes, path);
        }
        if (StartsWith(bytes, "BM")) {
            return ReadBmp(bytes, path);
        }
    } catch (const std::bad_alloc&) {
        return Failure(path, "not enough memory");
    }
    return Failure(path, "it is no PNG, BMP, GIF or JPEG picture");
}

} // namespace stripewell::output
