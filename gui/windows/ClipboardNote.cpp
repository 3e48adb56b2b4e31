// SPDX-License-Identifier: MIT
#include "windows/ClipboardNote.h"

#include "windows/ControlTable.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace stripewell::windows {

namespace {

using K = ControlKind;

// clang-format off
constexpr ControlSpec Layout[] = {
    {K::BoldLabel, "Label1", "", {112, 3, 44, 20}, "Note!"},
    {K::Label, "Label2", "", {8, 24, 276, 16}, "We copy both the bar code font and data to the"},
    {K::Label, "Label3", "", {8, 40, 256, 16}, "clip board, but not all Windows applications"},
    {K::Label, "Label4", "", {8, 56, 284, 16}, "support pasting font information. Once you paste"},
    {K::Label, "Label5", "", {8, 72, 276, 16}, "this bar code into your application, if you do not"},
    {K::Label, "Label6", "", {8, 88, 275, 16}, "see a bar code (you only see the data) you will"},
    {K::Label, "Label7", "", {8, 104, 259, 16}, "need to highlight the bar code data and then"},
    {K::Label, "Label8", "", {8, 120, 247, 16}, "select one of our UPC bar code fonts for it."},
    {K::CheckBox, "NoWarningBox", "", {46, 140, 189, 17}, "Don't show this warning box again"},
    {K::Button, "OKBtn", "", {103, 158, 75, 25}, "OK"},
};
// clang-format on

constexpr const char* TextLines[] = {"Label2", "Label3", "Label4", "Label5",
                                     "Label6", "Label7", "Label8"};

} // namespace

// BuildControls runs before any Control lookup below, because Control throws std::logic_error for
// a name that has not been built yet. The fixed 295 by 191 pixel size matches the pixel places in
// Layout.
ClipboardNote::ClipboardNote(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("WarningBox"));
    setWindowTitle(QStringLiteral("Clip Board Warning"));
    setFont(WindowFont(11));
    setFixedSize(295, 191);
    setModal(true);
    BuildControls(*this, Layout);

    // BoldLabel gave the heading an 11-pixel bold face; it is replaced here with 16 pixels bold,
    // and each body line gets 13 pixels instead of the window's 11.
    Control<QLabel>(*this, "Label1")->setFont(WindowFont(16, true));
    for (const char* line : TextLines) {
        Control<QLabel>(*this, line)->setFont(WindowFont(13));
    }
    // The pointer is kept so that DontShowAgain can read the box after the dialog has closed. The
    // box is a child of the dialog and lives as long as the dialog does.
    m_dontShowAgain = Control<QCheckBox>(*this, "NoWarningBox");
    auto* ok = Control<QPushButton>(*this, "OKBtn");
    // Make turns off default and auto-default for every Button row, so Enter presses OK only
    // because of this line.
    ok->setDefault(true);
    ok->setCursor(Qt::PointingHandCursor);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

// Reads the box at the moment of the call. Called after exec returns, it gives the tick whether
// the note was closed by OK or by the window's close button.
bool ClipboardNote::DontShowAgain() const {
    return m_dontShowAgain->isChecked();
}

void ClipboardNote::showEvent(QShowEvent* event) {
    // Centres the whole frame, decorations included, on the available area of the dialog's screen
    // each time it is shown. Without a screen the dialog keeps its place.
    if (const QScreen* screen = this->screen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace stripewell::windows
