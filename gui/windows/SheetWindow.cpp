// SPDX-License-Identifier: MIT
#include "windows/SheetWindow.h"

#include "encoding/PointSize.h"
#include "encoding/RefusalWording.h"
#include "files/AtomicFile.h"
#include "labels/LabelStock.h"
#include "labels/LabelStocks.h"
#include "platform/Desktop.h"
#include "platform/PdfPages.h"
#include "platform/PrinterCanvas.h"
#include "rows/DescriptorInput.h"
#include "rows/RowReader.h"
#include "sheet/LabelSheet.h"
#include "windows/ControlTable.h"
#include "windows/WindowPlace.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace stripewell::windows {

namespace {

using K = ControlKind;

// clang-format off
constexpr ControlSpec Layout[] = {
    {K::Label, "StockCaption", "", {8, 12, 90, 13}, "Label stoc&k:"},
    {K::ComboBox, "Stock", "", {100, 8, 260, 21}, nullptr,
     "The Avery stock the labels are printed on: its number or its template's name"},
    {K::GroupBox, "NumbersFrom", "", {8, 36, 352, 252}, "Numbers "},
    {K::RadioButton, "FromCurrent", "NumbersFrom", {10, 22, 330, 17}, "The &current number"},
    {K::RadioButton, "FromList", "NumbersFrom", {10, 42, 330, 17},
     "A pasted &list, one number a line (+ and an add-on)"},
    {K::TextArea, "PastedList", "NumbersFrom", {28, 62, 314, 86}},
    {K::RadioButton, "FromFile", "NumbersFrom", {10, 154, 330, 17},
     "A CSV or spreadsheet &file with a number column"},
    {K::Field, "CsvFile", "NumbersFrom", {28, 174, 228, 21}},
    {K::Button, "ChooseCsv", "NumbersFrom", {262, 172, 80, 25}, "&Browse..."},
    {K::Label, "TextColumnCaption", "NumbersFrom", {28, 204, 82, 13}, "&Text column:"},
    {K::Field, "TextColumn", "NumbersFrom", {112, 200, 230, 21}, nullptr,
     "A column of the file whose text is printed under each bar code"},
    {K::Label, "FontCaption", "NumbersFrom", {28, 228, 82, 13}, "F&ont:"},
    {K::Field, "TextFont", "NumbersFrom", {112, 224, 230, 21}, nullptr,
     "The font of the text: a font's name or a font file"},
    {K::Label, "CopiesCaption", "", {8, 300, 90, 13}, "Co&pies:"},
    {K::Field, "Copies", "", {100, 296, 60, 21}, nullptr,
     "Labels for each number; empty: one, or a whole sheet of a single number"},
    {K::Label, "StartCaption", "", {180, 300, 96, 13}, "St&art at label:"},
    {K::Field, "StartAt", "", {280, 296, 80, 21}, nullptr,
     "The first sheet's first label, counted along its rows"},
    {K::Label, "OffsetCaption", "", {8, 328, 90, 13}, "Offs&et (mm):"},
    {K::Field, "Offset", "", {100, 324, 80, 21}, nullptr,
     "Everything moved right and down, such as 1.5,-0.5"},
    {K::CheckBox, "Outline", "", {190, 326, 170, 17}, "O&utline every label"},
    {K::Label, "BlankCaption", "", {8, 354, 352, 13}, "Rows left blank:"},
    {K::List, "BlankRows", "", {8, 372, 352, 118}},
    {K::Label, "PreviewCaption", "", {372, 12, 380, 13}, "First page:"},
    {K::PictureBox, "Preview", "", {372, 30, 380, 460}},
    {K::Label, "Status", "", {8, 498, 744, 13}},
    {K::ProgressBar, "Progress", "", {8, 522, 440, 21}},
    {K::Button, "CancelWork", "", {456, 518, 90, 30}, "Ca&ncel", nullptr,
     QStyle::SP_DialogCancelButton},
    {K::Button, "SavePdf", "", {552, 518, 104, 30}, "&Save as PDF...", nullptr,
     QStyle::SP_DialogSaveButton},
    {K::Button, "PrintSheets", "", {662, 518, 90, 30}, "P&rint...", nullptr,
     QStyle::SP_FileDialogListView},
};
// clang-format on

constexpr QSize WindowSize{760, 556};

// Gives the UTF-8 bytes of the text as a std::string, the form that the request, row and file code
// here take.
std::string S(const QString& text) {
    return text.toUtf8().toStdString();
}

// Upper-cases only the first character, so "row has no number" becomes "Row has no number". The
// emptiness check keeps said[0] from indexing an empty string.
QString Capitalized(const std::string& text) {
    QString said = Q(text);
    if (!said.isEmpty()) {
        said[0] = said[0].toUpper();
    }
    return said;
}

// A row left blank, in the words the window uses for a refusal.
QString BlankRowLine(const rows::Row& row, const rows::RowRefusal& why) {
    // A refusal is worded by its make code through WindowText when one is set, and otherwise by
    // its free problem text.
    const std::string reason = why.make ? WindowText(why.make) : why.problem;
    const std::string number = row.values.inputs.NumberText;
    // For example, row 7 with number "01234" and reason "too short" gives "Row 7 (01234): Too
    // short"; without a number the parenthesis is left out, giving "Row 7: Too short".
    return QStringLiteral("Row %1%2: %3")
        .arg(row.number)
        .arg(number.empty() ? QString() : QStringLiteral(" (") + Q(number) + QLatin1Char(')'))
        .arg(Capitalized(reason));
}

// What the window hands its work: everything read from the controls.
struct SheetInputs {
    sheet::SheetRequest request;
    // The source of the numbers; Run always sets it from the window's choices.
    SheetNumbers numbers = SheetNumbers::List;
    std::string input; // the list's text or the file's path
    // Set only for File input; when it is not empty, Run turns on the text line under each bar
    // code.
    std::string textColumn;
    // The main window's current inputs: the defaults for every row and, for Current, the one row
    // itself.
    rows::RowValues defaults;
    // The resolution of the first-page picture; Run replaces 40 with a value that fits a letter
    // page into the preview.
    double previewDotsPerInch = 40;
};

// The rows as the sheet reads them, counted as they go.
class CountedRows final : public rows::Rows {
public:
    // Wraps another Rows and tells progress in thousandths as each row is read. expected is the
    // estimated row count, and 0 means unknown.
    CountedRows(rows::Rows& rows, long expected, std::function<void(int)> tell)
        : m_rows(rows)
        , m_expected(expected)
        , m_tell(std::move(tell)) {}

