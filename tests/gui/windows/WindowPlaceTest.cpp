// SPDX-License-Identifier: MIT
#include "windows/WindowPlace.h"

#include <gtest/gtest.h>

namespace stripewell::windows {
namespace {

// The right screen is 56 pixels shorter than the left, so a window can lie below its foot yet
// within the left screen's height.
TEST(WindowPlace, KeepsAVisiblePlaceAndBringsALostWindowWholeOntoTheNearestScreen) {
    const QRect left(0, 0, 1920, 1080);
    const QRect right(1920, 0, 1280, 1024);
    const QSize window(455, 389);
    const struct {
        const char* what;
        QPoint stored;
        QList<QRect> screens;
        QPoint expected;
    } cases[] = {
        {"whole on the first screen", {100, 200}, {left, right}, {100, 200}},
        {"whole on the second screen", {2000, 500}, {left, right}, {2000, 500}},
        {"far right of every screen", {5000, 40}, {left, right}, {3200 - 455, 40}},
        {"far above and left", {-3000, -3000}, {left, right}, {0, 0}},
        {"below the shorter screen", {2500, 900}, {left, right}, {2500, 1024 - 389}},
        {"across the two screens, more on the second", {1800, 100}, {left, right}, {1920, 100}},
        {"partly off the left edge", {-40, 100}, {left}, {0, 100}},
        {"no screens known", {5000, -3000}, {}, {5000, -3000}},
        {"larger than the screen", {-50, -50}, {QRect(0, 0, 300, 200)}, {0, 0}},
    };
    // Worked: the screens end at 1920 + 1280 = 3200, so a window stored far right is pulled back
    // to 3200 − 455 = 2745. At x 1800 the window covers 120 pixels of the left screen and 335 of
    // the right, so it moves onto the right one at 1920.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(VisiblePlace(QRect(c.stored, window), c.screens), c.expected);
    }
}

} // namespace
} // namespace stripewell::windows
