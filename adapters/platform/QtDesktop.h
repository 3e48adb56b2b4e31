// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Desktop.h"

namespace stripewell::platform {

// Answers the Desktop calls with Qt's dialogs, message boxes, clipboard, desktop services and
// printer; both location calls give nothing once DocumentsProblem reports a problem.
class QtDesktop final : public Desktop {
public:
    // A default argument follows the caller's static type, and this one matches the base class's.
    bool Open(const QString& target, const QString& workingFolder = {}) override;
    QString DocumentsLocation() override;
    QString DocumentsProblem() override;
    QString PicturesLocation() override;
    void SetClipboard(const std::vector<ClipboardForm>& forms) override;
    // A filterIndex out of range selects the last filter; the index returned is 0 when the chosen
    // filter is not one of the request's.
    std::optional<SaveFileChoice> AskSaveFile(QWidget* parent,
                                              const SaveFileRequest& request) override;
    std::optional<QString> AskOpenFile(QWidget* parent, const OpenFileRequest& request) override;
    std::optional<QString> AskFolder(QWidget* parent, const QString& title,
                                     const QString& folder) override;
    // The printer is made in high-resolution mode, and the canvas returned owns it.
    std::unique_ptr<samplepage::PageCanvas> AskPrinter(QWidget* parent) override;
    void Warning(QWidget* parent, QPoint topLeft, const QString& text) override;
    void Error(QWidget* parent, const QString& caption, const QString& text) override;
    void Beep() override;
    QDate Today() override;
    // The user font folder is worked out from HOME and XDG_DATA_HOME as they are when this is
    // called.
    QString MakeBarCodeFontsKnown() override;
    QString ProgramFileName() override;
    QString CurrentDirectory() override;
};

} // namespace stripewell::platform
