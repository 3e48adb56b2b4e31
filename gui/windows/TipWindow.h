// SPDX-License-Identifier: MIT
#pragma once

#include "settings/FileStore.h"
#include "windows/ActionGuard.h"

#include <QDialog>
#include <filesystem>
#include <functional>

class QLabel;
class QTextEdit;

namespace stripewell::platform {
class Desktop;
} // namespace stripewell::platform

namespace stripewell::tips {
struct TipStep;
} // namespace stripewell::tips

namespace stripewell::windows {

// The tip of the day: one tip at a time from the settings file, with Previous, Next and Exit.
// Each showing places the window beside the main window and steps to the next tip.
class TipWindow : public QDialog {
public:
    // settingsFile builds the settings file's path anew at each use.
    TipWindow(platform::Desktop& desktop, settings::FileStore& files, QWidget& mainWindow,
              std::function<std::filesystem::path()> settingsFile);

    void setVisible(bool visible) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void ShowNextTip();
    void ShowPreviousTip();
    void Apply(const tips::TipStep& step);

    platform::Desktop& m_desktop;
    settings::FileStore& m_files;
    QWidget& m_mainWindow;
    std::function<std::filesystem::path()> m_settingsFile;
    windows::ActionGuard m_guard;
    QTextEdit* m_tipText = nullptr;
    QLabel* m_tipNumber = nullptr;
};

} // namespace stripewell::windows
