// SPDX-License-Identifier: MIT
#include "grade/GradePicture.h"
#include "grade/GradeReport.h"
#include "grade/Grades.h"
#include "tests/core/grade/GradePictures.h"
#include "tests/support/Drawing.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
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
std::vector<double> RowProfile(const scan::GreyPicture& picture, int y, int first, int count,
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
                crossings.push_back(first + static_cast<double>(k) - 1 +
                                    (gt - p[k - 1]) / (p[k] - p[k - 1]));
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

// The modules of each digit in set A, the left half of UPC-A, "1" a bar; the right half's set C
// is its complement.
constexpr const char* SetA[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                "0110001", "0101111", "0111011", "0110111", "0001011"};

// A character's element widths in modules, from its code.
std::vector<int> Runs(const std::string& code) {
    std::vector<int> runs;
    for (std::size_t i = 0; i < code.size(); ++i) {
        if (i == 0 || code[i] != code[i - 1]) {
            runs.push_back(0);
        }
        ++runs.back();
    }
    return runs;
}

// The decodability of a UPC-A symbol from the widths of its 59 elements: for each character, the
// margin of each distance between similar edges from the nearest threshold at a half module of
// the character's own width, over half a module; where two digits of the set share those
// distances (1 and 7, 2 and 8), also the margin of the character's two bars from halfway between
// theirs, over half the difference.
double UpcADecodability(const std::vector<double>& widths) {
    double decodability = 1;
    for (int c = 0; c < 12; ++c) {
        const bool right = c >= 6;
        const std::size_t at = static_cast<std::size_t>(right ? 32 + 4 * (c - 6) : 3 + 4 * c);
        const double* w = widths.data() + at;
        const double z = (w[0] + w[1] + w[2] + w[3]) / 7;
        int modules[2];
        for (int i = 0; i < 2; ++i) {
            const double e = w[i] + w[i + 1];
            modules[i] = static_cast<int>(std::floor(e / z + 0.5));
            decodability =
                std::min(decodability, (0.5 * z - std::abs(e - modules[i] * z)) / (z / 2));
        }
        // The digits of the set with these distances, and the modules of their bars.
        std::vector<int> bars;
        for (const char* a : SetA) {
            std::string code = a;
            if (right) {
                for (char& m : code) {
                    m = m == '1' ? '0' : '1';
                }
            }
            const std::vector<int> runs = Runs(code);
            if (runs[0] + runs[1] == modules[0] && runs[1] + runs[2] == modules[1]) {
                bars.push_back(right ? runs[0] + runs[2] : runs[1] + runs[3]);
            }
        }
        if (bars.size() == 2) {
            const double measured = right ? w[0] + w[2] : w[1] + w[3];
            const double halfway = (bars[0] + bars[1]) / 2.0 * z;
            decodability = std::min(decodability, std::abs(measured - halfway) /
                                                      (std::abs(bars[0] - bars[1]) / 2.0 * z));
        }
    }
    return decodability;
}

// A UPC-A symbol drawn module by module, each the given number of pixels wide: its 95 modules,
// "1" for a bar, from its first bar's, with a quiet zone of 12 modules either side.
scan::GreyPicture ModulePicture(const std::string& digits, int pixels, int height) {
    std::string modules = "101";
    for (int i = 0; i < 12; ++i) {
        std::string code = SetA[digits[static_cast<std::size_t>(i)] - '0'];
        if (i >= 6) {
            for (char& m : code) {
                m = m == '1' ? '0' : '1';
            }
        }
        modules += (i == 6 ? "01010" : "") + code;
    }
    modules += "101";
    scan::GreyPicture picture;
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
    const scan::GreyPicture sharp = Grey(
        DrawnAt(Inputs(SymbolType::UpcA, "71234567890"), formats::ExportResolution::Dpi600), 600);
    const struct {
        const char* name;
        scan::GreyPicture picture;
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
            scan::GreyPicture picture = ModulePicture("036000291452", pixels, 60 * pixels);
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

// One sample a pixel, at its centre, by design: 2-pixel modules through 0.150 mm at 300 dpi, 1.77
// pixels, see a narrow space from one of its pixels, the disc reaching into the bar beside it,
// where finer sampling would see it from its middle, between its pixels, and the disc would stay
// inside it. The edge contrast between a narrow space and a narrow bar is what the disc's share
// over the element's two pixels gives: 68 %, not 100 %, as the man page says.
TEST(Definitions, TwoPixelModulesLoseEdgeContrastToOneSampleAPixel) {
    scan::GreyPicture picture = ModulePicture("036000291452", 2, 120);
    picture.dotsPerInchX = picture.dotsPerInchY = 300;
    const GradeReport report = GradePicture(picture, {}, "modules");
    ASSERT_FALSE(report.error) << report.error.message();
    ASSERT_EQ(report.symbols.size(), 1u);
    const double r = 0.150 / 25.4 * 300 / 2;
    const double seen = DiscStrip(r, -0.5, 0.5) + DiscStrip(r, 0.5, 1.5);
    for (const ScanLineGrade& line : report.symbols.front().main.lines) {
        EXPECT_NEAR(line.edgeContrast.value, (2 * seen - 1) * 100, 0.3); // a grid of the disc
        EXPECT_NEAR(line.edgeContrast.value, 68, 0.5);
    }
}

} // namespace
} // namespace stripewell::grade

namespace stripewell::grade {
namespace {

// The grades of the definitions: 4 (A) to 0 (F).
int Banded(double value, std::initializer_list<double> atLeast) {
    int grade = 4;
    for (const double bound : atLeast) {
        if (value >= bound) {
            return grade;
        }
        --grade;
    }
    return 0;
}

struct LineByDefinition {
    double rMax = 0;
    double rMin = 0;
    double contrast = 0;
    double ecMin = 0;
    double modulation = 0;
    double defects = 0;
    double decodability = 0;
    bool quietZones = false;
    int grade = 0;
};

// A UPC-A symbol's scan line graded from its profile by the definitions: Rmax and Rmin over the
// symbol and its 9-module quiet zones, the global threshold halfway, the elements between its
// crossings with their reflectances, the edge contrast of each two neighbours, each element's
// non-uniformity (its highest peak less its lowest valley inside it), and the decodability
// between ISO edges.
LineByDefinition GradeByDefinition(const std::vector<double>& whole, int first) {
    const std::vector<double> edges = IsoEdges(whole, first);
    if (edges.size() < 60) {
        return {};
    }
    const double x = (edges[59] - edges[0]) / 95;
    const int from = std::max(0, static_cast<int>(std::ceil(edges[0] - 9 * x - first)));
    const int to = std::min(static_cast<int>(whole.size()) - 1,
                            static_cast<int>(std::floor(edges[59] + 9 * x - first)));
    if (to <= from) {
        return {};
    }
    const std::vector<double> p(whole.begin() + from, whole.begin() + to + 1);
    std::vector<Element> elements;
    const std::vector<double> inside = IsoEdges(p, first + from, &elements);
    LineByDefinition line;
    const auto [low, high] = std::minmax_element(p.begin(), p.end());
    line.rMax = *high;
    line.rMin = *low;
    line.contrast = *high - *low;
    line.ecMin = line.contrast;
    double ernMax = 0;
    for (std::size_t e = 0; e < elements.size(); ++e) {
        if (e > 0) {
            line.ecMin = std::min(line.ecMin,
                                  std::abs(elements[e].reflectance - elements[e - 1].reflectance));
        }
        // Inside the element: the samples between the crossings either side of it.
        const double left = e == 0 ? first + from - 1 : inside[e - 1];
        const double right = e < inside.size() ? inside[e] : first + to + 1;
        std::vector<double> samples;
        for (int k = 0; k < static_cast<int>(p.size()); ++k) {
            if (first + from + k > left && first + from + k < right) {
                samples.push_back(p[static_cast<std::size_t>(k)]);
            }
        }
        double peak = -1e9;
        double valley = 1e9;
        for (std::size_t k = 1; k + 1 < samples.size(); ++k) {
            if (samples[k] > samples[k - 1] && samples[k] >= samples[k + 1]) {
                peak = std::max(peak, samples[k]);
            }
            if (samples[k] < samples[k - 1] && samples[k] <= samples[k + 1]) {
                valley = std::min(valley, samples[k]);
            }
        }
        if (!samples.empty() && !elements[e].bar && valley < 1e9) {
            ernMax = std::max(ernMax, *std::max_element(samples.begin(), samples.end()) - valley);
        }
        if (!samples.empty() && elements[e].bar && peak > -1e9) {
            ernMax = std::max(ernMax, peak - *std::min_element(samples.begin(), samples.end()));
        }
    }
    line.modulation = line.ecMin / line.contrast;
    line.defects = ernMax / line.contrast;
    std::vector<double> widths;
    for (std::size_t e = 0; e < 59; ++e) {
        widths.push_back(edges[e + 1] - edges[e]);
    }
    line.decodability = UpcADecodability(widths);
    // The quiet zones: light for 9 modules either side, no crossing in them, and as much
    // picture.
    line.quietZones = inside.size() == 60 && !elements.front().bar && !elements.back().bar &&
                      edges[0] - (first + from - 0.5) >= 9 * x - 0.5 &&
                      (first + to + 0.5) - edges[59] >= 9 * x - 0.5;
    line.grade = std::min({Banded(line.contrast, {70, 55, 40, 20}), line.quietZones ? 4 : 0,
                           line.rMin <= line.rMax / 2 ? 4 : 0, line.ecMin >= 15 ? 4 : 0,
                           Banded(line.modulation, {0.70, 0.60, 0.50, 0.40}),
                           Banded(-line.defects, {-0.15, -0.20, -0.25, -0.30}),
                           Banded(line.decodability, {0.62, 0.50, 0.37, 0.25})});
    return line;
}

// Each of the report's UPC-A symbols, upright, graded line by line by the definitions on the
// picture itself: its grade the mean of its lines'.
::testing::AssertionResult GradesAsDefined(const scan::GreyPicture& picture,
                                           const GradedSymbol& symbol, double& grade) {
    double sum = 0;
    for (const ScanLineGrade& line : symbol.main.lines) {
        const int y = static_cast<int>(symbol.frame.origin.y + line.t);
        const int from = static_cast<int>(symbol.frame.origin.x) + line.first;
        const double aperture =
            picture.statesResolution() ? 0.150 / 25.4 * picture.dotsPerInchX : 10.0;
        const LineByDefinition defined = GradeByDefinition(
            RowProfile(picture, y, from, static_cast<int>(line.profile.size()), aperture),
            line.first);
        if (symbol.frame.along.x != 1 || symbol.frame.across.y != 1) {
            return ::testing::AssertionFailure()
                   << symbol.main.digits << " is not upright: along " << symbol.frame.along.x
                   << ", " << symbol.frame.along.y << " from " << symbol.frame.origin.x << ", "
                   << symbol.frame.origin.y;
        }
        if (line.grade != defined.grade ||
            std::abs(line.modulation.value - defined.modulation) > 0.01 ||
            std::abs(line.symbolContrast.value - defined.contrast) > 0.5) {
            return ::testing::AssertionFailure()
                   << symbol.main.digits << " line at " << line.t << " grades "
                   << LetterOf(line.grade) << " (SC " << line.symbolContrast.value << ", MOD "
                   << line.modulation.value << ", V " << line.decodability.value << ", "
                   << line.failure << "); the definitions give " << LetterOf(defined.grade)
                   << " (SC " << defined.contrast << ", MOD " << defined.modulation << ", V "
                   << defined.decodability << ", defects " << defined.defects << ", quiet zones "
                   << (defined.quietZones ? "A" : "F") << ")";
        }
        sum += defined.grade;
    }
    grade = sum / static_cast<double>(symbol.main.lines.size());
    return ::testing::AssertionSuccess();
}

// Every symbol on a picture is found and graded, the picture's grade the lowest of theirs: a
// clean symbol beside or above a grey one (bars at 60 %, over half of Rmax: Rmin fails), two
// different symbols, and a faint copy of a number (bars at 40 %, spaces and quiet zones at 70 %:
// Rmin over half of Rmax, an F) above or under a clean one. Each symbol's lines grade as the
// definitions give on the picture.
TEST(Definitions, EverySymbolIsGradedAndThePictureHasTheLowestGrade) {
    const formats::Bitmap a = Drawn(Inputs(SymbolType::UpcA, "71234567890"));
    const formats::Bitmap other = Drawn(Inputs(SymbolType::UpcA, "03600029145"));
    const formats::Bitmap e = Drawn(Inputs(SymbolType::UpcE, "4252614"));
    const scan::GreyPicture clean = Grey(a);
    const scan::GreyPicture greyE = Painted(e, Level(60), 255, Level(60), 255, 20);
    const scan::GreyPicture faint = Painted(a, Level(40), Level(70), Level(40), Level(70), 20);
    const scan::GreyPicture faintOther =
        Painted(other, Level(40), Level(70), Level(40), Level(70), 20);
    const struct {
        const char* name;
        scan::GreyPicture picture;
        std::vector<std::string> digits; // of every symbol, in any order
    } cases[] = {
        {"UPC-A beside a grey UPC-E", Beside(clean, greyE), {"712345678904", "04252614"}},
        {"UPC-A above a grey UPC-E", Above(clean, greyE), {"712345678904", "04252614"}},
        {"two different UPC-A", Beside(clean, faintOther), {"712345678904", "036000291452"}},
        {"two clean copies side by side", Beside(clean, clean), {"712345678904", "712345678904"}},
        {"a faint copy above a clean one", Above(faint, clean), {"712345678904", "712345678904"}},
        {"a clean copy above a faint one", Above(clean, faint), {"712345678904", "712345678904"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GradeReport report = GradePicture(c.picture, {}, c.name);
        ASSERT_FALSE(report.error) << report.error.message();
        std::vector<std::string> found;
        double lowest = 4;
        for (const GradedSymbol& symbol : report.symbols) {
            found.push_back(symbol.main.digits);
            ASSERT_EQ(symbol.main.failure, "");
            ASSERT_EQ(symbol.main.lines.size(), 10u);
            double defined = 0;
            if (symbol.format == "UPC-A") {
                ASSERT_TRUE(GradesAsDefined(c.picture, symbol, defined));
            } else {
                // Every line of the grey UPC-E: Rmin 60 % over half of Rmax, an F.
                for (const ScanLineGrade& line : symbol.main.lines) {
                    EXPECT_NEAR(line.rMin.value, Level(60) / 2.55, 1e-6);
                    EXPECT_EQ(line.grade, 0);
                }
            }
            EXPECT_NEAR(symbol.grade, defined, 1e-9) << symbol.main.digits;
            lowest = std::min(lowest, defined);
        }
        std::sort(found.begin(), found.end());
        std::vector<std::string> expected = c.digits;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected);
        EXPECT_NEAR(report.grade, lowest, 1e-9);
    }
}

// Symbols that ZXing-cpp does not find and the reference decode reads are graded: a sharp symbol
// under light that falls across the picture to 30 % (its modulation 0.55, a C), and our own export
// with its bars narrowed by 40 % of a module, whose 1s and 7s lie 0.2 modules from telling apart
// (decodability 0.2, an F).
TEST(Definitions, WhatTheReferenceDecodeReadsIsGraded) {
    const scan::GreyPicture sharp = Grey(
        DrawnAt(Inputs(SymbolType::UpcA, "71234567890"), formats::ExportResolution::Dpi600), 600);
    const struct {
        const char* name;
        scan::GreyPicture picture;
    } cases[] = {
        {"light falling to 30 %", Lit(sharp, 1.0, 0.3)},
        {"bars narrowed by 40 %",
         Grey(Drawn(Inputs(SymbolType::UpcA, "71234567890"), {40, units::Unit::Percent}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const GradeReport report = GradePicture(c.picture, {}, c.name);
        ASSERT_FALSE(report.error) << report.error.message();
        ASSERT_EQ(report.symbols.size(), 1u);
        const GradedSymbol& symbol = report.symbols.front();
        ASSERT_EQ(symbol.main.failure, "");
        double defined = 0;
        ASSERT_TRUE(GradesAsDefined(c.picture, symbol, defined));
        EXPECT_NEAR(symbol.grade, defined, 1e-9);
        EXPECT_NEAR(report.grade, defined, 1e-9);
    }
}

} // namespace
} // namespace stripewell::grade

namespace stripewell::grade {
namespace {

// The picture with the gap between its symbol's last bar, the 30th dark run on the middle row,
// and its add-on's first bar made the given number of pixels wide.
formats::Bitmap WithAddOnGap(const formats::Bitmap& drawn, int gap) {
    const int y = drawn.height / 2;
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < drawn.width;) {
        if (!drawn.isBlack(x, y)) {
            ++x;
            continue;
        }
        const int start = x;
        while (x < drawn.width && drawn.isBlack(x, y)) {
            ++x;
        }
        runs.emplace_back(start, x);
    }
    const int end = runs.at(29).second;
    const int shift = gap - (runs.at(30).first - end);
    formats::Bitmap moved = formats::Bitmap::White(drawn.width + shift, drawn.height);
    for (int row = 0; row < drawn.height; ++row) {
        for (int x = 0; x < moved.width; ++x) {
            const int from = x < end + 20 ? x : x - shift;
            if (from >= end + 20 || x < end + 20) {
                if (from >= 0 && from < drawn.width && drawn.isBlack(from, row)) {
                    moved.setBlack(x, row);
                }
            }
        }
    }
    return moved;
}

// Add-ons at gaps of 6, 11, 12, 12.4 and 13 modules: each is found and graded, and its gap given.
// GS1 allows 7 to 12: within them the clean add-on grades A, and so the symbol; outside them the
// add-on's quiet zone fails on every line, an F, and the symbol with it (at 6 the symbol's own
// right quiet zone, the gap, is short too).
TEST(Definitions, EveryAddOnIsGradedAndAGapOutsideSevenToTwelveModulesFails) {
    const formats::Bitmap drawn = Drawn(Inputs(
        SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495", BarHeight::D, false));
    const struct {
        double modules;
        int grade; // of the add-on and the symbol
    } cases[] = {{6, 0}, {11, 4}, {12, 4}, {12.4, 0}, {13, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.modules);
        const GradeReport report = GradePicture(
            Grey(WithAddOnGap(drawn, static_cast<int>(std::lround(c.modules * 20)))), {}, "gap");
        ASSERT_FALSE(report.error) << report.error.message();
        ASSERT_EQ(report.symbols.size(), 1u);
        const GradedSymbol& symbol = report.symbols.front();
        ASSERT_TRUE(symbol.addOn.has_value());
        EXPECT_EQ(symbol.addOn->digits, "54495");
        EXPECT_EQ(symbol.addOn->failure, "");
        EXPECT_NEAR(symbol.addOnGap, c.modules, 0.05);
        ASSERT_EQ(symbol.addOn->lines.size(), 10u);
        for (const ScanLineGrade& line : symbol.addOn->lines) {
            EXPECT_EQ(line.digits, "54495") << line.failure;
            EXPECT_EQ(line.quietZones.grade, c.grade);
        }
        EXPECT_EQ(symbol.addOn->grade, c.grade);
        EXPECT_EQ(symbol.grade, c.grade);
        EXPECT_EQ(report.grade, c.grade);
        const std::string named = c.grade == 0 ? ", outside GS1's 7 to 12" : " (7 to 12)";
        EXPECT_NE(GradeReportText(report).find("modules" + named), std::string::npos);
    }
}

} // namespace
} // namespace stripewell::grade

namespace stripewell::grade {
namespace {

// The picture as a 24-bit BMP file stating 1200 dpi, its black pixels in the colour given.
void WriteColourBmp(const std::filesystem::path& file, const formats::Bitmap& picture,
                    std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
    const std::size_t stride = (static_cast<std::size_t>(picture.width) * 3 + 3) / 4 * 4;
    const std::size_t size = 54 + stride * static_cast<std::size_t>(picture.height);
    std::string bytes(size, '\0');
    const auto put = [&](std::size_t at, std::uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (8 * i) & 0xff);
        }
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<std::uint32_t>(size), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(picture.width), 4);
    put(22, static_cast<std::uint32_t>(picture.height), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    put(38, 47244, 4); // 1200 dpi
    put(42, 47244, 4);
    for (int y = 0; y < picture.height; ++y) {
        const std::size_t row = 54 + stride * static_cast<std::size_t>(picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x) {
            const bool dark = picture.isBlack(x, y);
            const std::size_t at = row + 3 * static_cast<std::size_t>(x);
            bytes[at] = static_cast<char>(dark ? blue : 255);
            bytes[at + 1] = static_cast<char>(dark ? green : 255);
            bytes[at + 2] = static_cast<char>(dark ? red : 255);
        }
    }
    std::ofstream(file, std::ios::binary) << bytes;
}

// Red bars, RGB 200, 30, 30, on white: a scanner's red light of 670 nm sees them at 200 / 255 =
// 78.4 % reflectance, over half of Rmax, 100 %, so Rmin fails (F), and SC is 21.6 % (D); their
// luminance, 31.7 %, would have given SC 68.3 %, a B. The picture's red is read, and the report
// says so. Black bars read the same either way.
TEST(Definitions, AtSixHundredSeventyNanometresColoursAreReadAsTheirRed) {
    const testing::TempDir folder;
    const formats::Bitmap drawn = Drawn(Inputs(SymbolType::UpcA, "71234567890"));
    const struct {
        const char* name;
        std::uint8_t rgb[3];
        bool colour;
        double rMin; // per cent
        int grade;
    } cases[] = {
        {"red.bmp", {200, 30, 30}, true, 200 / 2.55, 0},
        {"black.bmp", {0, 0, 0}, false, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder.path() / c.name;
        WriteColourBmp(file, drawn, c.rgb[0], c.rgb[1], c.rgb[2]);
        const GradeReport report = GradePictureFile(file.string(), {});
        ASSERT_FALSE(report.error) << report.error.message();
        EXPECT_EQ(report.colourAs, scan::ColourAs::Red);
        EXPECT_EQ(report.colour, c.colour);
        ASSERT_EQ(report.symbols.size(), 1u);
        for (const ScanLineGrade& line : report.symbols.front().main.lines) {
            EXPECT_NEAR(line.rMax, 100, 1e-9);
            EXPECT_NEAR(line.rMin.value, c.rMin, 1e-9);
            EXPECT_NEAR(line.symbolContrast.value, 100 - c.rMin, 1e-9);
            EXPECT_EQ(line.rMin.grade, c.colour ? 0 : 4);
            EXPECT_EQ(line.symbolContrast.grade, Banded(100 - c.rMin, {70, 55, 40, 20}));
            EXPECT_EQ(line.grade, c.grade);
        }
        EXPECT_EQ(report.grade, c.grade);
        const std::string said =
            c.colour ? "670 nm is stated: the picture's colours are read as their red, as red "
                       "light shows them."
                     : "a picture has no light, 670 nm is stated.";
        EXPECT_NE(GradeReportText(report).find(said), std::string::npos);
    }
}

} // namespace
} // namespace stripewell::grade

namespace stripewell::grade {
namespace {

// Past the symbol the light fades, from 2 modules after its last bar, in a straight line to 30 %
// at 14 and so on: the quiet zone is as wide as the profile stays above the global threshold,
// halfway between Rmax (100) and Rmin (0), which it leaves at 2 + 12 * 50 / 70 = 10.57 modules,
// enough. (The fading light is no element of the symbol: halfway between its reflectances, 100
// and 30, would put its edge at 8 modules.) Light that fades from 1 module to 0 % at 9 leaves
// the threshold at 5 modules, too few.
TEST(Definitions, AQuietZoneReachesAsFarAsTheLightStaysAboveTheThreshold) {
    const formats::Bitmap drawn = Drawn(
        Inputs(SymbolType::UpcA, "71234567890", SupplementKind::None, "", BarHeight::D, false));
    const int lastBar = BarsOnRow(drawn, drawn.height / 2).second;
    const struct {
        double from; // modules after the last bar
        double to;
        double darkest; // per cent
        double quietRight;
        int grade;
    } cases[] = {{2, 14, 30, 2 + 12 * 50.0 / 70, 4}, {1, 9, 0, 5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.darkest);
        scan::GreyPicture picture = Grey(drawn);
        for (int x = lastBar + 1; x < picture.width; ++x) {
            const double modules = (x + 0.5 - (lastBar + 1)) / 20;
            const double share = std::clamp((modules - c.from) / (c.to - c.from), 0.0, 1.0);
            const double percent = 100 - (100 - c.darkest) * share;
            for (int y = 0; y < picture.height; ++y) {
                picture.pixels[static_cast<std::size_t>(y) * picture.width + x] = Level(percent);
            }
        }
        const GradeReport report = GradePicture(picture, {}, "fading");
        ASSERT_FALSE(report.error) << report.error.message();
        ASSERT_EQ(report.symbols.size(), 1u);
        for (const ScanLineGrade& line : report.symbols.front().main.lines) {
            EXPECT_NEAR(line.quietRight, c.quietRight, 0.05);
            EXPECT_EQ(line.quietZones.grade, c.grade);
        }
    }
}

} // namespace
} // namespace stripewell::grade
