// SPDX-License-Identifier: MIT
#include "fontgen/QuadraticCurves.h"

#include <cmath>

namespace stripewell::fontgen {

namespace {

Point Mid(Point a, Point b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

void Approximate(Point p0, Point p1, Point p2, Point p3, double tolerance, int depth,
                 std::vector<QuadraticPiece>& out) {
    // The quadratic that shares the cubic's end points and the mean of its two tangent
    // intersections strays from the cubic by at most sqrt(3)/36 of |p3 - 3 p2 + 3 p1 - p0|.
    const double ex = p3.x - 3 * p2.x + 3 * p1.x - p0.x;
    const double ey = p3.y - 3 * p2.y + 3 * p1.y - p0.y;
    const double error = std::sqrt(3.0) / 36.0 * std::hypot(ex, ey);
    if (error <= tolerance || depth >= 16) {
        const Point control{(3 * (p1.x + p2.x) - p0.x - p3.x) / 4,
                            (3 * (p1.y + p2.y) - p0.y - p3.y) / 4};
        out.push_back({control, p3});
        return;
    }
    const Point p01 = Mid(p0, p1);
    const Point p12 = Mid(p1, p2);
    const Point p23 = Mid(p2, p3);
    const Point p012 = Mid(p01, p12);
    const Point p123 = Mid(p12, p23);
    const Point half = Mid(p012, p123);
    Approximate(p0, p01, p012, half, tolerance, depth + 1, out);
    Approximate(half, p123, p23, p3, tolerance, depth + 1, out);
}

} // namespace

void CubicToQuadratics(Point p0, Point p1, Point p2, Point p3, double tolerance,
                       std::vector<QuadraticPiece>& out) {
    Approximate(p0, p1, p2, p3, tolerance, 0, out);
}

} // namespace stripewell::fontgen
