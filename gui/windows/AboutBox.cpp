// SPDX-License-Identifier: MIT
#include "windows/AboutBox.h"

#include "config/BuildConfig.h"
#include "platform/Desktop.h"
#include "windows/ControlTable.h"
#include "windows/OpenOrWarn.h"
#include "windows/ProductInfo.h"
#include "windows/WindowPlace.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

namespace stripewell::windows {

namespace {

using K = windows::ControlKind;

// clang-format off
constexpr windows::ControlSpec Layout[] = {
    {K::WhiteArea, "Image1", "", {0, 0, 179, 177}},
    {K::Label, "Icon", "Image1", {6, 6, 28, 28}},
    {K::BoldLabel, "StaticText7", "", {40, 8, 100, 16}, "Stripewell"},
    {K::Label, "StaticText1", "", {8, 32, 130, 14}, "The Stripewell developers"},
    {K::Label, "StaticText2", "", {8, 48, 165, 14}, "UPC bar codes set in our"},
    {K::Label, "StaticText3", "", {8, 64, 165, 14}, "own bar code fonts"},
    {K::Label, "StaticText4", "", {8, 88, 165, 14}, STRIPEWELL_PRODUCT_SITE},
    {K::Label, "CurVersion", "", {145, 32, 30, 14}, nullptr, "Click to check the web for updates"},
    {K::Label, "StaticText6", "", {8, 124, 165, 14}},
    {K::Button, "BitBtn2", "", {8, 148, 86, 29}, "Manual", "Display the product manual",
     QStyle::SP_FileDialogContentsView},
    {K::Button, "BitBtn1", "", {120, 148, 49, 29}, nullptr, "Return to the program",
     QStyle::SP_DialogOkButton},
};
// clang-format on

} // namespace

// m_guard is constructed with *this after the QDialog base, so it refers to a window that already
// exists.
AboutBox::AboutBox(platform::Desktop& desktop, QWidget& mainWindow, QString dataFolder)
    : QDialog(&mainWindow)
    , m_desktop(desktop)
    , m_mainWindow(mainWindow)
    , m_dataFolder(std::move(dataFolder))
    , m_guard(desktop, *this) {
    setObjectName(QStringLiteral("TForm2"));
    setWindowTitle(QStringLiteral("About"));
    setFont(windows::WindowFont(11));
    setFixedSize(179, 185);
    // Creates every control in Layout as a child under its object name. The Control lookups below
    // find them by those names.
    windows::BuildControls(*this, Layout);

    windows::Control<QLabel>(*this, "Icon")
        ->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(24, 24));
    // Matches every label whose name starts with "StaticText", including the notice line
    // StaticText6. CurVersion does not match, so it is painted separately below.
    for (QLabel* line : findChildren<QLabel*>(QRegularExpression(QStringLiteral("^StaticText")))) {
        windows::PaintWhite(*line);
    }
    m_version = windows::Control<QLabel>(*this, "CurVersion");
    m_notice = windows::Control<QLabel>(*this, "StaticText6");
    windows::PaintWhite(*m_version);
    QFont link = windows::WindowFont(11, true);
    link.setUnderline(true);
    m_version->setFont(link);
    m_version->setCursor(Qt::PointingHandCursor);
    // The filter makes the version label act as a link: eventFilter turns its left-button release
    // into the version check.
    m_version->installEventFilter(this);

    connect(windows::Control<QPushButton>(*this, "BitBtn2"), &QPushButton::clicked, this,
            [this] { m_guard.Run([this] { OpenManual(); }); });
    connect(windows::Control<QPushButton>(*this, "BitBtn1"), &QPushButton::clicked, this,
            &QDialog::reject);
    // Fills the texts once here. setVisible refills them on every showing.
    RefreshTexts();
}

void AboutBox::setVisible(bool visible) {
    if (visible) {
        // Placed and refreshed before the base class shows the window, so it appears at its place
        // with current texts.
        windows::PlaceBeside(*this, m_mainWindow, {144, 109});
        RefreshTexts();
    }
    QDialog::setVisible(visible);
}

void AboutBox::RefreshTexts() {
    // The year comes from the desktop's Today, so a box reopened in a new year shows the new year.
    m_notice->setText(NoticeLine(m_desktop.Today().year()));
    m_version->setText(QStringLiteral("V") + VersionText());
}

bool AboutBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_version && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_guard.Run([this] { OpenVersionCheck(); });
        // Returning true consumes the release, so the label handles it no further.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutBox::OpenVersionCheck() {
    // The URL ends with the version text. Any warning is placed 100 pixels right of and below the
    // main window's corner.
    windows::OpenOrWarn(m_desktop, this, m_mainWindow.pos() + QPoint(100, 100),
                        VersionCheckUrl() + VersionText());
}

void AboutBox::OpenManual() {
    // The manual is UPCs.pdf directly inside the data folder given to the constructor.
    windows::OpenOrWarn(m_desktop, this, m_mainWindow.pos() + QPoint(100, 100),
                        m_dataFolder + QStringLiteral("/UPCs.pdf"));
}

} // namespace stripewell::windows
