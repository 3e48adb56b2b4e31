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
    const int side = 2 * aperture.radius + 1;
    aperture.weights.assign(static_cast<std::size_t>(side * side), 0);
    // Each pixel's share of the disc, from a grid of points over the pixel.
    constexpr int Steps = 16;
    double total = 0;
    for (int dy = -aperture.radius; dy <= aperture.radius; ++dy) {
        for (int dx = -aperture.radius; dx <= aperture.radius; ++dx) {
            int inside = 0;
            for (int i = 0; i < Steps; ++i) {
                for (int j = 0; j < Steps; ++j) {
                    const double x = dx - 0.5 + (i + 0.5) / Steps;
                    const double y = dy - 0.5 + (j + 0.5) / Steps;
                    inside += x * x + y * y <= r * r ? 1 : 0;
                }
            }
            const double weight = static_cast<double>(inside) / (Steps * Steps);
            aperture.weights[static_cast<std::size_t>((dy + aperture.radius) * side + dx +
                                                      aperture.radius)] = weight;
            total += weight;
        }
    }
    if (total == 0) { // a disc smaller than a pixel sees its own pixel
        aperture.weights.assign(aperture.weights.size(), 0);
        aperture.weights[static_cast<std::size_t>(aperture.radius * side + aperture.radius)] = 1;
        return aperture;
    }
    for (double& weight : aperture.weights) {
        weight /= total;
    }
    return aperture;
}

std::vector<double> ScanProfile(const ReflectanceView& view, const Aperture& aperture, double t,
                                int first, int count) {
    std::vector<double> profile(static_cast<std::size_t>(std::max(count, 0)), 0.0);
    const int r = aperture.radius;
    const int side = 2 * r + 1;
    std::vector<double> row(static_cast<std::size_t>(count + 2 * r));
    for (int dy = -r; dy <= r; ++dy) {
        const double* weights = aperture.weights.data() + (dy + r) * side;
        bool any = false;
        for (int i = 0; i < side; ++i) {
            any = any || weights[i] > 0;
        }
        if (!any) {
            continue;
        }
        view.Row(t + dy, first - r, count + 2 * r, row.data());
        for (int k = 0; k < count; ++k) {
            double sum = 0;
            const double* seen = row.data() + k;
            for (int i = 0; i < side; ++i) {
                sum += weights[i] * seen[i];
            }
            profile[static_cast<std::size_t>(k)] += sum;
        }
    }
    return profile;
}

} // namespace stripewell::grade
