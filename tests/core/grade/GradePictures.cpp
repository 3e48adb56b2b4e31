// SPDX-License-Identifier: MIT
#include "tests/core/grade/GradePictures.h"

#include "drawing/DrawGraphic.h"
#include "tests/support/Drawing.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace stripewell::grade {

formats::Bitmap DrawnAt(const MakeInputs& inputs, formats::ExportResolution resolution) {
    const drawing::DrawnGraphic drawn =
        drawing::DrawGraphic(testing::ExportInputs(inputs, resolution));
    if (drawn.error) {
        throw std::runtime_error(drawn.error.message());
    }
    return drawn.picture;
}

formats::Bitmap Drawn(const MakeInputs& inputs, sizes::BarWidthReduction reduction) {
    drawing::GraphicInputs graphic =
        testing::ExportInputs(inputs, formats::ExportResolution::Dpi1200);
    graphic.barWidthReduction = reduction;
    const drawing::DrawnGraphic drawn = drawing::DrawGraphic(graphic);
    if (drawn.error) {
        throw std::runtime_error(drawn.error.message());
    }
    return drawn.picture;
}

std::uint8_t Level(double percent) {
    return static_cast<std::uint8_t>(std::lround(percent * 2.55));
}

scan::GreyPicture Grey(const formats::Bitmap& picture, double dotsPerInch) {
    scan::GreyPicture grey;
    grey.width = picture.width;
    grey.height = picture.height;
    grey.pixels = picture.grey();
    grey.dotsPerInchX = grey.dotsPerInchY = dotsPerInch;
    return grey;
}

scan::GreyPicture Blurred(const scan::GreyPicture& picture, double sigma) {
    const int reach = static_cast<int>(std::ceil(4 * sigma));
    std::vector<double> kernel;
    double total = 0;
    for (int d = -reach; d <= reach; ++d) {
        kernel.push_back(std::exp(-d * d / (2 * sigma * sigma)));
        total += kernel.back();
    }
    for (double& k : kernel) {
        k /= total;
    }
    const int w = picture.width;
    const int h = picture.height;
    const auto at = [&](const std::vector<double>& values, int x, int y) {
        return values[static_cast<std::size_t>(std::clamp(y, 0, h - 1)) * w +
                      static_cast<std::size_t>(std::clamp(x, 0, w - 1))];
    };
    std::vector<double> values(picture.pixels.begin(), picture.pixels.end());
    std::vector<double> across(values.size());
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            for (int d = -reach; d <= reach; ++d) {
                sum += kernel[static_cast<std::size_t>(d + reach)] * at(values, x + d, y);
            }
            across[static_cast<std::size_t>(y) * w + x] = sum;
        }
    }
    scan::GreyPicture blurred = picture;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            double sum = 0;
            for (int d = -reach; d <= reach; ++d) {
                sum += kernel[static_cast<std::size_t>(d + reach)] * at(across, x, y + d);
            }
            blurred.pixels[static_cast<std::size_t>(y) * w + x] =
                static_cast<std::uint8_t>(std::clamp(std::lround(sum), 0L, 255L));
        }
    }
    return blurred;
}

scan::GreyPicture Lit(const scan::GreyPicture& picture, double left, double right) {
    scan::GreyPicture lit = picture;
    for (int x = 0; x < picture.width; ++x) {
        const double light =
            left + (right - left) * x / std::max(1.0, static_cast<double>(picture.width - 1));
        for (int y = 0; y < picture.height; ++y) {
            std::uint8_t& v = lit.pixels[static_cast<std::size_t>(y) * picture.width + x];
            v = static_cast<std::uint8_t>(std::lround(v * light));
        }
    }
    return lit;
}

namespace {

scan::GreyPicture WhiteLike(const scan::GreyPicture& like, int width, int height) {
    scan::GreyPicture white;
    white.width = width;
    white.height = height;
    white.pixels.assign(static_cast<std::size_t>(width) * height, 255);
    white.dotsPerInchX = like.dotsPerInchX;
    white.dotsPerInchY = like.dotsPerInchY;
    return white;
}

void Paste(const scan::GreyPicture& from, scan::GreyPicture& to, int left, int top) {
    for (int y = 0; y < from.height; ++y) {
        std::copy_n(from.pixels.begin() + static_cast<long>(y) * from.width, from.width,
                    to.pixels.begin() + static_cast<long>(top + y) * to.width + left);
    }
}

} // namespace

scan::GreyPicture Beside(const scan::GreyPicture& left, const scan::GreyPicture& right, int gap) {
    scan::GreyPicture both =
        WhiteLike(left, left.width + gap + right.width, std::max(left.height, right.height));
    Paste(left, both, 0, 0);
    Paste(right, both, left.width + gap, 0);
    return both;
}

scan::GreyPicture Above(const scan::GreyPicture& top, const scan::GreyPicture& bottom, int gap) {
    scan::GreyPicture both =
        WhiteLike(top, std::max(top.width, bottom.width), top.height + gap + bottom.height);
    Paste(top, both, 0, 0);
    Paste(bottom, both, 0, top.height + gap);
    return both;
}

