// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stripewell::formats {

// A black and white picture, eight pixels a byte with the leftmost in the high bit, row by row
// from the top; a set bit is white. Each row starts on a byte of its own, and the bits past the
// right edge are white, so two pictures of the same pixels hold the same bytes. This is the row
// form of 1-bit PNG and BMP files, which take the rows as they are.
struct Bitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;

    // An all-white picture; throws std::bad_alloc when it does not fit in memory.
    static Bitmap White(int width, int height) {
        Bitmap picture;
        picture.width = width;
        picture.height = height;
        picture.bits.assign(picture.stride() * static_cast<std::size_t>(height), 0xFF);
        return picture;
    }

    std::size_t stride() const { return (static_cast<std::size_t>(width) + 7) / 8; }
    std::uint8_t* row(int y) { return bits.data() + static_cast<std::size_t>(y) * stride(); }
    const std::uint8_t* row(int y) const {
        return bits.data() + static_cast<std::size_t>(y) * stride();
    }

    bool isBlack(int x, int y) const { return (row(y)[x >> 3] & (0x80u >> (x & 7))) == 0; }
    void setBlack(int x, int y) {
        row(y)[x >> 3] &= static_cast<std::uint8_t>(~(0x80u >> (x & 7)));
    }

    // One byte a pixel, 0 black and 255 white, as decoders and greyscale writers take them.
    void greyRow(int y, std::uint8_t* out) const {
        const std::uint8_t* bytes = row(y);
        for (int x = 0; x < width; ++x) {
            out[x] = (bytes[x >> 3] & (0x80u >> (x & 7))) != 0 ? 255 : 0;
        }
    }
    std::vector<std::uint8_t> grey() const {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) *
                                         static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            greyRow(y,
                    pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
        }
        return pixels;
    }

    // A picture from one byte a pixel: under 128 is black.
    static Bitmap FromGrey(int width, int height, const std::uint8_t* pixels,
                           std::size_t bytesPerLine) {
        Bitmap picture = White(width, height);
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* line = pixels + static_cast<std::size_t>(y) * bytesPerLine;
            for (int x = 0; x < width; ++x) {
                if (line[x] < 128) {
                    picture.setBlack(x, y);
                }
            }
        }
        return picture;
    }

    friend bool operator==(const Bitmap&, const Bitmap&) = default;
};

} // namespace stripewell::formats
