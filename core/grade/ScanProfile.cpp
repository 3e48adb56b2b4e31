// SPDX-License-Identifier: MIT
#include "grade/ScanProfile.h"

#include <algorithm>
#include <cmath>

namespace stripewell::grade {

namespace {

bool IsWhole(double value) {
    return value == std::floor(value);
}

bool IsAxis(const Vector2& v) {
    return (std::abs(v.x) == 1 && v.y == 0) || (v.x == 0 && std::abs(v.y) == 1);
}

} // namespace

ReflectanceView::ReflectanceView(const scan::GreyPicture& picture, const SymbolFrame& frame,
                                 const ReflectanceScale& scale)
    : m_picture(picture)
    , m_frame(frame) {
    for (int v = 0; v < 256; ++v) {
        m_reflectance[v] = scale.black + (scale.white - scale.black) * v / 255.0;
    }
    m_aligned = IsAxis(frame.along) && IsAxis(frame.across) && IsWhole(frame.origin.x) &&
                IsWhole(frame.origin.y);
}

bool ReflectanceView::Inside(double s, double t) const {
    const Vector2 p = m_frame.At(s, t);
    return p.x >= -0.5 && p.y >= -0.5 && p.x < m_picture.width - 0.5 &&
           p.y < m_picture.height - 0.5;
}

double ReflectanceView::At(double s, double t) const {
    const Vector2 p = m_frame.At(s, t);
    const auto pixel = [&](long x, long y) {
        x = std::clamp<long>(x, 0, m_picture.width - 1);
        y = std::clamp<long>(y, 0, m_picture.height - 1);
        return m_reflectance[m_picture.pixels[static_cast<std::size_t>(y * m_picture.width + x)]];
    };
    if (m_aligned && IsWhole(s) && IsWhole(t)) {
        return pixel(std::lround(p.x), std::lround(p.y));
    }
    const double fx = std::floor(p.x);
    const double fy = std::floor(p.y);
    const double wx = p.x - fx;
    const double wy = p.y - fy;
    const long x = static_cast<long>(fx);
    const long y = static_cast<long>(fy);
    return (1 - wy) * ((1 - wx) * pixel(x, y) + wx * pixel(x + 1, y)) +
           wy * ((1 - wx) * pixel(x, y + 1) + wx * pixel(x + 1, y + 1));
}

void ReflectanceView::Row(double t, int first, int count, double* out) const {
    if (m_aligned && IsWhole(t)) {
        const Vector2 start = m_frame.At(first, t);
        long x = std::lround(start.x);
        long y = std::lround(start.y);
        const long dx = std::lround(m_frame.along.x);
        const long dy = std::lround(m_frame.along.y);
        const long yc = std::clamp<long>(y, 0, m_picture.height - 1);
        const long xc = std::clamp<long>(x, 0, m_picture.width - 1);
        for (int i = 0; i < count; ++i, x += dx, y += dy) {
            const long px = dx != 0 ? std::clamp<long>(x, 0, m_picture.width - 1) : xc;
            const long py = dy != 0 ? std::clamp<long>(y, 0, m_picture.height - 1) : yc;
            out[i] =
                m_reflectance[m_picture
                                  .pixels[static_cast<std::size_t>(py * m_picture.width + px)]];
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        out[i] = At(first + i, t);
    }
}

Aperture MakeAperture(double diameterPixels) {
    Aperture aperture;
    aperture.diameter = diameterPixels;
    const double r = diameterPixels / 2;
    aperture.radius = static_cast<int>(std::ceil(r - 0.5));
    const int radius = aperture.radius;
    // Each pixel's share of the disc, from a grid of points over the pixel: all of them for a
    // pixel whose farthest corner is inside the disc, none for one whose nearest point is outside.
    constexpr int Steps = 16;
    const auto inside = [&](int dx, int dy) {
        const double nearX = std::max(0.0, std::abs(dx) - 0.5);
        const double nearY = std::max(0.0, std::abs(dy) - 0.5);
        const double farX = std::abs(dx) + 0.5;
        const double farY = std::abs(dy) + 0.5;
        if (nearX * nearX + nearY * nearY > r * r) {
            return 0;
        }
        if (farX * farX + farY * farY <= r * r) {
            return Steps * Steps;
        }
        int points = 0;
        for (int i = 0; i < Steps; ++i) {
            for (int j = 0; j < Steps; ++j) {
                const double x = dx - 0.5 + (i + 0.5) / Steps;
                const double y = dy - 0.5 + (j + 0.5) / Steps;
                points += x * x + y * y <= r * r ? 1 : 0;
            }
        }
        return points;
    };
    struct Counted {
        int dy;
        int first;
        int count;
        int points;
    };
    std::vector<Counted> runs;
    double total = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const int points = inside(dx, dy);
            total += points;
            if (points == 0) {
                continue;
            }
            if (!runs.empty() && runs.back().dy == dy && runs.back().points == points &&
                runs.back().first + runs.back().count == dx) {
                ++runs.back().count;
            } else {
                runs.push_back({dy, dx, 1, points});
            }
        }
    }
    if (total == 0) { // a disc smaller than a pixel sees its own pixel
        aperture.runs = {{0, 0, 1, 1.0}};
        return aperture;
    }
    for (const Counted& run : runs) {
        aperture.runs.push_back({run.dy, run.first, run.count, run.points / total});
    }
    return aperture;
}

std::vector<double> ScanProfile(const ReflectanceView& view, const Aperture& aperture, double t,
                                int first, int count) {
    std::vector<double> profile(static_cast<std::size_t>(std::max(count, 0)), 0.0);
    if (count <= 0) {
        return profile;
    }
    const int r = aperture.radius;
    const std::size_t seen = static_cast<std::size_t>(count) + 2 * static_cast<std::size_t>(r);
    std::vector<double> row(seen);
    std::vector<double> sums(seen + 1); // sums[i]: the first i samples of the row
    for (auto run = aperture.runs.begin(); run != aperture.runs.end();) {
        const int dy = run->dy;
        view.Row(t + dy, first - r, static_cast<int>(seen), row.data());
        sums[0] = 0;
        for (std::size_t i = 0; i < seen; ++i) {
            sums[i + 1] = sums[i] + row[i];
        }
        for (; run != aperture.runs.end() && run->dy == dy; ++run) {
            const std::size_t from = static_cast<std::size_t>(run->first + r);
            const auto n = static_cast<std::size_t>(run->count);
            for (std::size_t k = 0; k < profile.size(); ++k) {
                // Short runs, the rim's, are added up as they are; long ones from the sums.
                double sum = 0;
                if (n <= 4) {
                    for (std::size_t i = 0; i < n; ++i) {
                        sum += row[k + from + i];
                    }
                } else {
                    sum = sums[k + from + n] - sums[k + from];
                }
                profile[k] += run->weight * sum;
            }
        }
    }
    return profile;
}

} // namespace stripewell::grade