scan::GreyPicture Painted(const formats::Bitmap& picture, std::uint8_t bar, std::uint8_t space,
                          std::uint8_t narrowBar, std::uint8_t narrowSpace, double module) {
    scan::GreyPicture grey = Grey(picture);
    for (int y = 0; y < picture.height; ++y) {
        std::uint8_t* row = grey.pixels.data() + static_cast<std::size_t>(y) * picture.width;
        int x = 0;
        while (x < picture.width) {
            const bool dark = picture.isBlack(x, y);
            const int start = x;
            while (x < picture.width && picture.isBlack(x, y) == dark) {
                ++x;
            }
            const bool narrow = start > 0 && x < picture.width && x - start <= 1.5 * module;
            std::fill(row + start, row + x,
                      dark ? (narrow ? narrowBar : bar) : (narrow ? narrowSpace : space));
        }
    }
    return grey;
}

std::pair<int, int> BarsOnRow(const formats::Bitmap& picture, int row) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < picture.width; ++x) {
        if (picture.isBlack(x, row)) {
            first = first < 0 ? x : first;
            last = x;
        }
    }
    return {first, last};
}

formats::Bitmap Cropped(const formats::Bitmap& picture, int left, int right) {
    formats::Bitmap cropped = formats::Bitmap::White(right - left, picture.height);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = left; x < right; ++x) {
            if (picture.isBlack(x, y)) {
                cropped.setBlack(x - left, y);
            }
        }
    }
    return cropped;
}

scan::GreyPicture WithSpotInWidestBar(const formats::Bitmap& picture, std::uint8_t grey,
                                      int module) {
    const int middle = picture.height / 2;
    int widestStart = 0;
    int widest = 0;
    for (int x = 0; x < picture.width;) {
        if (!picture.isBlack(x, middle)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < picture.width && picture.isBlack(x, middle)) {
            ++x;
        }
        if (x - start > widest) {
            widest = x - start;
            widestStart = start;
        }
    }
    scan::GreyPicture spotted = Grey(picture);
    const int from = widestStart + (widest - module) / 2;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = from; x < from + module; ++x) {
            if (picture.isBlack(x, y)) {
                spotted.pixels[static_cast<std::size_t>(y) * picture.width + x] = grey;
            }
        }
    }
    return spotted;
}

scan::GreyPicture TurnedClockwise(const scan::GreyPicture& picture) {
    scan::GreyPicture turned = picture;
    turned.width = picture.height;
    turned.height = picture.width;
    std::swap(turned.dotsPerInchX, turned.dotsPerInchY);
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // (x, y) goes to (height - 1 - y, x).
            turned.pixels[static_cast<std::size_t>(x) * turned.width + (picture.height - 1 - y)] =
                picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
        }
    }
    return turned;
}

scan::GreyPicture Skewed(const scan::GreyPicture& picture, double degrees) {
    const double angle = degrees * 3.14159265358979323846 / 180;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    const double cx = (picture.width - 1) / 2.0;
    const double cy = (picture.height - 1) / 2.0;
    scan::GreyPicture skewed = picture;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            // Where the pixel comes from: turned back about the centre.
            const double fx = cx + (x - cx) * c + (y - cy) * s;
            const double fy = cy - (x - cx) * s + (y - cy) * c;
            const int x0 = static_cast<int>(std::floor(fx));
            const int y0 = static_cast<int>(std::floor(fy));
            double value = 255;
            if (x0 >= 0 && y0 >= 0 && x0 + 1 < picture.width && y0 + 1 < picture.height) {
                const auto at = [&](int px, int py) {
                    return static_cast<double>(
                        picture.pixels[static_cast<std::size_t>(py) * picture.width + px]);
                };
                const double wx = fx - x0;
                const double wy = fy - y0;
                value = (1 - wy) * ((1 - wx) * at(x0, y0) + wx * at(x0 + 1, y0)) +
                        wy * ((1 - wx) * at(x0, y0 + 1) + wx * at(x0 + 1, y0 + 1));
            }
            skewed.pixels[static_cast<std::size_t>(y) * picture.width + x] =
                static_cast<std::uint8_t>(std::lround(value));
        }
    }
    return skewed;
}

formats::Bitmap Grown(const formats::Bitmap& picture, int pixels) {
    const int left = pixels / 2;
    const int right = pixels - left;
    formats::Bitmap grown = picture;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            if (!picture.isBlack(x, y)) {
                continue;
            }
            if (x == 0 || !picture.isBlack(x - 1, y)) {
                for (int g = std::max(0, x - left); g < x; ++g) {
                    grown.setBlack(g, y);
                }
            }
            if (x + 1 == picture.width || !picture.isBlack(x + 1, y)) {
                for (int g = x + 1; g <= std::min(picture.width - 1, x + right); ++g) {
                    grown.setBlack(g, y);
                }
            }
        }
    }
    return grown;
}

} // namespace stripewell::grade
