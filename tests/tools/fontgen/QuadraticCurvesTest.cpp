// SPDX-License-Identifier: MIT
#include "fontgen/QuadraticCurves.h"

#include <cmath>
#include <gtest/gtest.h>

namespace stripewell::fontgen {
namespace {

// Evaluates the cubic Bézier at t in Bernstein form: t = 0 gives p0 and t = 1 gives p3.
Point Cubic(Point p0, Point p1, Point p2, Point p3, double t) {
    const double u = 1 - t;
    return {u * u * u * p0.x + 3 * u * u * t * p1.x + 3 * u * t * t * p2.x + t * t * t * p3.x,
            u * u * u * p0.y + 3 * u * u * t * p1.y + 3 * u * t * t * p2.y + t * t * t * p3.y};
}

// The quadratic Bézier from p0 through control c to p1, evaluated the same way.
Point Quadratic(Point p0, Point c, Point p1, double t) {
    const double u = 1 - t;
    return {u * u * p0.x + 2 * u * t * c.x + t * t * p1.x,
            u * u * p0.y + 2 * u * t * c.y + t * t * p1.y};
}

// Every point of the cubic lies within the tolerance of the chain of quadratics, and every point
// of the chain within the tolerance of the cubic.
TEST(QuadraticCurves, FollowTheCubicWithinTheTolerance) {
    const struct {
        const char* name;
        Point p0, p1, p2, p3;
    } cases[] = {
        {"quarter circle", {0, 0}, {0, 55.2}, {44.8, 100}, {100, 100}},
        {"S bend", {0, 0}, {300, 0}, {-200, 200}, {100, 200}},
        {"loop", {0, 0}, {200, 100}, {-100, 100}, {100, 0}},
        {"straight", {0, 0}, {10, 10}, {20, 20}, {30, 30}},
        {"cusp", {0, 0}, {100, 100}, {0, 100}, {100, 0}},
    };
    constexpr double Tolerance = 0.5;
    constexpr int Samples = 400;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<QuadraticPiece> pieces;
        CubicToQuadratics(c.p0, c.p1, c.p2, c.p3, Tolerance, pieces);
        ASSERT_FALSE(pieces.empty());
        // The chain must end exactly on p3, with no rounding allowed, or neighbouring curves of an
        // outline would not meet.
        EXPECT_EQ(pieces.back().end.x, c.p3.x);
        EXPECT_EQ(pieces.back().end.y, c.p3.y);

        std::vector<Point> chain;
        // Each piece starts where the one before it ended, so only the ends are stored and the
        // start is carried along.
        Point start = c.p0;
        for (const QuadraticPiece& piece : pieces) {
            for (int i = 0; i <= Samples; ++i) {
                chain.push_back(Quadratic(start, piece.control, piece.end, double(i) / Samples));
            }
            start = piece.end;
        }
        std::vector<Point> curve;
        // The cubic is sampled eight times as densely as each piece, so gaps between its samples
        // add little to the measured distance.
        for (int i = 0; i <= Samples * 8; ++i) {
            curve.push_back(Cubic(c.p0, c.p1, c.p2, c.p3, double(i) / (Samples * 8)));
        }
        // A directed Hausdorff distance by brute force: for each point, the distance to its
        // nearest point in the other set, keeping the worst.
        const auto farthest = [](const std::vector<Point>& from, const std::vector<Point>& to) {
            double worst = 0;
            for (const Point& p : from) {
                double nearest = INFINITY;
                for (const Point& q : to) {
                    nearest = std::min(nearest, std::hypot(p.x - q.x, p.y - q.y));
                }
                worst = std::max(worst, nearest);
            }
            return worst;
        };
        // Both directions are checked: a chain could stay close to the cubic yet skip part of it.
        // The extra 0.05 covers the gaps between samples.
        EXPECT_LE(farthest(curve, chain), Tolerance + 0.05);
        EXPECT_LE(farthest(chain, curve), Tolerance + 0.05);
    }
}

} // namespace
} // namespace stripewell::fontgen
