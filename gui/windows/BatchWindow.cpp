// SPDX-License-Identifier: MIT
#include "windows/BatchWindow.h"

#include "batch/Batch.h"
#include "encoding/RefusalWording.h"
#include "platform/Desktop.h"
#include "rows/Csv.h"
#include "sizes/BarWidthReduction.h"
#include "windows/ControlTable.h"
#include "windows/WindowPlace.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

namespace stripewell::windows {

namespace {

using K = ControlKind;

// clang-format off
constexpr ControlSpec Layout[] = {
    {K::Label, "InputCaption", "", {8, 12, 96, 13}, "&Rows from:"},
    {K::Field, "BatchInput", "", {108, 8, 380, 21}, nullptr,
     "The CSV file with a number column, or the list of numbers"},
    {K::Button, "ChooseInput", "", {496, 6, 96, 25}, "&Browse..."},
    {K::RadioButton, "InputCsv", "", {108, 34, 230, 17}, "A &CSV file with a header row"},
    {K::RadioButton, "InputNumbers", "", {340, 34, 250, 17}, "A list of n&umbers, one a line"},
    {K::Label, "DelimiterCaption", "", {8, 62, 96, 13}, "&Delimiter:"},
    {K::ChoiceBox, "Delimiter", "", {108, 58, 180, 21}, nullptr,
     "What separates a CSV file's fields"},
    {K::Label, "ReductionCaption", "", {300, 62, 130, 13}, "Bar width r&eduction:"},
    {K::Field, "BarWidthReduction", "", {432, 58, 160, 21}, nullptr,
     "Every bar narrowed by this much: mm, mil, px or %"},
    {K::Label, "OutDirCaption", "", {8, 90, 96, 13}, "&Output folder:"},
    {K::Field, "OutDir", "", {108, 86, 380, 21}, nullptr, "Made when it is missing"},
    {K::Button, "ChooseOutDir", "", {496, 84, 96, 25}, "Brow&se..."},
    {K::Label, "ReportCaption", "", {8, 118, 96, 13}, "Re&port file:"},
    {K::Field, "ReportFile", "", {108, 114, 380, 21}, nullptr,
     "Empty: report.csv in the output folder"},
    {K::Button, "MakePictures", "", {8, 144, 130, 30}, "&Make pictures", nullptr,
     QStyle::SP_DialogApplyButton},
    {K::ProgressBar, "Progress", "", {146, 148, 342, 21}},
    {K::Button, "CancelWork", "", {496, 144, 96, 30}, "Ca&ncel", nullptr,
     QStyle::SP_DialogCancelButton},
    {K::Label, "Status", "", {8, 182, 584, 13}},
    {K::List, "Messages", "", {8, 200, 584, 64}},
    {K::Table, "Report", "", {8, 272, 584, 220}},
};
// clang-format on

constexpr QSize WindowSize{600, 500};

// The delimiter choices, in the order the box lists them.
struct Delimiter {
    // The text the delimiter box shows for this choice.
    const char* caption;
    // The separator handed to the CSV reader. The first choice uses CsvReader::Sniffed instead of
    // a character.
    char separator;
};
// The box index equals the array index: Choices reads by index and SetChoices selects by index.
// The four separators differ, so at most one entry matches.
constexpr std::array<Delimiter, 4> Delimiters = {{
    {"As the header row shows", rows::CsvReader::Sniffed},
    {"Comma", ','},
    {"Semicolon", ';'},
    {"Tab", '\t'},
}};

// UTF-8 bytes of the field text, as the batch request takes them.
std::string S(const QString& text) {
    return text.toUtf8().toStdString();
}

// Upper-cases only the first character; an empty text stays empty.
QString Capitalized(const std::string& text) {
    QString said = Q(text);
    if (!said.isEmpty()) {
        said[0] = said[0].toUpper();
    }
    return said;
}

} // namespace

// Shared between the work thread, which fills it, and Finished on the window thread.
// BackgroundWork joins the thread before done runs, so the read comes after every write.
struct BatchOutcome {
    batch::BatchResult result;
    QString refused; // before the run
    long rows = 0;
    long failed = 0;
};

namespace {

// What the run tells, in the window's words, shown as it goes.
class WindowEvents final : public batch::BatchEvents {
public:
    // Lives on the work thread during RunBatch. Every change to a control goes through Tell, which
    // runs it on the window's thread and waits until it has run.
    WindowEvents(BackgroundWork& work, QProgressBar* progress, QListWidget* messages)
        : m_work(work)
        , m_progress(progress)
        , m_messages(messages) {}

