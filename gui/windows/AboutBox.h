#pragma once

#include <QDialog>

class QLabel;

namespace stripewell::platform {
class Desktop;
} // namespace stripewell::platform

namespace stripewell::help {

// The About box: the product, its maker, the version (a link to the version check) and the
// manual button. Each showing places it beside the main window and refreshes its texts.
class AboutBox : public QDialog {
public:
    // dataFolder: the installation's data folder, which holds the manual.
    AboutBox(platform::Desktop& desktop, QWidget& mainWindow, QString dataFolder);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FixPosition();
    void CurVersionClick();
    void BitBtn2Click();

    platform::Desktop& m_desktop;
    QWidget& m_mainWindow;
    QString m_dataFolder;
    QLabel* CurVersion = nullptr;
    QLabel* StaticText6 = nullptr;
};

} // namespace stripewell::help
