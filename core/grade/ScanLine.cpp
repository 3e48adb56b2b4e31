// SPDX-License-Identifier: MIT
#include "grade/ScanLine.h"

#include "grade/Grades.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace stripewell::grade {

namespace {

// The highest peak less the lowest valley inside one element's samples: for a space the dips
// between its peaks, for a bar the rises between its valleys; 0 for an element without them.
double NonUniformity(const std::vector<double>& samples, bool space) {
    // Turning points of runs of equal samples, the element's ends excluded.
    double lowestValley = std::numeric_limits<double>::infinity();
    double highestPeak = -std::numeric_limits<double>::infinity();
    std::size_t i = 1;
    while (i + 1 < samples.size()) {
        std::size_t end = i;
        while (end + 1 < samples.size() && samples[end + 1] == samples[i]) {
            ++end;
        }
        if (end + 1 >= samples.size()) {
            break;
        }
        const double before = samples[i - 1];
        const double after = samples[end + 1];
        if (samples[i] < before && samples[i] < after) {
            lowestValley = std::min(lowestValley, samples[i]);
        }
        if (samples[i] > before && samples[i] > after) {
            highestPeak = std::max(highestPeak, samples[i]);
        }
        i = end + 1;
    }
    const auto [lowest, highest] = std::minmax_element(samples.begin(), samples.end());
    if (space && std::isfinite(lowestValley)) {
        return *highest - lowestValley;
    }
    if (!space && std::isfinite(highestPeak)) {
        return highestPeak - *lowest;
    }
    return 0;
}

struct Crossing {
    double at = 0;
    bool intoBar = false; // from light to dark
};

} // namespace

