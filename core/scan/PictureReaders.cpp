// SPDX-License-Identifier: MIT
#include "scan/PictureReaders.h"

#include "formats/JpegFailure.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <gif_lib.h>
#include <memory>
#include <new>
#include <png.h>
#include <span>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace stripewell::scan {

namespace {

using Bytes = std::vector<unsigned char>;

// Larger files or pictures are refused before any memory is taken for them.
constexpr std::uintmax_t MaxFileBytes = 512u << 20;
constexpr long long MaxPixels = MostPicturePixels;

GreyPicture Failure(const std::string& path, const std::string& why) {
    GreyPicture picture;
    picture.error = formats::OutputError("Cannot read the picture \"" + path + "\": " + why);
    return picture;
}

// errno's text; strerror's buffer is shared between threads, and batches verify in several.
std::string ErrnoText() {
    return std::error_code(errno, std::generic_category()).message();
}

struct OpenFile {
    int descriptor;
    explicit OpenFile(int opened)
        : descriptor(opened) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() {
        if (descriptor >= 0) {
            ::close(descriptor);
        }
    }
};

std::string NotRegularFile(mode_t mode) {
    if (S_ISDIR(mode)) {
        return "it is a folder, not a regular file";
    }
    if (S_ISFIFO(mode)) {
        return "it is a named pipe, not a regular file";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "it is a device, not a regular file";
    }
    if (S_ISSOCK(mode)) {
        return "it is a socket, not a regular file";
    }
    return "it is not a regular file";
}

// Why a picture of the size is not read: nothing when it is; over the limit, the limit.
std::string SizeRefusal(long long width, long long height) {
    if (width <= 0 || height <= 0) {
        return "the picture's size is not one that can be read";
    }
    if (width * height > MaxPixels) {
        return "the picture is too large: " + std::to_string(width) + " by " +
               std::to_string(height) + " pixels, over the " +
               std::to_string(MaxPixels / 1'000'000) + " megapixels a picture may have";
    }
    return {};
}

void Allocate(GreyPicture& picture, int width, int height) {
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 255);
}

constexpr double MetresPerInch = 0.0254;

std::uint8_t Luminance(unsigned red, unsigned green, unsigned blue) {
    return static_cast<std::uint8_t>((299 * red + 587 * green + 114 * blue + 500) / 1000);
}

// A colour as the picture's byte, read as asked, noting in the picture whether it had colour.
std::uint8_t Seen(GreyPicture& picture, unsigned red, unsigned green, unsigned blue) {
    picture.colour = picture.colour || red != green || green != blue;
    return picture.colourAs == ColourAs::Red ? static_cast<std::uint8_t>(red)
                                             : Luminance(red, green, blue);
}

// A colour table's entries as the picture's bytes, and which of them are colours.
struct Palette {
    std::vector<std::uint8_t> greys;
    std::vector<bool> colours;

    void Add(ColourAs as, unsigned red, unsigned green, unsigned blue) {
        GreyPicture seen;
        seen.colourAs = as;
        greys.push_back(Seen(seen, red, green, blue));
        colours.push_back(seen.colour);
    }
};

// --- PNG, through libpng, a row at a time: the memory taken is the picture's and a few rows',
// whatever the bit depth. libpng expands palettes, greys under 8 bits and transparency; the
// samples are then taken as they are, laid on white by their alpha, and 16 of their bits become
// 8 by rounding (libpng's own conversions would treat them as linear light and lighten every
// grey), for the luminance to be worked out as for the other formats.

// Everything that outlives a jump out of libpng belongs to the caller, as for libjpeg below.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::jmp_buf jump{};
    const Bytes* bytes = nullptr;
    std::size_t at = 0;
    std::vector<png_byte> row;
    std::array<char, 200> message{}; // libpng's, copied as it fails: no allocation in between
    std::string why;                 // ours, set before returning
    ~PngRead() { png_destroy_read_struct(&png, &info, nullptr); }
};

[[noreturn]] void PngFailed(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    std::snprintf(read->message.data(), read->message.size(), "%s", message);
    std::longjmp(read->jump, 1);
}

void PngWarning(png_structp, png_const_charp) {}

