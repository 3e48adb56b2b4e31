// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

class QWidget;

namespace stripewell::windows {

// Where a window with this frame should open: where it is when it lies whole on one of the
// screens' areas, else moved by the least amount so that it lies whole on the nearest one (the
// one it overlaps most, or the closest when it overlaps none). A window larger than that
// screen keeps its top-left corner on it.
QPoint VisiblePlace(const QRect& frame, const QList<QRect>& screens);

// Puts a window that is about to be shown with the top-left corner of its frame (title bar and
// border) at offset from the main window's. A window is placed before it shows, when a move
// places its frame; once shown, a move before the window manager has framed it would place only
// its inside there.
void PlaceBeside(QWidget& window, const QWidget& mainWindow, QPoint offset);

// Shows a window of the main window's menu placed beside it, whole on a screen; a window that
// is shown already comes to the front. True when it was shown now.
bool ShowBesideOrRaise(QWidget& window, const QWidget& mainWindow, QPoint offset);

} // namespace stripewell::windows
