// SPDX-License-Identifier: MIT
#pragma once

#include "fontgen/Outline.h"

#include <vector>

namespace stripewell::fontgen {

struct QuadraticPiece {
    Point control;
    Point end;
};

// Appends quadratic pieces that follow the cubic curve p0 p1 p2 p3 to within `tolerance`; the
// first piece starts at p0 and the last ends at p3.
void CubicToQuadratics(Point p0, Point p1, Point p2, Point p3, double tolerance,
                       std::vector<QuadraticPiece>& out);

} // namespace stripewell::fontgen