ScanLineGrade GradeLine(std::vector<double> profile, int first, double t,
                        const LineExpectation& expected) {
    ScanLineGrade line;
    line.t = t;
    line.first = first;
    line.profile = std::move(profile);
    const std::vector<double>& p = line.profile;
    const SymbolLayout layout = LayoutOf(expected.kind);
    const int n = static_cast<int>(p.size());
    if (n < 2) {
        line.failure = "the line does not cross the picture";
        return line;
    }
    const double profileStart = first - 0.5;
    const double profileEnd = first + n - 0.5;
    const double x = expected.module;

    // The symbol and its quiet zones, as far as the picture reaches.
    line.rangeStart = std::max(profileStart, expected.firstBar - expected.quietLeft * x);
    line.rangeEnd =
        std::min(profileEnd, expected.firstBar + (layout.modules + expected.quietRight) * x);
    const int from = std::clamp(static_cast<int>(std::ceil(line.rangeStart - first)), 0, n - 1);
    const int to = std::clamp(static_cast<int>(std::floor(line.rangeEnd - first)), from, n - 1);
    const auto [lowest, highest] = std::minmax_element(p.begin() + from, p.begin() + to + 1);
    line.rMax = *highest;
    const double rMin = *lowest;
    const double contrast = line.rMax - rMin;
    line.globalThreshold = (line.rMax + rMin) / 2;
    const double gt = line.globalThreshold;

    // The elements: light above the global threshold, dark at or below it.
    std::vector<Crossing> crossings;
    for (int k = 1; k < n; ++k) {
        const bool wasLight = p[static_cast<std::size_t>(k - 1)] > gt;
        const bool isLight = p[static_cast<std::size_t>(k)] > gt;
        if (wasLight != isLight) {
            const double a = p[static_cast<std::size_t>(k - 1)];
            const double b = p[static_cast<std::size_t>(k)];
            crossings.push_back({first + k - 1 + (gt - a) / (b - a), wasLight});
        }
    }
    const int m = static_cast<int>(crossings.size());
    const auto crossingAt = [&](int c) {
        return c < 0    ? profileStart
               : c >= m ? profileEnd
                        : crossings[static_cast<std::size_t>(c)].at;
    };
    // Where each element is darkest, a bar, or lightest, a space: its reflectance and the sample
    // that has it nearest either end, so that an element crossing's search starts there.
    struct Extreme {
        double reflectance = 0;
        int first = 0; // the first and the last sample at it
        int last = 0;
    };
    std::vector<Extreme> extremes; // element e at e + 1, from the one before the first crossing
    for (int e = -1; e < m; ++e) {
        const int from = std::clamp(static_cast<int>(std::ceil(crossingAt(e) - first)), 0, n - 1);
        const int to =
            std::clamp(static_cast<int>(std::ceil(crossingAt(e + 1) - first)) - 1, from, n - 1);
        const bool space = e + 1 < m ? crossings[static_cast<std::size_t>(e + 1)].intoBar
                           : m > 0   ? !crossings.back().intoBar
                                     : p.front() > gt;
        Extreme extreme{p[static_cast<std::size_t>(from)], from, from};
        for (int k = from; k <= to; ++k) {
            const double v = p[static_cast<std::size_t>(k)];
            if (space ? v > extreme.reflectance : v < extreme.reflectance) {
                extreme = {v, k, k};
            } else if (v == extreme.reflectance) {
                extreme.last = k;
            }
        }
        extremes.push_back(extreme);
    }
    // ISO/IEC 15416's element edges: where the profile crosses halfway between the reflectances
    // of the two elements either side, (Rs + Rb) / 2, between where each has it; of several
    // crossings, the one nearest the crossing of the global threshold.
    std::vector<double> isoEdges;
    for (int c = 0; c < m; ++c) {
        const Extreme& before = extremes[static_cast<std::size_t>(c)];
        const Extreme& after = extremes[static_cast<std::size_t>(c) + 1];
        const double level = (before.reflectance + after.reflectance) / 2;
        const double gtAt = crossingAt(c);
        double edge = gtAt;
        double nearest = std::numeric_limits<double>::infinity();
        for (int k = before.last; k < after.first; ++k) {
            const double a = p[static_cast<std::size_t>(k)] - level;
            const double b = p[static_cast<std::size_t>(k) + 1] - level;
            if ((a > 0) == (b > 0) && a != 0) {
                continue;
            }
            const double at = first + k + (a == b ? 0.5 : a / (a - b));
            if (std::abs(at - gtAt) < nearest) {
                nearest = std::abs(at - gtAt);
                edge = at;
            }
        }
        isoEdges.push_back(edge);
    }
    const auto edgeAt = [&](int c) {
        return c < 0 ? profileStart : c >= m ? profileEnd : isoEdges[static_cast<std::size_t>(c)];
    };

    // The symbol starts at the bar nearest to where it should, or at the next one that decodes.
    std::vector<int> starts;
    for (int c = 0; c < m; ++c) {
        if (crossings[static_cast<std::size_t>(c)].intoBar &&
            std::abs(crossings[static_cast<std::size_t>(c)].at - expected.firstBar) <= 3 * x) {
            starts.push_back(c);
        }
    }
    std::stable_sort(starts.begin(), starts.end(), [&](int a, int b) {
        return std::abs(crossingAt(a) - expected.firstBar) <
               std::abs(crossingAt(b) - expected.firstBar);
    });
    int start = -1;
    ReferenceDecode decoded;
    for (const int c : starts) {
        if (c + layout.elements >= m) {
            continue;
        }
        std::vector<double> widths;
        for (int e = 0; e < layout.elements; ++e) {
            widths.push_back(edgeAt(c + e + 1) - edgeAt(c + e));
        }
        ReferenceDecode attempt = DecodeSymbol(expected.kind, widths);
        if (start < 0 || attempt.decoded) {
            start = c;
            decoded = std::move(attempt);
        }
        if (decoded.decoded) {
            break;
        }
    }
    if (start < 0) {
        line.failure = starts.empty() ? "no bar starts where the symbol should"
                                      : "the line ends inside the symbol";
        start = starts.empty() ? -1 : starts.front();
    } else if (!decoded.decoded) {
        line.failure = decoded.failure;
    } else if (!expected.digits.empty() && decoded.digits != expected.digits) {
        line.failure = "it reads " + decoded.digits + ", not " + expected.digits;
    } else {
        line.digits = decoded.digits;
    }

    double quietShare = 0;
    if (start >= 0 && start + layout.elements < m) {
        for (int e = 0; e <= layout.elements && start + e < m; ++e) {
            line.edges.push_back(edgeAt(start + e));
        }
    }
    if (line.edges.size() == static_cast<std::size_t>(layout.elements) + 1) {
        line.module = (line.edges.back() - line.edges.front()) / layout.modules;
        // The light beside the symbol reaches as far as the profile stays above the global
        // threshold: what lies past it is no element of the symbol, to place an edge by.
        line.quietLeft = (line.edges.front() - crossingAt(start - 1)) / line.module;
        line.quietRight =
            (crossingAt(start + layout.elements + 1) - line.edges.back()) / line.module;
        line.quietLeftOpen = start == 0;
        line.quietRightOpen = start + layout.elements + 1 >= m;
        quietShare = std::min(expected.quietLeft > 0 ? line.quietLeft / expected.quietLeft : 1,
                              expected.quietRight > 0 ? line.quietRight / expected.quietRight : 1);
    }

    // Edge contrast and non-uniformity over every element of the graded span, quiet zones too.
    double ecMin = contrast;
    int previous = -2; // the element before, by index, and its reflectance
    double previousReflectance = 0;
    for (int e = -1; e < m; ++e) {
        const double left = std::max(crossingAt(e), line.rangeStart);
        const double right = std::min(crossingAt(e + 1), line.rangeEnd);
        if (right <= left) {
            continue;
        }
        const bool space = e + 1 < m ? crossings[static_cast<std::size_t>(e + 1)].intoBar
                           : m > 0   ? !crossings.back().intoBar
                                     : p.front() > gt;
        std::vector<double> samples;
        for (int k = std::max(0, static_cast<int>(std::ceil(left - first)));
             k < n && first + k < right; ++k) {
            samples.push_back(p[static_cast<std::size_t>(k)]);
        }
        if (samples.empty()) { // narrower than a sample step: the nearest sample stands for it
            const int k =
                std::clamp(static_cast<int>(std::lround((left + right) / 2 - first)), 0, n - 1);
            samples.push_back(p[static_cast<std::size_t>(k)]);
        }
        const double reflectance = space ? *std::max_element(samples.begin(), samples.end())
                                         : *std::min_element(samples.begin(), samples.end());
        if (previous == e - 1) {
            ecMin = std::min(ecMin, std::abs(reflectance - previousReflectance));
        }
        previous = e;
        previousReflectance = reflectance;
        line.ernMax = std::max(line.ernMax, NonUniformity(samples, space));
    }

    const bool read = !line.digits.empty();
    line.decode = {read ? 1.0 : 0.0, read ? GradeA : GradeF};
    line.rMin = {rMin, MinimumReflectanceGrade(rMin, line.rMax)};
    line.symbolContrast = {contrast, SymbolContrastGrade(contrast)};
    line.edgeContrast = {ecMin, EdgeContrastGrade(ecMin)};
    const double modulation = contrast > 0 ? ecMin / contrast : 0;
    line.modulation = {modulation, ModulationGrade(modulation)};
    const double defects = contrast > 0 ? line.ernMax / contrast : 1;
    line.defects = {defects, DefectsGrade(defects)};
    line.decodability = {read ? decoded.decodability : 0,
                         read ? DecodabilityGrade(decoded.decodability) : GradeF};
    line.quietZones = {quietShare, quietShare >= 1 ? GradeA : GradeF};
    line.grade = std::min({line.decode.grade, line.rMin.grade, line.symbolContrast.grade,
                           line.edgeContrast.grade, line.modulation.grade, line.defects.grade,
                           line.decodability.grade, line.quietZones.grade});
    return line;
}

} // namespace stripewell::grade