void ReadPngBytes(png_structp png, png_bytep into, std::size_t length) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (length > read->bytes->size() - read->at) {
        png_error(png, "the file ends before its picture does");
    }
    std::memcpy(into, read->bytes->data() + read->at, length);
    read->at += length;
}

// A pixel of channels samples of one or two bytes (big-endian) as its grey on white.
std::uint8_t PngGrey(GreyPicture& picture, const png_byte* pixel, int channels, bool twoBytes) {
    const auto sample = [&](int i) -> std::uint64_t {
        return twoBytes ? static_cast<unsigned>(pixel[2 * i] << 8 | pixel[2 * i + 1]) : pixel[i];
    };
    const std::uint64_t full = twoBytes ? 65535 : 255;
    const bool alpha = channels == 2 || channels == 4;
    const std::uint64_t opacity = alpha ? sample(channels - 1) : full;
    // value x alpha + white x (1 - alpha), in full x full units, to 8 bits.
    const std::uint64_t divisor = full * (full / 255);
    const auto eight = [&](int i) {
        return static_cast<unsigned>((sample(i) * opacity + full * (full - opacity) + divisor / 2) /
                                     divisor);
    };
    return channels <= 2 ? static_cast<std::uint8_t>(eight(0))
                         : Seen(picture, eight(0), eight(1), eight(2));
}

bool DecodePng(PngRead& read, GreyPicture& picture) {
    if (setjmp(read.jump) != 0) {
        read.why = read.message.data();
        return false;
    }
    png_structp png = read.png;
    png_infop info = read.info;
    png_set_read_fn(png, &read, ReadPngBytes);
    // Of the chunks beside the pixels only the transparency and the resolution matter; the others
    // (text, colour profiles) are passed over unread, however long they claim to be.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT,
                                reinterpret_cast<png_const_bytep>("pHYs"), 1);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    if (std::string refusal = SizeRefusal(width, height); !refusal.empty()) {
        read.why = std::move(refusal);
        return false;
    }
    // Deflate packs at most 1032 bytes into one, and each row holds at least its filter byte and
    // one bit a pixel: a file too short for that cannot hold the picture, so no memory is taken
    // for it.
    const std::uint64_t leastRowBytes = 1 + (std::uint64_t{width} + 7) / 8;
    if (leastRowBytes * height > 1032 * std::uint64_t{read.bytes->size()}) {
        read.why = "the file is too short for a picture of " + std::to_string(width) + " x " +
                   std::to_string(height) + " pixels";
        return false;
    }
    png_set_expand(png);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const int channels = png_get_channels(png, info);
    const bool twoBytes = png_get_bit_depth(png, info) == 16;
    const std::size_t pixelBytes = static_cast<std::size_t>(channels) * (twoBytes ? 2 : 1);
    read.row.resize(png_get_rowbytes(png, info));
    Allocate(picture, static_cast<int>(width), static_cast<int>(height));
    const bool interlaced = passes > 1;
    // Each pass hands every row over; of an interlaced one, only its own rows and columns are
    // written into the row, at their places.
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 y = 0; y < height; ++y) {
            png_read_row(png, read.row.data(), nullptr);
            if (interlaced && !PNG_ROW_IN_INTERLACE_PASS(y, pass)) {
                continue;
            }
            const png_uint_32 first = interlaced ? PNG_PASS_START_COL(pass) : 0;
            const png_uint_32 step = interlaced ? 1u << PNG_PASS_COL_SHIFT(pass) : 1;
            std::uint8_t* out = picture.pixels.data() + static_cast<std::size_t>(y) * width;
            for (png_uint_32 x = first; x < width; x += step) {
                out[x] = PngGrey(picture, read.row.data() + x * pixelBytes, channels, twoBytes);
            }
        }
    }
    // Only a unit of metres states a resolution; unit 0 gives the pixels' aspect ratio alone.
    png_uint_32 perMetreX = 0;
    png_uint_32 perMetreY = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    if (png_get_pHYs(png, info, &perMetreX, &perMetreY, &unit) != 0 &&
        unit == PNG_RESOLUTION_METER) {
        picture.dotsPerInchX = perMetreX * MetresPerInch;
        picture.dotsPerInchY = perMetreY * MetresPerInch;
    }
    return true;
}

