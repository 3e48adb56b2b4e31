// SPDX-License-Identifier: MIT
#pragma once

#include "windows/ActionGuard.h"

#include <QDialog>

class QLabel;

namespace stripewell::platform {
class Desktop;
} // namespace stripewell::platform

namespace stripewell::windows {

// The About box: the product, its maker, the version (a link to the version check) and the
// manual button. Each showing places it beside the main window and refreshes its texts.
class AboutBox : public QDialog {
public:
    // dataFolder: the installation's data folder, which holds the manual.
    AboutBox(platform::Desktop& desktop, QWidget& mainWindow, QString dataFolder);

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void RefreshTexts();
    void OpenVersionCheck();
    void OpenManual();

    platform::Desktop& m_desktop;
    QWidget& m_mainWindow;
    QString m_dataFolder;
    windows::ActionGuard m_guard;
    QLabel* m_version = nullptr;
    QLabel* m_notice = nullptr;
};

} // namespace stripewell::windows
