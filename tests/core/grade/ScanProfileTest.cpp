// SPDX-License-Identifier: MIT
#include "grade/ScanProfile.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <utility>

namespace stripewell::grade {
namespace {

scan::GreyPicture Picture(int width, int height, std::uint8_t value) {
    scan::GreyPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(width) * height, value);
    return picture;
}

// Each pixel's share of the disc, by its place.
std::map<std::pair<int, int>, double> Shares(const Aperture& aperture) {
    std::map<std::pair<int, int>, double> shares;
    for (const ApertureRun& run : aperture.runs) {
        for (int i = 0; i < run.count; ++i) {
            shares[{run.first + i, run.dy}] = run.weight;
        }
    }
    return shares;
}

// From a disc smaller than a pixel to one of hundreds: the shares sum to 1, are the same in each
// quarter of the disc turned or mirrored, and reach no pixel outside it.
TEST(ScanProfile, TheApertureIsADiscWhoseSharesSumToOne) {
    for (const double diameter : {0.4, 1.0, 3.0, 7.087, 10.0, 50.5, 301.0, 601.0}) {
        SCOPED_TRACE(diameter);
        const Aperture aperture = MakeAperture(diameter);
        const auto shares = Shares(aperture);
        double total = 0;
        for (const auto& [at, share] : shares) {
            total += share;
            const auto [dx, dy] = at;
            ASSERT_LE(
                std::hypot(std::max(0.0, std::abs(dx) - 0.5), std::max(0.0, std::abs(dy) - 0.5)),
                std::max(diameter / 2, 0.5));
            for (const std::pair<int, int>& twin :
                 {std::pair{-dx, dy}, std::pair{dx, -dy}, std::pair{dy, dx}}) {
                ASSERT_TRUE(shares.contains(twin));
                ASSERT_DOUBLE_EQ(shares.at(twin), share);
            }
        }
        EXPECT_NEAR(total, 1, 1e-9);
        // A wide disc is a few runs a row, not a weight for every pixel of its square.
        EXPECT_LE(aperture.runs.size(), 7u * (2u * static_cast<std::size_t>(aperture.radius) + 1));
    }
}

// A grey field is seen as its grey through any aperture; across an edge from black to white the
// two samples beside it add up to 100 %, as the disc is symmetric; and on a picture of noise the
// profile is each pixel's reflectance times its share, added up, whatever the runs are.
TEST(ScanProfile, TheProfileIsTheMeanTheApertureSees) {
    const SymbolFrame frame{{0, 0}, {1, 0}, {0, 1}};
    for (const double diameter : {1.0, 7.087, 61.0, 301.0}) {
        SCOPED_TRACE(diameter);
        const Aperture aperture = MakeAperture(diameter);

        const scan::GreyPicture grey = Picture(400, 400, 128);
        const ReflectanceView greyView(grey, frame, {});
        for (const double sample : ScanProfile(greyView, aperture, 200, 0, 400)) {
            ASSERT_NEAR(sample, 128 / 2.55, 1e-9);
        }

        scan::GreyPicture edge = Picture(400, 400, 0);
        for (int y = 0; y < 400; ++y) {
            std::fill_n(edge.pixels.begin() + y * 400 + 200, 200, 255);
        }
        const ReflectanceView edgeView(edge, frame, {});
        const std::vector<double> profile = ScanProfile(edgeView, aperture, 200, 150, 100);
        EXPECT_NEAR(profile[49] + profile[50], 100, 1e-9);
        for (std::size_t i = 1; i < profile.size(); ++i) {
            ASSERT_GE(profile[i], profile[i - 1] - 1e-9);
        }

        scan::GreyPicture noise = Picture(500, 500, 0);
        std::mt19937 random(7);
        for (std::uint8_t& value : noise.pixels) {
            value = static_cast<std::uint8_t>(random() % 256);
        }
        const ReflectanceView noiseView(noise, frame, {});
        const int first = 100;
        const std::vector<double> seen = ScanProfile(noiseView, aperture, 250, first, 300);
        for (const int k : {0, 1, 150, 299}) {
            double expected = 0;
            for (const ApertureRun& run : aperture.runs) {
                for (int i = 0; i < run.count; ++i) {
                    expected += run.weight * noiseView.At(first + k + run.first + i, 250 + run.dy);
                }
            }
            EXPECT_NEAR(seen[static_cast<std::size_t>(k)], expected, 1e-9) << k;
        }
    }
}

} // namespace
} // namespace stripewell::grade
