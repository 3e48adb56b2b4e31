// SPDX-License-Identifier: MIT
#pragma once

#include "windows/ActionGuard.h"

#include <QDialog>

namespace stripewell::platform {
class Desktop;
} // namespace stripewell::platform

namespace stripewell::windows {

// The reminder that updates of the product exist: Yes opens the update page, No closes, and
// Stop Showing This Message closes with StopUpdatePressed set.
class UpdateReminder : public QDialog {
public:
    UpdateReminder(platform::Desktop& desktop, QWidget& mainWindow);

    bool StopUpdatePressed() const { return m_stopUpdatePressed; }
    void ClearStopUpdate() { m_stopUpdatePressed = false; }

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OpenUpdatePage();
    void StopReminding();

    platform::Desktop& m_desktop;
    QWidget& m_mainWindow;
    windows::ActionGuard m_guard;
    bool m_stopUpdatePressed = false;
};

} // namespace stripewell::windows