    // A refusal that carries a make is worded by WindowText; otherwise its own problem text is
    // shown.
    std::string Words(const rows::RowRefusal& refusal, rows::RowForm) override {
        return refusal.make ? WindowText(refusal.make) : refusal.problem;
    }
    void Say(Kind, const std::string& text) override {
        // The list and the text are captured by value, so the queued call does not refer to this
        // events object.
        QListWidget* messages = m_messages;
        const QString said = Capitalized(text);
        m_work.Tell([messages, said] { messages->addItem(said); });
    }
    // The counts are kept on every row and read into the outcome after RunBatch returns.
    void RowDone(long rows, long failed, double share) override {
        rowsDone = rows;
        failedRows = failed;
        // The share is rounded to thousandths: 0.4567 gives 457. A negative share becomes -1.
        const int permille = share < 0 ? -1 : static_cast<int>(std::lround(share * 1000));
        // Tells only when the value changes, since each Tell blocks the work until the window has
        // shown it. m_told starts at -2, a value that no share gives, so the first row always
        // tells.
        if (permille != m_told) {
            m_told = permille;
            QProgressBar* progress = m_progress;
            m_work.Tell([progress, permille] {
                if (permille < 0) {
                    // A range of (0, 0) makes the bar show a busy indicator instead of a value.
                    progress->setRange(0, 0);
                } else {
                    progress->setRange(0, 1000);
                    // Capped at 999 so the bar never reads full while the run goes on. Finished
                    // resets it.
                    progress->setValue(std::min(permille, 999));
                }
            });
        }
    }

    long rowsDone = 0;
    long failedRows = 0;

private:
    BackgroundWork& m_work;
    QProgressBar* m_progress;
    QListWidget* m_messages;
    int m_told = -2;
};

} // namespace

// m_work gets this window as its parent.
BatchWindow::BatchWindow(platform::Desktop& desktop, QWidget* parent)
    : QDialog(parent)
    , m_desktop(desktop)
    , m_work(this) {
    setObjectName(QStringLiteral("BatchWindow"));
    setWindowTitle(QStringLiteral("Batch Pictures"));
    setFont(WindowFont(11));
    setFixedSize(WindowSize);
    BuildControls(*this, Layout);

    m_input = Control<QLineEdit>(*this, "BatchInput");
    m_csv = Control<QRadioButton>(*this, "InputCsv");
    m_numbers = Control<QRadioButton>(*this, "InputNumbers");
    m_separator = Control<QComboBox>(*this, "Delimiter");
    m_reduction = Control<QLineEdit>(*this, "BarWidthReduction");
    m_outDir = Control<QLineEdit>(*this, "OutDir");
    m_reportFile = Control<QLineEdit>(*this, "ReportFile");
    m_make = Control<QPushButton>(*this, "MakePictures");
    m_cancel = Control<QPushButton>(*this, "CancelWork");
    m_progress = Control<QProgressBar>(*this, "Progress");
    m_status = Control<QLabel>(*this, "Status");
    m_messages = Control<QListWidget>(*this, "Messages");
    m_report = Control<QTableWidget>(*this, "Report");

    // Makes each caption a buddy of its field, so the caption's & mnemonic moves the focus to that
    // field.
    for (const auto& [caption, field] : {std::pair{"InputCaption", "BatchInput"},
                                         {"DelimiterCaption", "Delimiter"},
                                         {"ReductionCaption", "BarWidthReduction"},
                                         {"OutDirCaption", "OutDir"},
                                         {"ReportCaption", "ReportFile"}}) {
        Control<QLabel>(*this, caption)->setBuddy(Control<QWidget>(*this, field));
    }
    for (const Delimiter& delimiter : Delimiters) {
        m_separator->addItem(QString::fromUtf8(delimiter.caption));
    }
    // The table has one column per report column, headed with the same names the report file uses.
    m_report->setColumnCount(static_cast<int>(batch::ReportColumns().size()));
    QStringList headings;
    for (const std::string_view column : batch::ReportColumns()) {
        headings.push_back(Q(column));
    }
    m_report->setHorizontalHeaderLabels(headings);
    m_report->horizontalHeader()->setStretchLastSection(true);
    m_cancel->setEnabled(false);
    // Fills the fields from a default BatchChoices. This also checks one of the two radio buttons,
    // since SetChoices always checks one.
    SetChoices({});

    connect(Control<QPushButton>(*this, "ChooseInput"), &QPushButton::clicked, this, [this] {
        // Only a chosen file replaces the text. Cancelling the dialog leaves the field as it was.
        if (const std::optional<QString> file = m_desktop.AskOpenFile(
                this, {QStringLiteral("Rows for the pictures"),
                       m_input->text(),
                       {QStringLiteral("CSV files and lists (*.csv *.txt *.tsv)"),
                        QStringLiteral("All files (*)")}})) {
            m_input->setText(*file);
        }
    });
    connect(Control<QPushButton>(*this, "ChooseOutDir"), &QPushButton::clicked, this, [this] {
        if (const std::optional<QString> folder = m_desktop.AskFolder(
                this, QStringLiteral("Folder for the pictures"), m_outDir->text())) {
            m_outDir->setText(*folder);
        }
    });
    connect(m_make, &QPushButton::clicked, this, [this] { Make(); });
    // Cancel only sets the stop flag. The run sees it through request.stopSignal, and Finished
    // re-enables the buttons when the run ends.
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_work.Stop(); });
}

