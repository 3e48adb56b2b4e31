#include "grade/GradePicture.h"
#include "grade/Grades.h"
#include "tests/core/grade/GradePictures.h"
#include "tests/support/Drawing.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Cases whose grades are worked out here from the definitions of ISO/IEC 15416 and the EAN/UPC
// reference decode, on the pictures themselves, not from what the grader says.
namespace stripewell::grade {
namespace {

using testing::Inputs;

constexpr double Pi = 3.14159265358979323846;

// The share of a disc of radius r centred at 0 that lies between x = a and x = b.
double DiscStrip(double r, double a, double b) {
    const auto area = [r](double x) {
        x = std::clamp(x, -r, r);
        return x * std::sqrt(r * r - x * x) + r * r * std::asin(x / r);
    };
    return (area(b) - area(a)) / (Pi * r * r);
}

// The scan reflectance profile of a row of a picture whose columns are even over the aperture's
// height, as the bars of a symbol are away from their ends: each pixel column seen through the
// part of the disc over it.
std::vector<double> RowProfile(const output::GreyPicture& picture, int y, int first, int count,
                               double diameter) {
    const double r = diameter / 2;
    const int reach = static_cast<int>(std::ceil(r + 0.5));
    std::vector<double> profile;
    for (int x = first; x < first + count; ++x) {
        double sum = 0;
        for (int dx = -reach; dx <= reach; ++dx) {
            const int column = std::clamp(x + dx, 0, picture.width - 1);
            sum += DiscStrip(r, dx - 0.5, dx + 0.5) *
                   picture.pixels[static_cast<std::size_t>(y) * picture.width + column] / 2.55;
        }
        profile.push_back(sum);
    }
    return profile;
}

struct Element {
    bool bar = false;
    double reflectance = 0; // a bar's lowest, a space's highest
    int lowest = 0;         // the samples at that reflectance nearest each end
    int highest = 0;
};

// The element edges of a profile, from its first sample at first: the elements split at the
// global threshold, each edge where the profile crosses halfway between the reflectances of the
// elements either side of it, nearest the threshold's crossing.
std::vector<double> IsoEdges(const std::vector<double>& p, int first,
                             std::vector<Element>* elements = nullptr) {
    const auto [low, high] = std::minmax_element(p.begin(), p.end());
    const double gt = (*low + *high) / 2;
    std::vector<Element> seen;
    std::vector<double> crossings;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const bool bar = p[k] <= gt;
        if (seen.empty() || seen.back().bar != bar) {
            if (!seen.empty()) {
                crossings.push_back(first + k - 1 + (gt - p[k - 1]) / (p[k] - p[k - 1]));
            }
            seen.push_back({bar, p[k], static_cast<int>(k), static_cast<int>(k)});
        } else if (bar ? p[k] < seen.back().reflectance : p[k] > seen.back().reflectance) {
            seen.back().reflectance = p[k];
            seen.back().lowest = seen.back().highest = static_cast<int>(k);
        } else if (p[k] == seen.back().reflectance) {
            seen.back().highest = static_cast<int>(k);
        }
    }
    std::vector<double> edges;
    for (std::size_t c = 0; c < crossings.size(); ++c) {
        const double level = (seen[c].reflectance + seen[c + 1].reflectance) / 2;
        double edge = crossings[c];
        double nearest = 1e9;
        for (int k = seen[c].highest; k < seen[c + 1].lowest; ++k) {
            const double a = p[static_cast<std::size_t>(k)] - level;
            const double b = p[static_cast<std::size_t>(k) + 1] - level;
            if ((a > 0) != (b > 0) || a == 0) {
                const double at = first + k + (a == b ? 0.5 : a / (a - b));
                if (std::abs(at - crossings[c]) < nearest) {
                    nearest = std::abs(at - crossings[c]);
                    edge = at;
                }
            }
        }
        edges.push_back(edge);
    }
    if (elements != nullptr) {
        *elements = seen;
    }
    return edges;
}

// The decodability of a UPC-A symbol from the widths of its 59 elements: for each character, the
// margin of each distance between similar edges from the nearest threshold at a half module of
// the character's own width, over half a module; for 1, 2, 7 and 8, whose similar edges agree,
// also the margin of their bars' width from the threshold between them, 4 modules, over 1.
double UpcADecodability(const std::vector<double>& widths) {
    double decodability = 1;
    for (int c = 0; c < 12; ++c) {
        const std::size_t at = static_cast<std::size_t>(c < 6 ? 3 + 4 * c : 32 + 4 * (c - 6));
        const double* w = widths.data() + at;
        const double z = (w[0] + w[1] + w[2] + w[3]) / 7;
        int modules[2];
        for (int i = 0; i < 2; ++i) {
            const double e = w[i] + w[i + 1];
            modules[i] = static_cast<int>(std::floor(e / z + 0.5));
            decodability =
                std::min(decodability, (0.5 * z - std::abs(e - modules[i] * z)) / (z / 2));
        }
        if ((modules[0] == 4 && modules[1] == 3) || (modules[0] == 3 && modules[1] == 3)) {
            const double bars = c < 6 ? w[1] + w[3] : w[0] + w[2];
            decodability = std::min(decodability, std::abs(bars - 4 * z) / z);
        }
    }
    return decodability;
}

// A UPC-A symbol drawn module by module, each the given number of pixels wide: its 95 modules,
// "1" for a bar, from its first bar's, with a quiet zone of 12 modules either side.
output::GreyPicture ModulePicture(const std::string& digits, int pixels, int height) {
    static const char* const setA[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                       "0110001", "0101111", "0111011", "0110111", "0001011"};
    std::string modules = "101";
    for (int i = 0; i < 12; ++i) {
        std::string code = setA[digits[static_cast<std::size_t>(i)] - '0'];
        if (i >= 6) {
            for (char& m : code) {
                m = m == '1' ? '0' : '1';
            }
        }
        modules += (i == 6 ? "01010" : "") + code;
    }
    modules += "101";
    output::GreyPicture picture;
    picture.width = (95 + 24) * pixels;
    picture.height = height;
    picture.pixels.assign(static_cast<std::size_t>(picture.width) * height, 255);
    for (int y = 0; y < height; ++y) {
        for (std::size_t m = 0; m < modules.size(); ++m) {
            if (modules[m] == '1') {
                std::fill_n(picture.pixels.begin() + static_cast<long>(y) * picture.width +
                                static_cast<long>((12 + m) * static_cast<std::size_t>(pixels)),
                            pixels, 0);
            }
        }
    }
    return picture;
}

// The symbol is out of focus, its edges soft: measured between the crossings of the global
// threshold its elements keep nearly their widths, but ISO places each edge halfway between the
// reflectances of the elements either side, where a narrow element that never reaches full
// contrast shows narrower or wider. The grader's decodability on every line is what the
// definition gives on that line's own profile, computed here from the picture through a disc of
// 0.150 mm; a picture lit unevenly likewise.
TEST(Definitions, DecodabilityIsMeasuredBetweenIsoEdges) {
    const output::GreyPicture sharp = Grey(
        DrawnAt(Inputs(SymbolType::UpcA, "71234567890"), output::ExportResolution::Dpi600), 600);
    const struct {
        const char* name;
        output::GreyPicture picture;
    } cases[] = {
        {"blurred", Blurred(sharp, 4.5)},
        {"lit unevenly", Lit(Blurred(sharp, 2.0), 1.0, 0.45)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GradeReport report = GradePicture(c.picture, {}, c.name);
        ASSERT_FALSE(report.error) << report.error.message();
        ASSERT_EQ(report.symbols.size(), 1u);
        const GradedSymbol& symbol = report.symbols.front();
        ASSERT_EQ(symbol.frame.along.x, 1);
        for (const ScanLineGrade& line : symbol.main.lines) {
            const int y = static_cast<int>(symbol.frame.origin.y + line.t);
            const int count = static_cast<int>(line.profile.size());
            const int from = static_cast<int>(symbol.frame.origin.x) + line.first;
            const std::vector<double> profile =
                RowProfile(c.picture, y, from, count, 0.150 / 25.4 * 600);
            const std::vector<double> edges = IsoEdges(profile, line.first);
            // The symbol's 60 edges from its first bar's, the first crossing into a bar.
            ASSERT_GE(edges.size(), 60u);
            std::vector<double> widths;
            for (std::size_t e = 0; e < 59; ++e) {
                widths.push_back(edges[e + 1] - edges[e]);
            }
            const double expected = UpcADecodability(widths);
            EXPECT_NEAR(line.decodability.value, expected, 0.01) << line.t;
            EXPECT_EQ(line.decodability.grade, DecodabilityGrade(expected)) << line.t;
        }
    }
}

} // namespace
} // namespace stripewell::grade