GreyPicture ReadPng(const Bytes& bytes, const std::string& path, ColourAs as) {
    PngRead read;
    read.bytes = &bytes;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, PngFailed, PngWarning);
    if (read.png == nullptr || (read.info = png_create_info_struct(read.png)) == nullptr) {
        return Failure(path, "not enough memory");
    }
    GreyPicture picture;
    picture.colourAs = as;
    if (!DecodePng(read, picture)) {
        return Failure(path, read.why);
    }
    return picture;
}

// --- JPEG, through libjpeg, which gives any colour JPEG as greyscale, or as RGB for its red.

// Every scan of a progressive JPEG goes over the whole picture again, and a scan without data
// takes ten bytes: a few kilobytes could keep libjpeg busy for minutes. Encoders write about ten.
constexpr int MostJpegScans = 100;

// Everything that outlives a jump out of libjpeg belongs to the caller: a jump leaves the values
// of the jumping function's own locals undefined.
struct JpegRead {
    jpeg_decompress_struct jpeg{};
    formats::JpegFailure failure{};
    jpeg_progress_mgr progress{};
    bool tooManyScans = false;
    std::string why;
};

// Called between the rows and scans that libjpeg decodes.
void CountJpegScans(j_common_ptr common) {
    auto* jpeg = reinterpret_cast<j_decompress_ptr>(common);
    if (jpeg->input_scan_number > MostJpegScans) {
        static_cast<JpegRead*>(jpeg->client_data)->tooManyScans = true;
        formats::JpegFailure::Failed(common);
    }
}

// Every block of every component is in a scan that codes its DC coefficient with Huffman codes
// of at least a bit.
bool TooShortForItsBlocks(const jpeg_decompress_struct& jpeg, std::size_t bytes) {
    std::uint64_t blocks = 0;
    for (int c = 0; c < jpeg.num_components; ++c) {
        blocks +=
            std::uint64_t{jpeg.comp_info[c].width_in_blocks} * jpeg.comp_info[c].height_in_blocks;
    }
    return blocks > 8 * std::uint64_t{bytes};
}

bool DecodeJpeg(const Bytes& bytes, JpegRead& read, GreyPicture& picture) {
    jpeg_decompress_struct& jpeg = read.jpeg;
    jpeg.err = read.failure.Install();
    if (setjmp(read.failure.jump) != 0) {
        read.why = read.tooManyScans
                       ? "it has more than " + std::to_string(MostJpegScans) + " scans"
                       : read.failure.Message(reinterpret_cast<j_common_ptr>(&jpeg));
        return false;
    }
    jpeg_create_decompress(&jpeg);
    jpeg.client_data = &read;
    read.progress.progress_monitor = CountJpegScans;
    jpeg.progress = &read.progress;
    jpeg_mem_src(&jpeg, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&jpeg, TRUE);
    const bool colour = jpeg.num_components >= 3;
    const bool red = colour && picture.colourAs == ColourAs::Red;
    jpeg.out_color_space = red ? JCS_RGB : JCS_GRAYSCALE;
    if (std::string refusal = SizeRefusal(jpeg.image_width, jpeg.image_height); !refusal.empty()) {
        read.why = std::move(refusal);
        return false;
    }
    // Arithmetic coding has no such floor: a few bytes may hold a picture of any size. No one
    // writes pictures for printing with it.
    if (jpeg.arith_code) {
        read.why = "arithmetic-coded JPEG pictures are not read";
        return false;
    }
    if (TooShortForItsBlocks(jpeg, bytes.size())) {
        read.why = "the file is too short for a picture of " + std::to_string(jpeg.image_width) +
                   " x " + std::to_string(jpeg.image_height) + " pixels";
        return false;
    }
    jpeg_start_decompress(&jpeg);
    Allocate(picture, static_cast<int>(jpeg.output_width), static_cast<int>(jpeg.output_height));
    std::vector<JSAMPLE> rgb(red ? 3 * static_cast<std::size_t>(jpeg.output_width) : 0);
    while (jpeg.output_scanline < jpeg.output_height) {
        std::uint8_t* out = picture.pixels.data() +
                            static_cast<std::size_t>(jpeg.output_scanline) * jpeg.output_width;
        JSAMPROW row = red ? rgb.data() : out;
        jpeg_read_scanlines(&jpeg, &row, 1);
        for (std::size_t x = 0; red && x < jpeg.output_width; ++x) {
            out[x] = Seen(picture, rgb[3 * x], rgb[3 * x + 1], rgb[3 * x + 2]);
        }
    }
    picture.colour = picture.colour || colour;
    jpeg_finish_decompress(&jpeg);
    // The JFIF density: unit 1 is dots per inch, 2 dots per centimetre, 0 an aspect ratio only.
    if (jpeg.saw_JFIF_marker && (jpeg.density_unit == 1 || jpeg.density_unit == 2)) {
        const double perInch = jpeg.density_unit == 1 ? 1.0 : 2.54;
        picture.dotsPerInchX = jpeg.X_density * perInch;
        picture.dotsPerInchY = jpeg.Y_density * perInch;
    }
    return true;
}

