// SPDX-License-Identifier: MIT
#pragma once

#include <QApplication>

namespace stripewell::platform {
class Desktop;
}

namespace stripewell::desktop {

// The application object. An exception that escapes an event handler is shown in the general
// error box instead of crossing the event loop.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    void SetDesktop(platform::Desktop* desktop) { m_desktop = desktop; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    platform::Desktop* m_desktop = nullptr;
};

} // namespace stripewell::desktop
