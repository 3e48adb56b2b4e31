// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/MakeBarCode.h"
#include "settings/SettingsModel.h"
#include "windows/BackgroundWork.h"

#include <QDialog>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace stripewell::platform {
class Desktop;
} // namespace stripewell::platform

namespace stripewell::samplepage {
class PageCanvas;
} // namespace stripewell::samplepage

namespace stripewell::windows {

struct SheetOutcome;

// The window's choices, as the settings file keeps them.
using SheetNumbers = settings::SheetSource;
using SheetChoices = settings::SheetSettings;

// The label sheets window: the numbers of the current bar code, a pasted list or a CSV file as
// bar codes on the labels of a stock, written as a PDF file or printed. The first page is shown
// as it is written, and the rows that would be left blank are listed with their reasons. The work
// runs on a thread of its own, with a progress bar and Cancel.
class SheetWindow : public QDialog {
public:
    // currentInputs: the main window's choices (type, add-on, height, digits, point size) and
    // its number, which the rows take unless their cells give their own.
    SheetWindow(platform::Desktop& desktop, std::function<MakeInputs()> currentInputs,
                QWidget* parent = nullptr);
    ~SheetWindow() override;

    SheetChoices Choices() const;
    void SetChoices(const SheetChoices& choices);

    // Checks the rows and draws the first page again now, as an edit does a moment after it.
    void Refresh();
    bool Busy() const { return m_work.Busy(); }

    // Shows the window at the offset from the main window's corner, or brings it to the front.
    void ShowBeside(const QWidget& mainWindow, QPoint offset);

private:
    enum class Job { Check, Save, Print };

    void Changed();
    void ChooseFile();
    void Save();
    void Print();
    void Cancel();
    // Starts a run of the job; the file for Save, the printer for Print.
    void Run(Job job, const QString& file, std::shared_ptr<samplepage::PageCanvas> printer);
    void Finished(Job job, const SheetOutcome& outcome);
    void SetBusy(bool busy);
    void Say(const QString& text);

    platform::Desktop& m_desktop;
    std::function<MakeInputs()> m_currentInputs;
    QTemporaryDir m_scratch; // the checks' and prints' files, written by the work
    // After the folder, so that the work is over before the folder goes.
    BackgroundWork m_work;
    QTimer m_changed;
    std::shared_ptr<SheetOutcome> m_running; // the run going on; none when none is

    QComboBox* m_stock = nullptr;
    QRadioButton* m_fromCurrent = nullptr;
    QRadioButton* m_fromList = nullptr;
    QRadioButton* m_fromFile = nullptr;
    QPlainTextEdit* m_list = nullptr;
    QLineEdit* m_file = nullptr;
    QLineEdit* m_textColumn = nullptr;
    QLineEdit* m_font = nullptr;
    QLineEdit* m_copies = nullptr;
    QLineEdit* m_startAt = nullptr;
    QLineEdit* m_offset = nullptr;
    QCheckBox* m_outline = nullptr;
    QListWidget* m_blankRows = nullptr;
    QLabel* m_preview = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_print = nullptr;
};

} // namespace stripewell::windows