    rows::RowRead Next(rows::Row& row) override {
        const rows::RowRead read = m_rows.Next(row);
        ++m_count;
        // Capped at 999, so the bar never shows done while rows are still being read. For example,
        // 3 of 8 expected rows gives 375, and an unknown count always gives 0.
        const int permille =
            m_expected > 0 ? static_cast<int>(std::min<long>(999, m_count * 1000 / m_expected)) : 0;
        // m_told starts at -1, so the first row always tells. After that only changes are told, so
        // a large input sends at most about 1000 updates rather than one per row.
        if (permille != m_told) {
            m_told = permille;
            m_tell(permille);
        }
        return read;
    }
    // Passes on the wrapped reader's problem unchanged.
    const std::string& Problem() const override { return m_rows.Problem(); }

private:
    rows::Rows& m_rows;
    long m_expected;
    std::function<void(int)> m_tell;
    long m_count = 0;
    int m_told = -1;
};

// Collects what the writer reports, in the window's words, for Finished to show. The label place
// and the number are not used.
class WindowReport final : public sheet::SheetReport {
public:
    void LeftBlank(const rows::Row& row, sheet::LabelPlace, int,
                   const rows::RowRefusal& why) override {
        blank.push_back(BlankRowLine(row, why));
    }
    // Notices get a capital first letter, like every status text of the window.
    void Notice(const std::string& text) override { notices.push_back(Capitalized(text)); }

