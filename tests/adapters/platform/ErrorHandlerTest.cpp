// SPDX-License-Identifier: MIT
#include "platform/ErrorHandler.h"

#include "tests/support/FakeDesktop.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace stripewell::platform {
namespace {

// Per the cases, the full stop is added only when the last character's code is above 46, the full
// stop's own. A dash (45) or bracket (41) stays bare, a slash (47) gets a stop, and an empty
// message becomes ".".
TEST(ErrorHandler, FullStopUnlessTheMessageEndsInOneOrBelow) {
    const std::pair<const char*, const char*> cases[] = {
        {"''4x'' is not a valid integer value", "''4x'' is not a valid integer value."},
        {"Unable to write to /a/stripewelltips.ini", "Unable to write to /a/stripewelltips.ini."},
        {"Done.", "Done."},     // 46, the full stop itself
        {"Odd (1)", "Odd (1)"}, // 41
        {"Ends in a dash-", "Ends in a dash-"},
        {"Ends in a slash/", "Ends in a slash/."}, // 47
        {"", "."},
    };
    for (const auto& [message, shown] : cases) {
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(message)).toStdString(), shown) << message;
    }
}

// RunAction catches the exception, so the rest of the lambda never runs, and records exactly one
// error with the caption and the stopped text. A later action that does not throw runs to its end
// and adds no error.
TEST(ErrorHandler, AnEscapingErrorEndsTheActionAndIsShown) {
    testing::FakeDesktop desktop;
    bool after = false;
    RunAction(desktop, nullptr, [&] {
        throw std::runtime_error("Unable to write to x");
        after = true;
    });
    EXPECT_FALSE(after);
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0].caption.toStdString(), "Build Stripewell");
    EXPECT_EQ(desktop.errors[0].text.toStdString(), "Unable to write to x.");

    RunAction(desktop, nullptr, [&] { after = true; });
    EXPECT_TRUE(after);
    EXPECT_EQ(desktop.errors.size(), 1u);
}

} // namespace
} // namespace stripewell::platform
