// SPDX-License-Identifier: MIT
#include "desktop/Application.h"

#include "platform/Desktop.h"
#include "platform/ErrorHandler.h"
#include "windows/WindowStyle.h"

#include <exception>

namespace stripewell::desktop {

Application::Application(int& argc, char** argv)
    : QApplication(argc, argv) {
    setStyle(windows::NewWindowStyle());
}

// Until SetDesktop is called, events pass straight through. After that, each delivery runs inside
// RunAction with the active window. handled carries the receiver's result back, and it stays false
// if the delivery throws.
bool Application::notify(QObject* receiver, QEvent* event) {
    bool handled = false;
    if (m_desktop == nullptr) {
        return QApplication::notify(receiver, event);
    }
    platform::RunAction(*m_desktop, activeWindow(),
                        [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace stripewell::desktop
