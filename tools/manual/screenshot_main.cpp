// SPDX-License-Identifier: MIT
// stripewell-screenshot FONTS OUTPUT.png
// Draws the main window, as the desktop program shows it after Make, into a picture for the
// software centres (the AppStream metainfo's screenshot). It runs at build time: nothing is read
// from or written to a user's folder, and the window is never put on a screen.
#include "encoding/FontFamily.h"
#include "fonts/FontFiles.h"
#include "platform/Desktop.h"
#include "settings/FileStore.h"
#include "windows/MainWindow.h"
#include "windows/WindowStyle.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSaveFile>
#include <cstdio>
#include <map>
#include <string_view>

namespace {

using namespace stripewell;

// A desktop that is asked nothing: the window only has to be drawn.
class QuietDesktop final : public platform::Desktop {
public:
    bool Open(const QString&, const QString&) override { return true; }
    QString DocumentsLocation() override { return {}; }
    QString DocumentsProblem() override { return {}; }
    QString PicturesLocation() override { return {}; }
    void SetClipboard(const std::vector<platform::ClipboardForm>&) override {}
    std::optional<platform::SaveFileChoice> AskSaveFile(QWidget*,
                                                        const platform::SaveFileRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> AskOpenFile(QWidget*, const platform::OpenFileRequest&) override {
        return std::nullopt;
    }
    std::optional<QString> AskFolder(QWidget*, const QString&, const QString&) override {
        return std::nullopt;
    }
    std::unique_ptr<samplepage::PageCanvas> AskPrinter(QWidget*) override { return nullptr; }
    void Warning(QWidget*, QPoint, const QString&) override {}
    void Error(QWidget*, const QString&, const QString&) override {}
    void Beep() override {}
    QDate Today() override { return QDate(2025, 1, 1); }
    QString MakeBarCodeFontsKnown() override { return {}; }
    QString ProgramFileName() override { return QStringLiteral("stripewell"); }
    QString CurrentDirectory() override { return {}; }
};

// Settings kept in memory only.
class MemoryFiles final : public settings::FileStore {
public:
    std::optional<std::string> Read(const std::filesystem::path& file) override {
        const auto found = m_files.find(file);
        return found == m_files.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    bool WriteAtomically(const std::filesystem::path& file, std::string_view content,
                         std::error_code&) override {
        m_files[file] = std::string(content);
        return true;
    }

private:
    std::map<std::filesystem::path, std::string> m_files;
};

int Fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "stripewell-screenshot: %s%s\n", what, qUtf8Printable(detail));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    if (argc != 3) {
        return Fail("usage: stripewell-screenshot FONTS OUTPUT.png", {});
    }
    QApplication::setStyle(windows::NewWindowStyle());
    // The build's own fonts, from the folder given: this tool does not live beside them.
    const QDir fonts(QString::fromLocal8Bit(argv[1]));
    for (const std::string_view family : AllFontFamilies()) {
        const QString file = fonts.filePath(QString::fromStdString(fonts::FontFileName(family)));
        if (QFontDatabase::addApplicationFont(file) < 0) {
            return Fail("cannot load ", file);
        }
    }
    QuietDesktop desktop;
    MemoryFiles files;
    windows::MainWindow window(desktop, files);
    auto* number = window.findChild<QLineEdit*>(QStringLiteral("BarTextInput"));
    auto* make = window.findChild<QPushButton*>(QStringLiteral("MakeButtonClick"));
    if (number == nullptr || make == nullptr) {
        return Fail("the main window has no number box or Make button", {});
    }
    number->setText(QStringLiteral("71234567890"));
    make->click();
    if (!window.BarCodeMade()) {
        return Fail("Make made no bar code", {});
    }

    QSaveFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::WriteOnly) || !window.grab().save(&file, "PNG") || !file.commit()) {
        return Fail("cannot write ", file.fileName());
    }
    return 0;
}
