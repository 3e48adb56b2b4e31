// SPDX-License-Identifier: MIT
#include "windows/UpdateReminder.h"

#include "platform/Desktop.h"
#include "windows/ControlTable.h"
#include "windows/OpenOrWarn.h"
#include "windows/ProductInfo.h"
#include "windows/WindowPlace.h"

#include <QLabel>
#include <QPushButton>

namespace stripewell::windows {

namespace {

using K = windows::ControlKind;

// clang-format off
constexpr windows::ControlSpec Layout[] = {
    {K::WhiteArea, "Image1", "", {0, 0, 300, 150}},
    {K::Label, "Icon", "Image1", {16, 16, 64, 64}},
    {K::BoldLabel, "Heading", "Image1", {100, 16, 195, 48},
     "A newer version of Stripewell is available!"},
    {K::Label, "StaticText1", "", {100, 73, 198, 14}, "Updates of Stripewell are available"},
    {K::Label, "StaticText2", "", {100, 88, 198, 14}, "and include a year of maintenance."},
    {K::Label, "StaticText3", "", {100, 103, 198, 14}, "Would you like to visit our web site"},
    {K::Label, "StaticText4", "", {100, 118, 198, 14}, "for more information on the"},
    {K::Label, "StaticText5", "", {100, 132, 198, 14}, "update?"},
    {K::Button, "StopUpdateCheck", "", {10, 158, 165, 25}, "&Stop Showing This Message"},
    {K::Button, "CheckUpdate", "", {215, 158, 41, 25}, "&Yes"},
    {K::Button, "NoUpdate", "", {262, 158, 32, 25}, "&No"},
};
// clang-format on

} // namespace

UpdateReminder::UpdateReminder(platform::Desktop& desktop, QWidget& mainWindow)
    : QDialog(&mainWindow)
    , m_desktop(desktop)
    , m_mainWindow(mainWindow)
    , m_guard(desktop, *this) {
    setObjectName(QStringLiteral("TForm4"));
    setWindowTitle(QStringLiteral("Update"));
    QFont face;
    face.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")});
    face.setPixelSize(11);
    setFont(face);
    setFixedSize(300, 190);
    windows::BuildControls(*this, Layout);

    windows::Control<QLabel>(*this, "Icon")
        ->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(64, 64));
    auto* heading = windows::Control<QLabel>(*this, "Heading");
    heading->setWordWrap(true);

    auto* yes = windows::Control<QPushButton>(*this, "CheckUpdate");
    yes->setAutoDefault(true);
    connect(yes, &QPushButton::clicked, this,
            [this] { m_guard.Run([this] { OpenUpdatePage(); }); });
    connect(windows::Control<QPushButton>(*this, "NoUpdate"), &QPushButton::clicked, this,
            &QDialog::reject);
    connect(windows::Control<QPushButton>(*this, "StopUpdateCheck"), &QPushButton::clicked, this,
            [this] { StopReminding(); });
}

void UpdateReminder::setVisible(bool visible) {
    if (visible) {
        windows::PlaceBeside(*this, m_mainWindow, {80, 65});
    }
    QDialog::setVisible(visible);
}

void UpdateReminder::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    windows::Control<QPushButton>(*this, "CheckUpdate")->setFocus();
}

void UpdateReminder::OpenUpdatePage() {
    windows::OpenOrWarn(m_desktop, this, m_mainWindow.pos() + QPoint(100, 100), UpdatePageUrl());
    accept();
}

void UpdateReminder::StopReminding() {
    m_stopUpdatePressed = true;
    reject();
}

} // namespace stripewell::windows