namespace stripewell::grade {
namespace {

// Every module one pixel wide, black on white, the quiet zones in full: through an aperture no
// wider than a pixel (half a module without a resolution, 0.150 mm at 96 dpi) each element
// shows its full reflectance and edges fall between pixels, so every parameter is an A: SC 100,
// ECmin 100, MOD 1, defects 0, decodability 1. Wider modules, the same.
TEST(Definitions, OnePixelModulesGradeA) {
    for (const int pixels : {1, 2, 3}) {
        for (const double dpi : {0.0, 96.0}) {
            SCOPED_TRACE(std::to_string(pixels) + " pixels, " + std::to_string(dpi) + " dpi");
            output::GreyPicture picture = ModulePicture("036000291452", pixels, 60 * pixels);
            picture.dotsPerInchX = picture.dotsPerInchY = dpi;
            const GradeReport report = GradePicture(picture, {}, "modules");
            ASSERT_FALSE(report.error) << report.error.message();
            ASSERT_EQ(report.symbols.size(), 1u);
            const GradedPart& part = report.symbols.front().main;
            ASSERT_EQ(part.failure, "");
            EXPECT_NEAR(part.module, pixels, 1e-9);
            for (const ScanLineGrade& line : part.lines) {
                EXPECT_EQ(line.digits, "036000291452") << line.failure;
                EXPECT_NEAR(line.symbolContrast.value, 100, 1e-9);
                EXPECT_NEAR(line.edgeContrast.value, 100, 1e-9);
                EXPECT_NEAR(line.decodability.value, 1, 1e-9);
                EXPECT_EQ(line.grade, GradeA);
            }
            EXPECT_EQ(report.grade, 4);
        }
    }
}

} // namespace
} // namespace stripewell::grade
