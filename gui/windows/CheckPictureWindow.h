// SPDX-License-Identifier: MIT
#pragma once

#include "grade/PictureCheck.h"
#include "windows/ActionGuard.h"

#include <QDialog>
#include <QString>
#include <optional>
#include <vector>

class QDoubleSpinBox;
class QLabel;
class QProcess;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace stripewell::platform {
class Desktop;
} // namespace stripewell::platform

namespace stripewell::windows {

// The check window's controls that its code works with, kept by the rows of its control table.
struct CheckPictureControls {
    QPushButton* openButton = nullptr;
    QPushButton* lastExportButton = nullptr;
    QLabel* fileName = nullptr;
    QSpinBox* lines = nullptr;
    QDoubleSpinBox* aperture = nullptr;
    QDoubleSpinBox* black = nullptr;
    QDoubleSpinBox* white = nullptr;
    QPushButton* checkButton = nullptr;
    QProgressBar* progress = nullptr;
    QLabel* status = nullptr;
    QPushButton* cancelButton = nullptr;
    QLabel* zxing = nullptr;
    QLabel* zbar = nullptr;
    QLabel* decodersSay = nullptr;
    QLabel* grade = nullptr;
    QTableWidget* table = nullptr;
    QLabel* plot = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* saveButton = nullptr;
    QPushButton* closeButton = nullptr;
};

// The check window's choices that the settings file keeps.
struct CheckChoices {
    QString folder; // where the last picture was opened from; empty: none yet
    grade::GradeOptions options;
};

// Check a picture: a picture file, opened, dropped on the window or the one the export dialog
// saved last, read by both decoders and graded for print quality, as verify and grade do it: what
// each decoder reads, the grade, each scan line's parameters with the failing ones marked, and the
// profile plot; the report goes to the clipboard and the plot to an SVG file. The check runs in
// a helper program of its own, so the window answers while it runs and Cancel ends it at once.
// The window stays open beside the main window, which goes on working.
class CheckPictureWindow : public QDialog {
public:
    // A line of the helper's output that grows past this ends the check; a picture's result,
    // its plots included, stays far below it.
    static constexpr qsizetype MostOutputLine = qsizetype(256) << 20;

    // checkProgram: the helper that checks a picture, the installation's unless a test gives
    // another, as it may the longest line.
    explicit CheckPictureWindow(platform::Desktop& desktop,
                                QString checkProgram = InstalledCheckProgram(),
                                qsizetype mostOutputLine = MostOutputLine);
    ~CheckPictureWindow() override;

    static QString InstalledCheckProgram();

    // Shows the window with its frame at offset from the main window's, where the screens show
    // it whole; a window already shown only comes to the front.
    void ShowBeside(const QWidget& mainWindow, QPoint offset);

    // The picture the export dialog saved last; empty while there is none.
    void SetLastExport(const QString& file);

    // Checks the picture with the settings the window shows, ending a check that runs.
    void Check(const QString& file);
    void CancelCheck();
    bool Checking() const { return m_process != nullptr; }

    CheckChoices Choices() const;
    void SetChoices(const CheckChoices& choices);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void OpenPicture();
    void CheckAgain();
    void CopyReport();
    void SavePlot();
    void ReadOutput();
    void Finished();
    void ShowFailure(const QString& message);
    void ShowResult(const grade::PictureCheck& check);
    void ShowPlot(std::size_t symbol);
    void ClearResult();
    void SetRunning(bool running);
    QString StartFolder() const;

    platform::Desktop& m_desktop;
    ActionGuard m_guard;
    QString m_checkProgram;
    qsizetype m_mostOutputLine;
    QString m_lastExport;
    QString m_folder;
    QString m_file;                // the picture shown or being checked
    QProcess* m_process = nullptr; // the running check; a child of the window
    QByteArray m_output;           // what the running check wrote that is not yet a whole line
    std::optional<grade::PictureCheck> m_pending; // the running check's result, once it came
    QString m_problem;                            // what was wrong with what it wrote
    std::optional<grade::PictureCheck> m_result;  // the check shown
    std::vector<std::size_t> m_rowSymbol;         // the symbol each row of the table is of
    std::size_t m_plotted = 0;

    const CheckPictureControls m_c;
};

} // namespace stripewell::windows