    QStringList blank;
    QStringList notices;
};

// The lines of a list that hold a row: blank lines are no rows.
long ListRowCount(const std::string& text) {
    // Counts lines holding anything other than spaces or tabs. CR and LF each end a line, so the
    // empty line between the two bytes of a CRLF adds nothing. For example, "123\r\n\r\n  \n456"
    // gives 2, and the last line counts even without a newline.
    long count = 0;
    bool ink = false;
    for (const char c : text) {
        if (c == '\n' || c == '\r') {
            count += ink ? 1 : 0;
            ink = false;
        } else if (c != ' ' && c != '\t') {
            ink = true;
        }
    }
    return count + (ink ? 1 : 0);
}

// A CSV file's records, nearly: its lines after the header; 0 (not known) for what is no plain
// file, such as a pipe that may never end, or once a stop is asked for.
long FileRowCount(const std::string& path, const std::atomic<int>& stop) {
    std::error_code error;
    // Only a regular file is read ahead; a pipe or device gives 0 and is left to the real reader
    // alone.
    if (!std::filesystem::is_regular_file(path, error)) {
        return 0;
    }
    std::ifstream in(path, std::ios::binary);
    long lines = 0;
    char buffer[65536];
    // Reads 64 KiB blocks and counts newline bytes. The last partial block fails the read but has
    // a positive gcount, so it is still counted. The loop ends early once a stop is asked for.
    while ((in.read(buffer, sizeof buffer) || in.gcount() > 0) && stop == 0) {
        lines += std::count(buffer, buffer + in.gcount(), '\n');
    }
    // At least 1, so a file without newlines still gives a count above 0; a header and 10 records,
    // each ending in a newline, give 11. A stop gives 0.
    return stop == 0 ? std::max(1L, lines) : 0;
}

// For example, (1, "label", "labels") gives "1 label", 12 gives "12 labels", and 0 takes the
// plural word.
QString Counted(long count, const char* one, const char* many) {
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(count == 1 ? one : many);
}

} // namespace

// Filled by WriteSheets during the work and read by Finished afterwards; a shared_ptr keeps it
// alive for both.
struct SheetOutcome {
    QString refused; // before the first row: the request or the input cannot be used
    // Meaningful only when refused is empty.
    sheet::SheetResult result;
    QStringList blank;
    QStringList notices;
    // Null when the written PDF could not be opened; the reason is then among the notices.
    QImage firstPage;
    // Empty when printing succeeded or when nothing was printed.
    QString printProblem;
};