BatchWindow::~BatchWindow() = default;

void BatchWindow::ShowBeside(const QWidget& mainWindow, QPoint offset) {
    ShowBesideOrRaise(*this, mainWindow, offset);
}

BatchChoices BatchWindow::Choices() const {
    BatchChoices choices;
    choices.input = S(m_input->text());
    choices.numbers = m_numbers->isChecked();
    // currentIndex is -1 when nothing is selected; clamping it to 0 picks the first choice.
    choices.separator =
        Delimiters[static_cast<std::size_t>(std::max(0, m_separator->currentIndex()))].separator;
    choices.outDir = S(m_outDir->text());
    choices.barWidthReduction = S(m_reduction->text());
    return choices;
}

void BatchWindow::SetChoices(const BatchChoices& choices) {
    m_input->setText(Q(choices.input));
    (choices.numbers ? m_numbers : m_csv)->setChecked(true);
    // With no break, the last match wins. A separator that matches no choice leaves the box's
    // selection unchanged.
    for (std::size_t i = 0; i < Delimiters.size(); ++i) {
        if (Delimiters[i].separator == choices.separator) {
            m_separator->setCurrentIndex(static_cast<int>(i));
        }
    }
    m_outDir->setText(Q(choices.outDir));
    m_reduction->setText(Q(choices.barWidthReduction));
}

