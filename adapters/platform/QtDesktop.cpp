// SPDX-License-Identifier: MIT
#include "platform/QtDesktop.h"

#include "install/DocumentsFolder.h"
#include "install/InstallPaths.h"
#include "platform/PrinterCanvas.h"
#include "setup/UserFonts.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrinter>
#include <QStandardPaths>
#include <QUrl>
#include <QWindow>
#include <cstdlib>

namespace stripewell::platform {

namespace {

// A warning box whose frame opens with its top-left corner at topLeft. A move places the frame
// only while the window is not made yet; a box whose size changes as it shows (the toolkit's
// own sizing, then the wrapping of its text) keeps only its inside there. So the box takes a size
// before the move, and its frame the place once more when the size is final.
class PlacedWarningBox final : public QMessageBox {
public:
    PlacedWarningBox(QWidget* parent, QPoint topLeft, const QString& text)
        : QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok,
                      parent)
        , m_topLeft(topLeft) {
        adjustSize();
        move(m_topLeft);
    }

protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (QWindow* handle = windowHandle()) {
            handle->setFramePosition(m_topLeft);
        }
    }

private:
    QPoint m_topLeft;
};

} // namespace

bool QtDesktop::Open(const QString& target, const QString& workingFolder) {
    // A local file always goes to the desktop as a file URL, never through a command line,
    // so no text can change what runs.
    QUrl url;
    if (IsWebAddress(target)) {
        url = QUrl(target, QUrl::StrictMode);
    } else {
        QString local = QDir::fromNativeSeparators(target);
        if (QFileInfo(local).isRelative()) {
            local =
                QDir(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder).filePath(local);
        }
        url = QUrl::fromLocalFile(local);
    }
    return url.isValid() && QDesktopServices::openUrl(url);
}

QString QtDesktop::DocumentsLocation() {
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return DocumentsProblem().isEmpty() ? location : QString();
}

QString QtDesktop::PicturesLocation() {
    // Without a home folder the toolkit's folders are in the root folder, which is not the
    // user's.
    if (!DocumentsProblem().isEmpty()) {
        return {};
    }
    // The toolkit names the folders whether they are there or not.
    for (const QString& folder :
         {QStandardPaths::writableLocation(QStandardPaths::PicturesLocation),
          QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation), QDir::homePath()}) {
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            return folder;
        }
    }
    return {};
}

QString QtDesktop::DocumentsProblem() {
    // Without a home folder the toolkit answers with a folder in the root folder.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QString::fromStdString(install::DocumentsFolderProblem(
        std::getenv("HOME"), QFile::encodeName(location).toStdString()));
}

void QtDesktop::SetClipboard(const std::vector<ClipboardForm>& forms) {
    auto* content = new QMimeData;
    for (const ClipboardForm& form : forms) {
        content->setData(form.mimeType, form.data);
    }
    QApplication::clipboard()->setMimeData(content);
}

std::optional<SaveFileChoice> QtDesktop::AskSaveFile(QWidget* parent,
                                                     const SaveFileRequest& request) {
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters(request.filters);
    dialog.setDefaultSuffix(request.defaultSuffix);
    const int index = request.filterIndex >= 1 && request.filterIndex <= request.filters.size()
                          ? request.filterIndex
                          : static_cast<int>(request.filters.size());
    if (index >= 1) {
        dialog.selectNameFilter(request.filters.at(index - 1));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return SaveFileChoice{dialog.selectedFiles().front(),
                          static_cast<int>(request.filters.indexOf(dialog.selectedNameFilter())) +
                              1};
}

std::optional<QString> QtDesktop::AskOpenFile(QWidget* parent, const OpenFileRequest& request) {
    QFileDialog dialog(parent, request.title, request.folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters(request.filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front();
}

std::optional<QString> QtDesktop::AskFolder(QWidget* parent, const QString& title,
                                            const QString& folder) {
    const QString chosen = QFileDialog::getExistingDirectory(parent, title, folder);
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}

std::unique_ptr<samplepage::PageCanvas> QtDesktop::AskPrinter(QWidget* parent) {
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrintDialog dialog(printer.get(), parent);
    if (dialog.exec() != QDialog::Accepted) {
        return nullptr;
    }
    return std::make_unique<PrinterCanvas>(std::move(printer));
}

void QtDesktop::Warning(QWidget* parent, QPoint topLeft, const QString& text) {
    PlacedWarningBox box(parent, topLeft, text);
    box.exec();
}

void QtDesktop::Error(QWidget* parent, const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.exec();
}

void QtDesktop::Beep() {
    QApplication::beep();
}

QDate QtDesktop::Today() {
    return QDate::currentDate();
}

QString QtDesktop::MakeBarCodeFontsKnown() {
    const setup::UserFontsResult result = setup::MakeFontsKnown(
        install::FontFolder(),
        setup::UserFontFolder(std::getenv("HOME"), std::getenv("XDG_DATA_HOME")));
    return QString::fromStdString(result.problem);
}

QString QtDesktop::ProgramFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString QtDesktop::CurrentDirectory() {
    return QDir::currentPath();
}

} // namespace stripewell::platform
