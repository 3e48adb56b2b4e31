// SPDX-License-Identifier: MIT
#include "windows/ActionGuard.h"

#include "tests/support/FakeDesktop.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace stripewell::windows {
namespace {

std::vector<std::string> Shown(const testing::FakeDesktop& desktop) {
    std::vector<std::string> texts;
    for (const auto& error : desktop.errors) {
        EXPECT_EQ(error.caption.toStdString(), "Build Stripewell");
        texts.push_back(error.text.toStdString());
    }
    return texts;
}

TEST(ActionGuard, AnErrorEndsItsActionInTheErrorBoxOverTheWindow) {
    testing::FakeDesktop desktop;
    QWidget window;
    ActionGuard guard(desktop, window);
    std::vector<std::string> steps;
    guard.Run([&] {
        steps.push_back("before");
        throw std::runtime_error("Unable to write to x");
        steps.push_back("after");
    });
    guard.Run([&] { steps.push_back("next action"); });
    EXPECT_EQ(steps, (std::vector<std::string>{"before", "next action"}));
    EXPECT_EQ(Shown(desktop), std::vector<std::string>{"Unable to write to x."});
    EXPECT_EQ(desktop.errors[0].parent, &window);
}

// A handler that runs inside another action (a box losing the focus to a pressed button) hands
// its error on: the outer action ends with it where it asks, and it is shown once.
TEST(ActionGuard, AnInnerErrorEndsTheOuterActionWhereItAsks) {
    testing::FakeDesktop desktop;
    QWidget window;
    ActionGuard guard(desktop, window);
    std::vector<std::string> steps;
    guard.Run([&] {
        guard.Run([&] {
            steps.push_back("inner");
            throw std::runtime_error("first");
        });
        guard.Run([] { throw std::runtime_error("second"); });
        steps.push_back("outer goes on");
        guard.RethrowInnerError();
        steps.push_back("after the check");
    });
    EXPECT_EQ(steps, (std::vector<std::string>{"inner", "outer goes on"}));
    EXPECT_EQ(Shown(desktop), std::vector<std::string>{"first."});

    // An inner error the outer action never asks for ends with it; the next action starts clean.
    guard.Run([&] { guard.Run([] { throw std::runtime_error("dropped"); }); });
    guard.Run([&] {
        guard.RethrowInnerError();
        steps.push_back("clean");
    });
    EXPECT_EQ(steps.back(), "clean");
    EXPECT_EQ(desktop.errors.size(), 1u);
}

TEST(ActionGuard, NothingEscapesToTheEventLoop) {
    testing::FakeDesktop desktop;
    QWidget window;
    ActionGuard guard(desktop, window);
    EXPECT_NO_THROW(guard.Run([] { throw 42; }));
    EXPECT_NO_THROW(guard.RethrowInnerError());
    EXPECT_EQ(Shown(desktop), std::vector<std::string>{"Unexpected error."});
}

} // namespace
} // namespace stripewell::windows