GreyPicture ReadJpeg(const Bytes& bytes, const std::string& path, ColourAs as) {
    JpegRead read;
    GreyPicture picture;
    picture.colourAs = as;
    const bool decoded = DecodeJpeg(bytes, read, picture);
    jpeg_destroy_decompress(&read.jpeg);
    if (!decoded) {
        return Failure(path, read.why);
    }
    return picture; // moved, not copied as a conditional expression would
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

// giflib has no text for some codes, among them 0, which a stream that simply ran out leaves.
std::string GifWhy(int code) {
    const char* text = GifErrorString(code);
    return text != nullptr ? text : "the GIF data is damaged";
}

// The most pixels one byte of LZW data can give: a code of 12 bits (or fewer, while the table is
// small enough for a shorter string) stands for a string of at most 4096 of them.
constexpr long long MostGifPixelsAByte = (4096 * 8 + 11) / 12;

// The first image's pixels that lie on the screen, painted over white. Only that much is decoded,
// a row at a time: a frame may claim far more pixels than its screen shows, and an animation's
// later frames never reach a scanner. Of the screen, only the part around the image is kept, half
// its own width and height on each side, more than the quiet zones of any symbol in it: the rest
// is background, and a screen of any size may hold a tiny image.
GreyPicture DecodeGifImage(GifFileType& gif, const std::string& path, ColourAs as) {
    if (DGifGetImageDesc(&gif) != GIF_OK) {
        return Failure(path, GifWhy(gif.Error));
    }
    const GifImageDesc& frame = gif.Image;
    if (frame.Width <= 0 || frame.Height <= 0) {
        return Failure(path, "its first image is empty");
    }
    if (const std::string refusal = SizeRefusal(frame.Width, frame.Height); !refusal.empty()) {
        return Failure(path, refusal);
    }
    const int shownRows = std::clamp(gif.SHeight - frame.Top, 0, frame.Height);
    const int shownColumns = std::clamp(gif.SWidth - frame.Left, 0, frame.Width);
    if (shownRows == 0 || shownColumns == 0) {
        return Failure(path, "its first image lies outside its screen");
    }
    // An interlaced image holds every eighth row from the first, then from the fifth, then every
    // fourth from the third, then the odd rows.
    struct Pass {
        int first;
        int step;
    };
    constexpr Pass interlaced[] = {{0, 8}, {4, 8}, {2, 4}, {1, 2}};
    constexpr Pass straight[] = {{0, 1}};
    const std::span<const Pass> passes =
        frame.Interlace ? std::span<const Pass>(interlaced) : std::span<const Pass>(straight);
    // The rows decoded until the last one shown: data too short for them cannot hold the
    // picture, so no memory is taken for it.
    long long decodedRows = 0;
    for (int rowsLeft = shownRows; const Pass& pass : passes) {
        for (int y = pass.first; y < frame.Height && rowsLeft > 0; y += pass.step) {
            ++decodedRows;
            rowsLeft -= y < shownRows ? 1 : 0;
        }
    }
    const auto* source = static_cast<const GifSource*>(gif.UserData);
    const long long dataLeft = static_cast<long long>(source->bytes->size() - source->at);
    if (decodedRows * frame.Width > MostGifPixelsAByte * dataLeft) {
        return Failure(path, "the file is too short for a picture of " +
                                 std::to_string(frame.Width) + " x " +
                                 std::to_string(frame.Height) + " pixels");
    }
    const int marginX = (shownColumns + 1) / 2;
    const int marginY = (shownRows + 1) / 2;
    const int left = std::max(0, frame.Left - marginX);
    const int top = std::max(0, frame.Top - marginY);
    GreyPicture picture;
    picture.colourAs = as;
    Allocate(picture, std::min(gif.SWidth, frame.Left + shownColumns + marginX) - left,
             std::min(gif.SHeight, frame.Top + shownRows + marginY) - top);
    const ColorMapObject* map = frame.ColorMap != nullptr ? frame.ColorMap : gif.SColorMap;
    if (map == nullptr) {
        return picture;
    }
    Palette palette;
    for (int i = 0; i < std::min(map->ColorCount, 256); ++i) {
        palette.Add(as, map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue);
    }
    std::vector<GifPixelType> line(static_cast<std::size_t>(frame.Width));
    int rowsLeft = shownRows;
    for (const Pass& pass : passes) {
        for (int y = pass.first; y < frame.Height && rowsLeft > 0; y += pass.step) {
            if (DGifGetLine(&gif, line.data(), frame.Width) != GIF_OK) {
                return Failure(path, GifWhy(gif.Error));
            }
            if (y >= shownRows) {
                continue;
            }
            --rowsLeft;
            std::uint8_t* out = picture.pixels.data() +
                                static_cast<std::size_t>(frame.Top + y - top) * picture.width +
                                (frame.Left - left);
            for (int x = 0; x < shownColumns; ++x) {
                // An index past the colour table leaves the screen as it is.
                const std::size_t index = line[static_cast<std::size_t>(x)];
                if (index < palette.greys.size()) {
                    out[x] = palette.greys[index];
                    picture.colour = picture.colour || palette.colours[index];
                }
            }
        }
    }
    return picture;
}

GreyPicture DecodeFirstGifImage(GifFileType& gif, const std::string& path, ColourAs as) {
    for (;;) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(&gif, &record) != GIF_OK) {
            return Failure(path, GifWhy(gif.Error));
        }
        if (record == IMAGE_DESC_RECORD_TYPE) {
            return DecodeGifImage(gif, path, as);
        }
        if (record == TERMINATE_RECORD_TYPE) {
            return Failure(path, "the GIF holds no image");
        }
        // An extension (a frame's delay, a comment, a loop count): skipped block by block.
        int code = 0;
        GifByteType* block = nullptr;
        if (DGifGetExtension(&gif, &code, &block) != GIF_OK) {
            return Failure(path, GifWhy(gif.Error));
        }
        while (block != nullptr) {
            if (DGifGetExtensionNext(&gif, &block) != GIF_OK) {
                return Failure(path, GifWhy(gif.Error));
            }
        }
    }
}

