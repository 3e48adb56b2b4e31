// SPDX-License-Identifier: MIT
#pragma once

#include "samplepage/PageCanvas.h"

#include <QByteArray>
#include <QDate>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QWidget;

namespace stripewell::platform {

// One form of what goes on the clipboard: a MIME type and its bytes.
struct ClipboardForm {
    QString mimeType;
    QByteArray data;
};

// What a save-file dialog is asked for, and what the user chose.
struct SaveFileRequest {
    QString title;
    QString folder;
    QStringList filters; // "Windows BMP file (*.bmp)", ...
    int filterIndex = 1; // 1-based
    QString defaultSuffix;
};
struct SaveFileChoice {
    QString file;
    int filterIndex = 1;
};

// Whether Desktop::Open takes the target for a web address rather than a file.
inline bool IsWebAddress(const QString& target) {
    return target.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           target.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// What an open-file dialog is asked for.
struct OpenFileRequest {
    QString title;
    QString folder;
    QStringList filters; // "Pictures (*.png *.bmp)", ...
};

// Everything the windows ask of the desktop: the shell, the clipboard, dialogs, message boxes,
// the printer, the beep, the clock and facts about the running process. The program uses
// QtDesktop; tests pass a recording fake.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Hands a document or web address to the desktop to open with its associated program.
    // A relative path is resolved against workingFolder, or else the current directory.
    // False when the desktop has no program to open it with, or could not start it; what that
    // program does once started is not known.
    virtual bool Open(const QString& target, const QString& workingFolder = {}) = 0;

    // The user's documents folder as the system reports it; empty when it reports none, or one
    // that may not hold the program's folder (DocumentsFolderProblem).
    virtual QString DocumentsLocation() = 0;
    // Why DocumentsLocation is empty ("no home folder: HOME is not set"); empty when it is not.
    virtual QString DocumentsProblem() = 0;

    // Where the user keeps pictures: the pictures folder, else the documents folder, else the
    // home folder, the first of them that exists; empty when none does.
    virtual QString PicturesLocation() = 0;

    // Replaces the clipboard's content with all of these forms at once.
    virtual void SetClipboard(const std::vector<ClipboardForm>& forms) = 0;

    // A modal save-file dialog; nothing when the user cancels. It never asks before replacing.
    virtual std::optional<SaveFileChoice> AskSaveFile(QWidget* parent,
                                                      const SaveFileRequest& request) = 0;

    // A modal open-file dialog for one file that is there; nothing when the user cancels.
    virtual std::optional<QString> AskOpenFile(QWidget* parent, const OpenFileRequest& request) = 0;
    // A modal folder dialog for a folder that is there; nothing when the user cancels.
    virtual std::optional<QString> AskFolder(QWidget* parent, const QString& title,
                                             const QString& folder) = 0;

    // The print dialog; a canvas on the chosen printer, or nothing when the user cancels.
    virtual std::unique_ptr<samplepage::PageCanvas> AskPrinter(QWidget* parent) = 0;

    // A modal warning box (caption "Warning", one OK button) with its top-left corner at topLeft.
    virtual void Warning(QWidget* parent, QPoint topLeft, const QString& text) = 0;

    // A modal box with the error icon and one OK button.
    virtual void Error(QWidget* parent, const QString& caption, const QString& text) = 0;

    virtual void Beep() = 0;
    virtual QDate Today() = 0;

    // Makes the program's bar code fonts known to the user's word processors when fontconfig
    // does not list them yet (an installation outside the folders it searches). Empty when they
    // are known or now in place; otherwise what went wrong and what the user can do.
    virtual QString MakeBarCodeFontsKnown() = 0;

    // The program file's own name, without its folder ("stripewell").
    virtual QString ProgramFileName() = 0;
    virtual QString CurrentDirectory() = 0;
};

} // namespace stripewell::platform
