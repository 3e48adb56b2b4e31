// SPDX-License-Identifier: MIT
#pragma once

#include "windows/ActionGuard.h"

#include <QDialog>
#include <array>
#include <functional>

class QCheckBox;
class QRadioButton;

namespace stripewell::platform {
class Desktop;
} // namespace stripewell::platform

namespace stripewell::windows {

// The label dialog: the user picks a label stock; the bar code goes to the clipboard and the
// stock's template opens in the word processor, ready for a paste.
class LabelDialog : public QDialog {
public:
    // What the dialog asks of the main window: the copy of its bar code, and the focus back
    // into its number box.
    struct MainWindowSteps {
        std::function<void()> copyToClipboard;
        std::function<void()> focusNumberBox;
    };

    LabelDialog(platform::Desktop& desktop, QWidget& mainWindow, MainWindowSteps steps);

    // 1 to 9 for L1 to L9; a number outside 1 to 8 selects L9.
    int LabelSize() const;
    void SetLabelSize(int labelSize);
    bool ExplainPasteChecked() const;
    void SetExplainPaste(bool checked);
    void setVisible(bool visible) override;

private:
    void OpenTemplate();
    void ReturnToMainWindow();

    platform::Desktop& m_desktop;
    QWidget& m_mainWindow;
    MainWindowSteps m_steps;
    ActionGuard m_guard;
    std::array<QRadioButton*, 9> m_sizes{};
    QCheckBox* m_explainPaste = nullptr;
};

} // namespace stripewell::windows