GreyPicture ReadGif(const Bytes& bytes, const std::string& path, ColourAs as) {
    GifSource source{&bytes};
    int error = 0;
    const std::unique_ptr<GifFileType, void (*)(GifFileType*)> gif(
        DGifOpen(&source, ReadGifBytes, &error), [](GifFileType* open) {
            int ignored = 0;
            DGifCloseFile(open, &ignored);
        });
    if (gif == nullptr) {
        return Failure(path, GifWhy(error));
    }
    if (const std::string refusal = SizeRefusal(gif->SWidth, gif->SHeight); !refusal.empty()) {
        return Failure(path, refusal);
    }
    return DecodeFirstGifImage(*gif, path, as);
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

GreyPicture ReadBmp(const Bytes& b, const std::string& path, ColourAs as) {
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
    if (const std::string refusal = SizeRefusal(width, height); !refusal.empty()) {
        return Failure(path, refusal);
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
    Palette palette;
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
            palette.Add(as, b[at + 2], b[at + 1], b[at]);
        }
    }
    const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
    if (pixelsAt > b.size() || stride * static_cast<std::size_t>(height) > b.size() - pixelsAt) {
        return Failure(path, "the file ends before its last row");
    }
    GreyPicture picture;
    picture.colourAs = as;
    Allocate(picture, static_cast<int>(width), static_cast<int>(height));
    if (!core) {
        // Signed in the header; 0 or less states nothing.
        const auto perMetre = [&](std::size_t at) {
            return std::max(0.0, static_cast<double>(static_cast<std::int32_t>(Little(b, at, 4))));
        };
        picture.dotsPerInchX = perMetre(38) * MetresPerInch;
        picture.dotsPerInchY = perMetre(42) * MetresPerInch;
    }
    for (long long row = 0; row < height; ++row) {
        const unsigned char* line = b.data() + pixelsAt + static_cast<std::size_t>(row) * stride;
        const long long y = topDown ? row : height - 1 - row;
        std::uint8_t* out = picture.pixels.data() + static_cast<std::size_t>(y * width);
        for (long long x = 0; x < width; ++x) {
            std::uint8_t grey = 0;
            if (bits <= 8) {
                const std::size_t bit = static_cast<std::size_t>(x) * bits;
                const unsigned index = (line[bit / 8] >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
                grey = index < palette.greys.size() ? palette.greys[index] : 0;
                picture.colour =
                    picture.colour || (index < palette.colours.size() && palette.colours[index]);
            } else if (bits == 24) {
                const unsigned char* p = line + x * 3;
                grey = Seen(picture, p[2], p[1], p[0]);
            } else {
                const std::uint32_t pixel =
                    bits == 16 ? Little(b, static_cast<std::size_t>(line - b.data() + x * 2), 2)
                               : Little(b, static_cast<std::size_t>(line - b.data() + x * 4), 4);
                grey = Seen(picture, Scale(pixel, red), Scale(pixel, green), Scale(pixel, blue));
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

GreyPicture ReadPicture(const std::string& path, ColourAs colourAs) {
    // Only a regular file is opened: a named pipe would wait for a writer, a device may never
    // end. The open does not wait either, should a pipe take the file's place in between.
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return Failure(path, ErrnoText());
    }
    if (!S_ISREG(status.st_mode)) {
        return Failure(path, NotRegularFile(status.st_mode));
    }
    const OpenFile file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    const int descriptor = file.descriptor;
    if (descriptor < 0) {
        return Failure(path, ErrnoText());
    }
    if (::fstat(descriptor, &status) != 0) {
        return Failure(path, ErrnoText());
    }
    if (!S_ISREG(status.st_mode)) {
        return Failure(path, NotRegularFile(status.st_mode));
    }
    if (static_cast<std::uintmax_t>(status.st_size) > MaxFileBytes) {
        return Failure(path, "the file is too large");
    }
    try {
        Bytes bytes(static_cast<std::size_t>(status.st_size));
        std::size_t have = 0;
        while (have < bytes.size()) {
            const ssize_t got = ::read(descriptor, bytes.data() + have, bytes.size() - have);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                return Failure(path, ErrnoText());
            }
            if (got == 0) {
                return Failure(path, "the file became shorter while it was read");
            }
            have += static_cast<std::size_t>(got);
        }
        return ReadPictureBytes(bytes, path, colourAs);
    } catch (const std::bad_alloc&) {
        return Failure(path, "not enough memory");
    }
}

GreyPicture ReadPictureBytes(const Bytes& bytes, const std::string& path, ColourAs colourAs) {
    try {
        if (StartsWith(bytes, "\x89PNG")) {
            return ReadPng(bytes, path, colourAs);
        }
        if (StartsWith(bytes, "\xFF\xD8\xFF")) {
            return ReadJpeg(bytes, path, colourAs);
        }
        if (StartsWith(bytes, "GIF8")) {
            return ReadGif(bytes, path, colourAs);
        }
        if (StartsWith(bytes, "BM")) {
            return ReadBmp(bytes, path, colourAs);
        }
    } catch (const std::bad_alloc&) {
        return Failure(path, "not enough memory");
    }
    return Failure(path, "it is no PNG, BMP, GIF or JPEG picture");
}

} // namespace stripewell::scan
