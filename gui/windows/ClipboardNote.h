// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

class QCheckBox;

namespace stripewell::windows {

// The note that comes before a copy when it is due: not every program takes the font along
// with a pasted bar code, and what to do then.
class ClipboardNote : public QDialog {
public:
    explicit ClipboardNote(QWidget* parent = nullptr);

    // The tick of "Don't show this warning box again" as the note was closed.
    bool DontShowAgain() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QCheckBox* m_dontShowAgain = nullptr;
};

} // namespace stripewell::windows
