// SPDX-License-Identifier: MIT
#pragma once

#include "settings/SettingsModel.h"
#include "windows/BackgroundWork.h"

#include <QDialog>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace stripewell::platform {
class Desktop;
} // namespace stripewell::platform

namespace stripewell::windows {

struct BatchOutcome;

// The window's choices, as the settings file keeps them.
using BatchChoices = settings::BatchSettings;

// The batch pictures window: a picture for each row of a CSV file or list of numbers, made into
// a folder as the batch makes them, with a progress bar and Cancel, and the report shown as a
// table with the rows that failed first.
class BatchWindow : public QDialog {
public:
    explicit BatchWindow(platform::Desktop& desktop, QWidget* parent = nullptr);
    ~BatchWindow() override;

    BatchChoices Choices() const;
    void SetChoices(const BatchChoices& choices);
    bool Busy() const { return m_work.Busy(); }

    // Shows the window at the offset from the main window's corner, or brings it to the front.
    void ShowBeside(const QWidget& mainWindow, QPoint offset);

private:
    void Make();
    void Finished(const BatchOutcome& outcome);
    void ShowReport(const std::string& report);

    platform::Desktop& m_desktop;
    BackgroundWork m_work;

    QLineEdit* m_input = nullptr;
    QRadioButton* m_csv = nullptr;
    QRadioButton* m_numbers = nullptr;
    QComboBox* m_separator = nullptr;
    QLineEdit* m_reduction = nullptr;
    QLineEdit* m_outDir = nullptr;
    QLineEdit* m_reportFile = nullptr;
    QPushButton* m_make = nullptr;
    QPushButton* m_cancel = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_status = nullptr;
    QListWidget* m_messages = nullptr;
    QTableWidget* m_report = nullptr;
};

} // namespace stripewell::windows
