// SPDX-License-Identifier: MIT
#pragma once

#include "fontgen/Outline.h"

#include <array>
#include <string>
#include <vector>

namespace stripewell::fontgen {

struct PathSegment {
    enum class Kind { Line, Conic, Cubic };
    Kind kind = Kind::Line;
    Point c1;
    Point c2;
    Point to;
};

struct PathContour {
    Point start;
    std::vector<PathSegment> segments;
};

using Path = std::vector<PathContour>;

// The outlines of the digits 0 to 9 of a font, in its own units.
struct DigitOutlines {
    std::array<Path, 10> digits;
    // The box shared by the digits (a monospaced face draws them all in one box): left and right
    // of the widest, bottom and top of the tallest, overshoots included.
    double left = 0;
    double right = 0;
    double bottom = 0;
    double top = 0;
};

// Reads the digits of the face in the file; throws std::runtime_error when it cannot.
DigitOutlines ReadDigitOutlines(const std::string& fontFile);

// The path scaled by `scale` about the origin and then moved by (dx, dy), as TrueType contours:
// cubic curves become quadratic ones within `tolerance` units, and the contours are turned so
// that the outer ones run clockwise.
std::vector<Contour> PlacePath(const Path& path, double scale, double dx, double dy,
                               double tolerance);

} // namespace stripewell::fontgen
