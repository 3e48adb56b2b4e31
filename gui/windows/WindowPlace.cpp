// SPDX-License-Identifier: MIT
#include "windows/WindowPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace stripewell::windows {

namespace {

long long Overlap(const QRect& a, const QRect& b) {
    const QRect both = a.intersected(b);
    return both.isEmpty() ? 0 : static_cast<long long>(both.width()) * both.height();
}

// How far the frame lies from the area, as the sum of the gaps across and down.
long long Distance(const QRect& frame, const QRect& area) {
    const long long dx = std::max({0, area.left() - frame.right(), frame.left() - area.right()});
    const long long dy = std::max({0, area.top() - frame.bottom(), frame.top() - area.bottom()});
    return dx + dy;
}

int Clamp(int start, int length, int areaStart, int areaLength) {
    const int latest = areaStart + areaLength - length;
    return std::max(areaStart, std::min(start, latest));
}

} // namespace

QPoint VisiblePlace(const QRect& frame, const QList<QRect>& screens) {
    if (screens.isEmpty()) {
        return frame.topLeft();
    }
    for (const QRect& area : screens) {
        if (area.contains(frame)) {
            return frame.topLeft();
        }
    }
    const QRect* nearest = &screens.front();
    long long bestOverlap = -1;
    long long bestDistance = std::numeric_limits<long long>::max();
    for (const QRect& area : screens) {
        const long long overlap = Overlap(frame, area);
        const long long distance = Distance(frame, area);
        if (overlap > bestOverlap ||
            (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            nearest = &area;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return {Clamp(frame.x(), frame.width(), nearest->x(), nearest->width()),
            Clamp(frame.y(), frame.height(), nearest->y(), nearest->height())};
}

void PlaceBeside(QWidget& window, const QWidget& mainWindow, QPoint offset) {
    window.move(mainWindow.pos() + offset);
}

bool ShowBesideOrRaise(QWidget& window, const QWidget& mainWindow, QPoint offset) {
    const bool shown = !window.isVisible();
    if (shown) {
        PlaceBeside(window, mainWindow, offset);
        QList<QRect> screens;
        for (const QScreen* screen : QGuiApplication::screens()) {
            screens.push_back(screen->availableGeometry());
        }
        window.move(VisiblePlace(QRect(window.pos(), window.frameGeometry().size()), screens));
        window.show();
    } else {
        window.raise();
    }
    window.activateWindow();
    return shown;
}

} // namespace stripewell::windows
