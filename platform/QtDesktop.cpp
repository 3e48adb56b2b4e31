#include "platform/QtDesktop.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QStandardPaths>
#include <QUrl>

namespace stripewell::platform {

namespace {

bool IsWebAddress(const QString& target) {
    return target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

void QtDesktop::Open(const QString& target, const QString& workingFolder) {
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
    if (url.isValid()) {
        QDesktopServices::openUrl(url);
    }
}

QString QtDesktop::DocumentsLocation() {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void QtDesktop::Warning(QWidget* parent, QPoint topLeft, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok, parent);
    box.move(topLeft);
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

QString QtDesktop::ProgramFileName() {
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString QtDesktop::CurrentDirectory() {
    return QDir::currentPath();
}

} // namespace stripewell::platform