void BatchWindow::Make() {
    // A second Make while a run is still going does nothing.
    if (m_work.Busy()) {
        return;
    }
    const BatchChoices choices = Choices();
    batch::BatchRequest request;
    request.form = choices.numbers ? rows::RowForm::Numbers : rows::RowForm::Csv;
    request.separator = choices.separator;
    request.input = choices.input;
    request.outDir = choices.outDir;
    // Only the report file's text is trimmed. The other paths are taken as typed.
    request.report = S(m_reportFile->text().trimmed());
    // The old messages and report are cleared first, so a start that is refused below leaves both
    // empty.
    m_messages->clear();
    m_report->setRowCount(0);
    // An empty input and "-" are both refused as no file chosen.
    if (request.input.empty() || request.input == "-") {
        m_status->setText(QStringLiteral("Choose the file of rows"));
        return;
    }
    if (request.outDir.empty()) {
        m_status->setText(QStringLiteral("Choose the folder for the pictures"));
        return;
    }
    // An empty reduction keeps the request's default. A text that does not parse stops here with
    // the expected form.
    if (!choices.barWidthReduction.empty()) {
        const auto reduction = sizes::ParseBarWidthReduction(choices.barWidthReduction);
        if (!reduction) {
            m_status->setText(QStringLiteral("The bar width reduction is ") +
                              Q(sizes::BarWidthReductionForm));
            return;
        }
        request.defaults.barWidthReduction = *reduction;
    }
    // An empty report field means DefaultReportName inside the output folder.
    if (request.report.empty()) {
        request.report =
            (std::filesystem::path(request.outDir) / batch::DefaultReportName).string();
    }
    request.stopSignal = &m_work.StopFlag();
    // Held by both lambdas: the work writes it on its thread, and done reads it afterwards.
    auto outcome = std::make_shared<BatchOutcome>();
    m_cancel->setEnabled(true);
    m_make->setEnabled(false);
    m_progress->setRange(0, 1000);
    m_progress->reset();
    m_status->setText(QStringLiteral("Making the pictures..."));
    // Plain pointers are copied so the work lambda captures no this and touches the controls only
    // through Tell.
    BackgroundWork* work = &m_work;
    QProgressBar* progress = m_progress;
    QListWidget* messages = m_messages;
    m_work.Start(
        [request, outcome, work, progress, messages] {
            WindowEvents events(*work, progress, messages);
            // RunBatch runs entirely on the work thread and reports through events.
            outcome->result = batch::RunBatch(request, events);
            outcome->rows = events.rowsDone;
            outcome->failed = events.failedRows;
        },
        [this, outcome] { Finished(*outcome); });
}

void BatchWindow::Finished(const BatchOutcome& outcome) {
    using Outcome = batch::BatchResult::Outcome;
    m_cancel->setEnabled(false);
    m_make->setEnabled(true);
    m_progress->setRange(0, 1000);
    m_progress->reset();
    const batch::BatchResult& result = outcome.result;
    // "1 row" for one, and "N rows" for any other count, including 0.
    const QString rows = QString::number(outcome.rows) +
                         (outcome.rows == 1 ? QStringLiteral(" row") : QStringLiteral(" rows"));
    switch (result.outcome) {
    case Outcome::Done:
        m_status->setText(QStringLiteral("Made the pictures of ") + rows);
        break;
    case Outcome::RowsFailed:
        // For example: "3 of 10 rows failed; they come first in the report".
        m_status->setText(QString::number(outcome.failed) + QStringLiteral(" of ") + rows +
                          QStringLiteral(" failed; they come first in the report"));
        break;
    case Outcome::Refused:
        m_status->setText(QStringLiteral("Nothing was made"));
        break;
    case Outcome::Stopped:
        m_status->setText(QStringLiteral("Stopped after ") + rows);
        break;
    }
    // A result that names no report file leaves the cleared table empty.
    if (!result.report.empty()) {
        ShowReport(result.report);
    }
}

void BatchWindow::ShowReport(const std::string& report) {
    // Reads back the report the run wrote, as a CSV file with ',' as the separator.
    std::ifstream in(report, std::ios::binary);
    rows::CsvReader reader(in, ',');
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> failed;
    std::vector<std::vector<std::string>> made;
    const std::size_t columns = batch::ReportColumns().size();
    // The error field is the last report column.
    const std::size_t error = columns - 1;
    bool header = true;
    // Reading stops at the first result that is not a record, whether the end of the file or a
    // read problem.
    while (reader.Next(fields) == rows::CsvRead::Record) {
        // The first record is the header row, which the table already shows as its column
        // headings.
        if (header) {
            header = false;
            continue;
        }
        // Pads a short line with empty fields and drops any extra ones, so every line has exactly
        // one field per column for the loop below.
        fields.resize(columns);
        (fields[error].empty() ? made : failed).push_back(fields);
    }
    // The row count is set before the items, because setItem needs the row to exist.
    m_report->setRowCount(static_cast<int>(failed.size() + made.size()));
    int row = 0;
    // Failed lines are placed first and made lines after them, matching the status text "they come
    // first in the report".
    for (const auto* part : {&failed, &made}) {
        for (const std::vector<std::string>& line : *part) {
            for (std::size_t column = 0; column < columns; ++column) {
                // The table takes ownership of each new item.
                m_report->setItem(row, static_cast<int>(column),
                                  new QTableWidgetItem(Q(line[column])));
            }
            ++row;
        }
    }
}

} // namespace stripewell::windows
