#pragma once

#include <QDate>
#include <QPoint>
#include <QString>

class QWidget;

namespace stripewell::platform {

// Everything the windows ask of the desktop: the shell, message boxes, the beep, the clock and
// facts about the running process. The program uses QtDesktop; tests pass a recording fake.
class Desktop {
public:
    virtual ~Desktop() = default;

    // Hands a document or web address to the desktop to open with its associated program.
    // A relative path is resolved against workingFolder, or else the current directory.
    // Nothing is reported back: the program never tests the result.
    virtual void Open(const QString& target, const QString& workingFolder = {}) = 0;

    // The user's documents folder as the system reports it; empty when it reports none.
    virtual QString DocumentsLocation() = 0;

    // A modal warning box (caption "Warning", one OK button) with its top-left corner at topLeft.
    virtual void Warning(QWidget* parent, QPoint topLeft, const QString& text) = 0;

    // A modal box with the error icon and one OK button.
    virtual void Error(QWidget* parent, const QString& caption, const QString& text) = 0;

    virtual void Beep() = 0;
    virtual QDate Today() = 0;

    // The program file's own name, without its folder ("stripewell").
    virtual QString ProgramFileName() = 0;
    virtual QString CurrentDirectory() = 0;
};

} // namespace stripewell::platform
