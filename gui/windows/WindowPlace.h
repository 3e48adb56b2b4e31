#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

namespace stripewell::app {

// Where a window with this frame should open: where it is when it lies whole on one of the
// screens' areas, else moved by the least amount so that it lies whole on the nearest one (the
// one it overlaps most, or the closest when it overlaps none). A window larger than that
// screen keeps its top-left corner on it.
QPoint VisiblePlace(const QRect& frame, const QList<QRect>& screens);

} // namespace stripewell::app
