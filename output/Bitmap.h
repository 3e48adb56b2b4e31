#pragma once

#include <cstdint>
#include <vector>

namespace stripewell::output {

// A black and white picture, one byte per pixel row by row: 0 black, 255 white.
struct Bitmap {
    static constexpr std::uint8_t Black = 0;
    static constexpr std::uint8_t White = 255;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
    bool isBlack(int x, int y) const { return at(x, y) == Black; }
};

} // namespace stripewell::output