namespace {

// Prints the pages of the PDF file on the printer canvas, each as the file draws it.
QString PrintPages(const QString& pdf, samplepage::PageCanvas& printer, const std::string& title,
                   BackgroundWork& work, const std::function<void(int)>& tell) {
    // Only a platform PrinterCanvas gives the paged device and painter used here; any other canvas
    // gets a message and nothing is printed.
    auto* canvas = dynamic_cast<platform::PrinterCanvas*>(&printer);
    if (canvas == nullptr) {
        return QStringLiteral("This printer cannot print label sheets");
    }
    QString problem;
    const std::unique_ptr<platform::PdfPages> pages = platform::PdfPages::Open(pdf, &problem);
    if (!pages) {
        return problem;
    }
    QPagedPaintDevice& device = canvas->Device();
    // The sheets are letter pages, the same 8.5 x 11 inches the preview resolution assumes, so the
    // printer's page is set to match before the document begins.
    device.setPageSize(QPageSize(QPageSize::Letter));
    canvas->BeginDocument(title);
    QPainter& painter = canvas->Painter();
    // If BeginDocument left the painter inactive, nothing can be drawn, so the work ends with a
    // message before any page.
    if (!painter.isActive()) {
        return QStringLiteral("The printer cannot be printed on");
    }
    const int dpiX = device.logicalDpiX();
    const int dpiY = device.logicalDpiY();
    // The painter starts at the printable area's corner; the pages are drawn from the paper's.
    const QPoint corner = device.pageLayout().paintRectPixels(dpiX).topLeft();
    for (int page = 0; page < pages->Count(); ++page) {
        // Checked before each page, so a stop ends the document after the pages already sent. A
        // stop before the third page reports "after sheet 2".
        if (work.StopFlag() != 0) {
            canvas->EndDocument();
            return QStringLiteral("Printing cancelled after sheet %1").arg(page);
        }
        // The first page needs no NewPage; each later page starts a fresh sheet first.
        if (page > 0 && !canvas->NewPage()) {
            canvas->EndDocument();
            return QStringLiteral("The printer took no more pages");
        }
        const bool drawn = pages->Paint(page, painter, dpiX, dpiY, corner);
        if (!drawn) {
            canvas->EndDocument();
            return QStringLiteral("Sheet %1 cannot be printed").arg(page + 1);
        }
        // The bar now runs from 0 to 999 over the pages; for example, page 2 of 4 gives 499.
        tell(static_cast<int>(static_cast<long>(page + 1) * 999 / pages->Count()));
    }
    // A document that cannot be finished is reported even when every page was drawn.
    if (!canvas->EndDocument()) {
        return QStringLiteral("The printer could not finish the document");
    }
    // An empty text means the printing succeeded.
    return {};
}

// The rows of the inputs written as the request asks, on the work's thread; with a printer, the
// pages then printed.
void WriteSheets(const SheetInputs& inputs, samplepage::PageCanvas* printer, BackgroundWork& work,
                 const std::function<void(int)>& tell, SheetOutcome& outcome) {
    // A copy, so the stop flag can be attached while the work's inputs stay const.
    sheet::SheetRequest request = inputs.request;
    // The writer watches the same stop flag as the file input and the row reader.
    request.stopSignal = &work.StopFlag();
    WindowReport report;
    // Every source is read through CountedRows, so progress is told in one way; for the current
    // number, 1 row is expected.
    const auto run = [&](rows::Rows& rows, long expected) {
        CountedRows counted(rows, expected, tell);
        outcome.result = sheet::WriteLabelSheets(request, counted, report);
    };
    // Current input is a single row made from the main window's inputs.
    if (inputs.numbers == SheetNumbers::Current) {
        rows::OneRow row(inputs.defaults);
        run(row, 1);
    } else {
        // Only one of the file and the list is set up, and in points at the one in use.
        std::optional<rows::DescriptorInput> file;
        std::istringstream list;
        std::istream* in = &list;
        if (inputs.numbers == SheetNumbers::File) {
            file.emplace(inputs.input, &work.StopFlag());
            // A file that cannot be opened refuses the whole job before any row, with the system's
            // error text.
            if (file->Error()) {
                outcome.refused = QStringLiteral("Cannot read \"%1\": %2")
                                      .arg(Q(inputs.input), Q(file->Error().message()));
                return;
            }
        } else {
            list.str(inputs.input);
        }
        // The file input is a stream buffer; the istream wraps it only when it exists, and
        // otherwise keeps a null buffer and is not used.
        std::istream fileStream(file ? &*file : nullptr);
        if (file) {
            in = &fileStream;
        }
        rows::RowSource source;
        // A pasted list is read as bare numbers, and a file as CSV.
        source.form =
            inputs.numbers == SheetNumbers::List ? rows::RowForm::Numbers : rows::RowForm::Csv;
        source.command = "sheet";
        source.used = sheet::SheetColumns();
        source.textColumn = inputs.textColumn;
        source.stop = &work.StopFlag();
        rows::RowReader reader(*in, source, inputs.defaults);
        // A bad header refuses the job, and the message is prefixed with the input's name.
        if (const std::string problem = reader.ReadHeader(); !problem.empty()) {
            outcome.refused = Capitalized(rows::InputName(source.form, inputs.input) + problem);
            return;
        }
        // Columns the sheet does not use only add a notice; the job still runs.
        if (const std::string warning =
                rows::IgnoredColumnsWarning(reader, source.form, inputs.input, "sheet");
            !warning.empty()) {
            report.notices.push_back(Capitalized(warning));
        }
        // The expected count is the lines with text for a list and the newline count for a file.
        run(reader, inputs.numbers == SheetNumbers::List
                        ? ListRowCount(inputs.input)
                        : FileRowCount(inputs.input, work.StopFlag()));
    }
    outcome.blank = std::move(report.blank);
    outcome.notices = std::move(report.notices);
    // After a failure or stop, no preview is made and nothing is printed; Finished shows the
    // failure.
    if (outcome.result.failure != sheet::SheetFailure::None) {
        return;
    }
    const QString written = Q(request.file);
    QString problem;
    // Only the first page is drawn for the preview. A PDF that cannot be opened still leaves the
    // sheets written, and the reason becomes a notice.
    if (const std::unique_ptr<platform::PdfPages> pages =
            platform::PdfPages::Open(written, &problem)) {
        outcome.firstPage = pages->Picture(0, inputs.previewDotsPerInch);
    } else {
        outcome.notices.push_back(problem);
    }
    // Printing reads back the PDF just written, page by page.
    if (printer != nullptr) {
        outcome.printProblem =
            PrintPages(written, *printer,
                       "Bar code labels on Avery " +
                           std::string(labels::FindLabelStock(request.stock)->number),
                       work, tell);
    }
}

} // namespace

