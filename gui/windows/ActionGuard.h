// SPDX-License-Identifier: MIT
#pragma once

#include "platform/ErrorHandler.h"

#include <exception>
#include <utility>

class QWidget;

namespace stripewell::windows {

// Runs the actions of one window (its handlers). An exception that an action does not handle
// ends it in the general error box; it never reaches the event loop and the program goes on.
//
// An action that runs while another of the window's actions runs (a box that loses the focus
// to a button runs its own handler) hands its error to the outer action instead: the outer
// action ends with it where it calls RethrowInnerError, or drops it when it never does.
class ActionGuard {
public:
    ActionGuard(platform::Desktop& desktop, QWidget& window)
        : m_desktop(desktop)
        , m_window(window) {}
    ActionGuard(const ActionGuard&) = delete;
    ActionGuard& operator=(const ActionGuard&) = delete;

    template <typename Action> void Run(Action&& action) {
        if (m_depth > 0) {
            try {
                std::forward<Action>(action)();
            } catch (...) {
                if (!m_innerError) {
                    m_innerError = std::current_exception();
                }
            }
            return;
        }
        ++m_depth;
        platform::RunAction(m_desktop, &m_window, std::forward<Action>(action));
        --m_depth;
        m_innerError = nullptr;
    }

    // Throws the first error an inner action left, once.
    void RethrowInnerError() {
        if (m_innerError) {
            std::rethrow_exception(std::exchange(m_innerError, nullptr));
        }
    }

private:
    platform::Desktop& m_desktop;
    QWidget& m_window;
    int m_depth = 0;
    std::exception_ptr m_innerError;
};

} // namespace stripewell::windows
