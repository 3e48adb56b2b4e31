// SPDX-License-Identifier: MIT
#include "windows/TipWindow.h"

#include "platform/Desktop.h"
#include "tips/TipSteps.h"
#include "windows/ControlTable.h"
#include "windows/WindowPlace.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>

namespace stripewell::windows {

namespace {

using windows::ControlKind;
using K = ControlKind;

// clang-format off
constexpr windows::ControlSpec Layout[] = {
    {K::WhiteArea, "Image1", "", {0, 0, 300, 180}},
    {K::Label, "Icon", "Image1", {8, 8, 32, 32}},
    {K::BoldLabel, "Heading", "Image1", {48, 14, 240, 20}, "Did you know..."},
    {K::RichBox, "Memo1", "", {8, 44, 280, 89}},
    {K::Label, "TipLabel", "", {8, 152, 60, 16}},
    {K::Button, "SpeedButton1", "", {70, 145, 90, 28}, "&Previous", "Return back to the last hint",
     QStyle::SP_ArrowLeft},
    {K::Button, "NextTip", "", {165, 145, 65, 28}, "&Next", "Show the next tip",
     QStyle::SP_ArrowRight},
    {K::Button, "ExitTips", "", {238, 145, 59, 28}, "E&xit", "Return back to the program",
     QStyle::SP_DialogCloseButton},
};
// clang-format on

} // namespace

TipWindow::TipWindow(platform::Desktop& desktop, settings::FileStore& files, QWidget& mainWindow,
                     std::function<std::filesystem::path()> settingsFile)
    : QDialog(&mainWindow)
    , m_desktop(desktop)
    , m_files(files)
    , m_mainWindow(mainWindow)
    , m_settingsFile(std::move(settingsFile))
    , m_guard(desktop, *this) {
    setObjectName(QStringLiteral("TTip"));
    setWindowTitle(QStringLiteral("Tip of the Day"));
    setFont(windows::WindowFont(11));
    setFixedSize(300, 180);
    windows::BuildControls(*this, Layout);

    windows::Control<QLabel>(*this, "Icon")
        ->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));

    m_tipText = windows::Control<QTextEdit>(*this, "Memo1");
    m_tipText->setFrameStyle(QFrame::NoFrame);
    m_tipText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tipText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tipText->setLineWrapMode(QTextEdit::WidgetWidth);
    m_tipText->setFocusPolicy(Qt::NoFocus);
    m_tipText->setReadOnly(true);
    m_tipText->setPlainText(QStringLiteral("A helpfull hint goes here."));
    m_tipNumber = windows::Control<QLabel>(*this, "TipLabel");

    for (const char* name : {"SpeedButton1", "NextTip", "ExitTips"}) {
        auto* button = windows::Control<QPushButton>(*this, name);
        button->setFlat(true);
        button->setFont(windows::WindowFont(13));
    }
    connect(windows::Control<QPushButton>(*this, "SpeedButton1"), &QPushButton::clicked, this,
            [this] { m_guard.Run([this] { ShowPreviousTip(); }); });
    connect(windows::Control<QPushButton>(*this, "NextTip"), &QPushButton::clicked, this,
            [this] { m_guard.Run([this] { ShowNextTip(); }); });
    connect(windows::Control<QPushButton>(*this, "ExitTips"), &QPushButton::clicked, this,
            &QDialog::reject);
}

void TipWindow::setVisible(bool visible) {
    if (visible) {
        windows::PlaceBeside(*this, m_mainWindow, {80, 100});
    }
    QDialog::setVisible(visible);
}

void TipWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_guard.Run([this] { ShowNextTip(); });
}

void TipWindow::ShowNextTip() {
    settings::SettingsFile file(m_settingsFile(), m_files);
    Apply(tips::NextTip(file));
}

void TipWindow::ShowPreviousTip() {
    settings::SettingsFile file(m_settingsFile(), m_files);
    Apply(tips::PreviousTip(file));
}

void TipWindow::Apply(const tips::TipStep& step) {
    const QPoint warningPlace = m_mainWindow.pos() + QPoint(100, 100);
    switch (step.outcome) {
    case tips::TipStep::Outcome::Shown:
        m_tipText->setPlainText(QString::fromStdString(step.text));
        m_tipNumber->setText(QString::fromStdString(step.caption));
        m_tipNumber->adjustSize();
        return;
    case tips::TipStep::Outcome::StoreMissing:
        m_desktop.Warning(this, warningPlace, QString::fromUtf8(tips::TipsMissingWarning));
        return;
    case tips::TipStep::Outcome::StoreBad:
        m_tipText->clear();
        m_desktop.Warning(this, warningPlace, QString::fromUtf8(tips::TipsBadWarning));
        return;
    }
}

} // namespace stripewell::windows