// Builds the dialog from its table, looks up the controls it keeps by name, fills the stock list,
// and connects every input so that edits lead to a delayed check.
SheetWindow::SheetWindow(platform::Desktop& desktop, std::function<MakeInputs()> currentInputs,
                         QWidget* parent)
    : QDialog(parent)
    , m_desktop(desktop)
    , m_currentInputs(std::move(currentInputs))
    , m_work(this) {
    setObjectName(QStringLiteral("SheetWindow"));
    setWindowTitle(QStringLiteral("Label Sheets"));
    setFont(WindowFont(11));
    setFixedSize(WindowSize);
    // The controls must exist before the Control lookups below find them by name.
    BuildControls(*this, Layout);

    m_stock = Control<QComboBox>(*this, "Stock");
    m_fromCurrent = Control<QRadioButton>(*this, "FromCurrent");
    m_fromList = Control<QRadioButton>(*this, "FromList");
    m_fromFile = Control<QRadioButton>(*this, "FromFile");
    m_list = Control<QPlainTextEdit>(*this, "PastedList");
    m_file = Control<QLineEdit>(*this, "CsvFile");
    m_textColumn = Control<QLineEdit>(*this, "TextColumn");
    m_font = Control<QLineEdit>(*this, "TextFont");
    m_copies = Control<QLineEdit>(*this, "Copies");
    m_startAt = Control<QLineEdit>(*this, "StartAt");
    m_offset = Control<QLineEdit>(*this, "Offset");
    m_outline = Control<QCheckBox>(*this, "Outline");
    m_blankRows = Control<QListWidget>(*this, "BlankRows");
    m_preview = Control<QLabel>(*this, "Preview");
    m_status = Control<QLabel>(*this, "Status");
    m_progress = Control<QProgressBar>(*this, "Progress");
    m_cancel = Control<QPushButton>(*this, "CancelWork");
    m_save = Control<QPushButton>(*this, "SavePdf");
    m_print = Control<QPushButton>(*this, "PrintSheets");

    // Each caption's mnemonic moves focus to the field beside it; for example, the K of "Label
    // stoc&k:" reaches the stock list.
    for (const auto& [caption, field] : {std::pair{"StockCaption", "Stock"},
                                         {"TextColumnCaption", "TextColumn"},
                                         {"FontCaption", "TextFont"},
                                         {"CopiesCaption", "Copies"},
                                         {"StartCaption", "StartAt"},
                                         {"OffsetCaption", "Offset"}}) {
        Control<QLabel>(*this, caption)->setBuddy(Control<QWidget>(*this, field));
    }
    // Only templates with a layout are offered. The shown text adds size and count, while the item
    // data is the bare label number that Choices and SetChoices use.
    for (const labels::LabelTemplateRow& row : labels::LabelTemplateTable) {
        if (row.layout) {
            m_stock->addItem(Q(row.labelNumber) + QStringLiteral(" (") + Q(row.size) +
                                 QStringLiteral(" in, ") + Q(row.perSheet) +
                                 QStringLiteral(" a sheet)"),
                             Q(row.labelNumber));
        }
    }
    // Progress is counted in thousandths, matching the values the work tells.
    m_progress->setRange(0, 1000);
    // The first label starts at 1; Run refuses a value below 1 or text that does not parse.
    m_startAt->setText(QStringLiteral("1"));
    m_cancel->setEnabled(false);
    // Setting default choices puts the other controls, including the number source, into their
    // starting state.
    SetChoices({});

    // A single-shot timer restarted by every change, so a burst of typing leads to one check 300
    // ms after the last edit.
    m_changed.setSingleShot(true);
    m_changed.setInterval(300);
    connect(&m_changed, &QTimer::timeout, this, [this] {
        // The check is skipped only while work is busy and a job's outcome is still awaited;
        // otherwise Refresh runs.
        if (!m_work.Busy() || m_running == nullptr) {
            Refresh();
        }
    });
    const auto changed = [this] { Changed(); };
    connect(m_stock, &QComboBox::currentTextChanged, this, changed);
    for (QRadioButton* button : {m_fromCurrent, m_fromList, m_fromFile}) {
        connect(button, &QRadioButton::toggled, this, changed);
    }
    connect(m_list, &QPlainTextEdit::textChanged, this, changed);
    for (QLineEdit* field : {m_file, m_textColumn, m_font, m_copies, m_startAt, m_offset}) {
        connect(field, &QLineEdit::textChanged, this, changed);
    }
    connect(m_outline, &QCheckBox::toggled, this, changed);
    connect(Control<QPushButton>(*this, "ChooseCsv"), &QPushButton::clicked, this,
            [this] { ChooseFile(); });
    connect(m_save, &QPushButton::clicked, this, [this] { Save(); });
    connect(m_print, &QPushButton::clicked, this, [this] { Print(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Cancel(); });
}

SheetWindow::~SheetWindow() = default;

// Checks the inputs only when ShowBesideOrRaise returns true; otherwise the window keeps its last
// status.
void SheetWindow::ShowBeside(const QWidget& mainWindow, QPoint offset) {
    if (ShowBesideOrRaise(*this, mainWindow, offset)) {
        Refresh();
    }
}

// The stock is an entry's data when the shown text matches an entry, and otherwise the trimmed
// typed text, so both give the bare label number.
SheetChoices SheetWindow::Choices() const {
    SheetChoices choices;
    const int index = m_stock->findText(m_stock->currentText());
    choices.stock =
        S(index >= 0 ? m_stock->itemData(index).toString() : m_stock->currentText().trimmed());
    // When neither Current nor File is checked, the source counts as List.
    choices.numbers = m_fromCurrent->isChecked() ? SheetNumbers::Current
                      : m_fromFile->isChecked()  ? SheetNumbers::File
                                                 : SheetNumbers::List;
    choices.file = S(m_file->text());
    choices.textColumn = S(m_textColumn->text());
    choices.font = S(m_font->text());
    choices.outline = m_outline->isChecked();
    choices.offset = S(m_offset->text());
    return choices;
}

// The reverse of Choices: a stock found among the entries' data selects that entry, and any other
// stock is put into the editable text as it stands.
void SheetWindow::SetChoices(const SheetChoices& choices) {
    const int index = m_stock->findData(Q(choices.stock));
    if (index >= 0) {
        m_stock->setCurrentIndex(index);
    } else {
        m_stock->setEditText(Q(choices.stock));
    }
    (choices.numbers == SheetNumbers::Current ? m_fromCurrent
     : choices.numbers == SheetNumbers::File  ? m_fromFile
                                              : m_fromList)
        ->setChecked(true);
    m_file->setText(Q(choices.file));
    m_textColumn->setText(Q(choices.textColumn));
    m_font->setText(Q(choices.font));
    m_outline->setChecked(choices.outline);
    m_offset->setText(Q(choices.offset));
}

// Restarts the timer, so Refresh waits until 300 ms pass without a change.
void SheetWindow::Changed() {
    m_changed.start();
}

void SheetWindow::Say(const QString& text) {
    m_status->setText(text);
}

// Cancel can be clicked only while work runs.
void SheetWindow::SetBusy(bool busy) {
    m_cancel->setEnabled(busy);
    // Empty, so that the first step shown is a change even at 0.
    m_progress->reset();
}

// A check writes to a PDF in the scratch folder with no printer, which gives the preview and the
// blank-row list without touching the user's files.
void SheetWindow::Refresh() {
    m_changed.stop();
    Run(Job::Check, m_scratch.filePath(QStringLiteral("first-page.pdf")), nullptr);
}

// Asks the running work to stop; Finished still runs and reports a stop as cancelled.
void SheetWindow::Cancel() {
    m_work.Stop();
}

// Choosing a file also switches the source to File, and through their signals both changes
// schedule a check.
void SheetWindow::ChooseFile() {
    const std::optional<QString> file = m_desktop.AskOpenFile(
        this, {QStringLiteral("Numbers for the label sheets"),
               m_file->text(),
               {QStringLiteral("CSV files (*.csv *.txt *.tsv)"), QStringLiteral("All files (*)")}});
    if (file) {
        m_file->setText(*file);
        m_fromFile->setChecked(true);
    }
}

// Closing the save dialog without a choice does nothing; otherwise the sheets are written straight
// to the chosen file.
void SheetWindow::Save() {
    platform::SaveFileRequest request;
    request.title = QStringLiteral("Save the label sheets");
    request.filters = {QStringLiteral("PDF file (*.pdf)")};
    request.defaultSuffix = QStringLiteral("pdf");
    const std::optional<platform::SaveFileChoice> choice = m_desktop.AskSaveFile(this, request);
    if (!choice) {
        return;
    }
    Run(Job::Save, choice->file, nullptr);
}

// Printing first writes the sheets to a scratch PDF, and PrintPages then sends that file's pages
// to the chosen printer.
void SheetWindow::Print() {
    std::unique_ptr<samplepage::PageCanvas> printer = m_desktop.AskPrinter(this);
    if (!printer) {
        return;
    }
    Run(Job::Print, m_scratch.filePath(QStringLiteral("printed.pdf")), std::move(printer));
}

// Reads and checks every control before any work starts, and refuses with a status line on the
// first bad value. Only then does it hand a self-contained SheetInputs to the background work.
void SheetWindow::Run(Job job, const QString& file,
                      std::shared_ptr<samplepage::PageCanvas> printer) {
    const SheetChoices choices = Choices();
    SheetInputs inputs;
    inputs.numbers = choices.numbers;
    sheet::SheetRequest& request = inputs.request;
    request.stock = choices.stock;
    request.outline = choices.outline;
    request.file = S(file);
    // Without a provider, default make inputs are used.
    const MakeInputs current = m_currentInputs ? m_currentInputs() : MakeInputs{};
    request.symbol = current;
    inputs.defaults.inputs = current;
    // A refusal also clears the blank-row list, so the list never describes a request that was not
    // run.
    const auto refuse = [this](const QString& why) {
        Say(why);
        m_blankRows->clear();
    };
    // Empty copies leaves the request's default; text that does not parse or is below 1 is
    // refused.
    if (!m_copies->text().trimmed().isEmpty()) {
        const std::optional<int> copies = ParseDecimalInteger(S(m_copies->text().trimmed()));
        if (!copies || *copies < 1) {
            return refuse(QStringLiteral("Copies must be a whole number from 1"));
        }
        request.copies = *copies;
    }
    // Unlike the copies, the start field is always parsed.
    const std::optional<int> startAt = ParseDecimalInteger(S(m_startAt->text().trimmed()));
    if (!startAt || *startAt < 1) {
        return refuse(QStringLiteral("The first label must be a whole number from 1"));
    }
    request.startAt = *startAt;
    if (!choices.offset.empty()) {
        const std::optional<sheet::PageOffset> offset = sheet::ParseOffset(choices.offset);
        if (!offset) {
            return refuse(
                QStringLiteral("The offset is millimetres right and down, such as 1.5,-0.5"));
        }
        request.offset = *offset;
    }
    if (choices.numbers == SheetNumbers::File) {
        inputs.input = choices.file;
        inputs.textColumn = choices.textColumn;
        if (inputs.input.empty()) {
            return refuse(QStringLiteral("Choose the file of numbers"));
        }
        // Saving onto the CSV being read is refused; checks and prints write to scratch files, so
        // only Save is tested.
        if (job == Job::Save && files::SameFile(request.file, inputs.input)) {
            return refuse(QStringLiteral("The PDF file would replace \"%1\", which it is made from")
                              .arg(Q(inputs.input)));
        }
    } else if (choices.numbers == SheetNumbers::List) {
        inputs.input = S(m_list->toPlainText());
    } else if (const std::string problem =
                   rows::TakeNumber(current.NumberText, inputs.defaults.inputs);
               !problem.empty()) {
        return refuse(Capitalized(problem));
    }
    // A text line is printed only when a text column is named, which only File input sets; the
    // font is passed only then.
    request.textLine = !inputs.textColumn.empty();
    if (request.textLine) {
        request.font = choices.font;
    }
    // The sheet's own check of the whole request runs here, before any work starts.
    if (const std::string problem = sheet::CheckSheetRequest(request); !problem.empty()) {
        return refuse(Capitalized(problem));
    }
    // The dots per inch that fit an 8.5 x 11 inch page inside the preview, times the screen's
    // pixel ratio; the 380 x 460 preview gives min(44.7, 41.8) = 41.8 at ratio 1.
    inputs.previewDotsPerInch =
        std::min(m_preview->width() / 8.5, m_preview->height() / 11.0) * devicePixelRatioF();

    // The outcome is shared by the work and the finish callback, and m_running marks it as the
    // latest job's for the timer.
    auto outcome = std::make_shared<SheetOutcome>();
    m_running = outcome;
    SetBusy(true);
    Say(job == Job::Check  ? QStringLiteral("Checking the rows...")
        : job == Job::Save ? QStringLiteral("Writing the label sheets...")
                           : QStringLiteral("Printing the label sheets..."));
    // Plain pointers are captured so the work never holds the window. The work changes the bar
    // only inside a callable handed to Tell.
    QProgressBar* progress = m_progress;
    BackgroundWork* work = &m_work;
    m_work.Start(
        [inputs = std::move(inputs), printer, outcome, work, progress] {
            const auto tell = [work, progress](int permille) {
                work->Tell([progress, permille] { progress->setValue(permille); });
            };
            WriteSheets(inputs, printer.get(), *work, tell, *outcome);
        },
        [this, job, outcome] {
            // Clears m_running only when no newer job has replaced it.
            if (m_running == outcome) {
                m_running = nullptr;
            }
            Finished(job, *outcome);
        });
}

// A refusal clears the list and preview. A stop keeps the earlier list and preview. Any other
// failure shows the blank rows and then the message. Only success updates the preview and the
// summary.
void SheetWindow::Finished(Job job, const SheetOutcome& outcome) {
    SetBusy(false);
    if (!outcome.refused.isEmpty()) {
        Say(outcome.refused);
        m_blankRows->clear();
        m_preview->clear();
        return;
    }
    const sheet::SheetResult& result = outcome.result;
    if (result.failure == sheet::SheetFailure::Stopped) {
        Say(job == Job::Save ? QStringLiteral("Cancelled: nothing was written")
                             : QStringLiteral("Cancelled"));
        return;
    }
    m_blankRows->clear();
    m_blankRows->addItems(outcome.blank);
    if (result.failure != sheet::SheetFailure::None) {
        Say(Capitalized(result.message));
        return;
    }
    if (!outcome.firstPage.isNull()) {
        QPixmap page = QPixmap::fromImage(outcome.firstPage);
        // The picture was drawn at the screen's pixel ratio, so marking the pixmap with it shows
        // the page at the preview's logical size.
        page.setDevicePixelRatio(devicePixelRatioF());
        m_preview->setPixmap(page);
    }
    // For example, 30 labels on 1 sheet with 2 blank rows and one notice gives "30 labels on 1
    // sheet; 2 rows left blank. " followed by the notice. Save adds "Saved " in front; Print adds
    // "Printed " unless printing failed, in which case the print problem replaces the whole line.
    QString said = Counted(result.labels, "label", "labels") + QStringLiteral(" on ") +
                   Counted(result.sheets, "sheet", "sheets");
    if (result.blankRows > 0) {
        said += QStringLiteral("; ") + Counted(result.blankRows, "row", "rows") +
                QStringLiteral(" left blank");
    }
    if (!outcome.notices.isEmpty()) {
        said += QStringLiteral(". ") + outcome.notices.join(QStringLiteral(". "));
    }
    if (job == Job::Save) {
        said = QStringLiteral("Saved ") + said;
    } else if (job == Job::Print) {
        said = outcome.printProblem.isEmpty() ? QStringLiteral("Printed ") + said
                                              : outcome.printProblem;
    }
    Say(said);
}

} // namespace stripewell::windows
