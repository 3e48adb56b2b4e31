// SPDX-License-Identifier: MIT
#include "windows/CheckPictureWindow.h"

#include "files/AtomicFile.h"
#include "formats/PictureFormat.h"
#include "install/InstallPaths.h"
#include "platform/Desktop.h"
#include "windows/ControlTable.h"
#include "windows/WindowPlace.h"

#include <QBuffer>
#include <QDoubleSpinBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QMimeData>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTableWidget>
#include <cstdio>
#include <stdexcept>

namespace stripewell::windows {

namespace {

using K = ControlKind;
using C = CheckPictureControls;

// Width and Height are passed to setFixedSize in BuildLayout, so the window cannot be resized and
// the fixed rectangles of the control table keep their places.
constexpr int Width = 900;
constexpr int Height = 690;

// clang-format off
constexpr BoundControl<C> Layout[] = {
    {{K::Button, "OpenPicture", "", {8, 8, 104, 30}, "&Open...",
      "Open a PNG, BMP, GIF or JPEG picture and check it; a picture dropped on this window is "
      "checked too", QStyle::SP_DialogOpenButton}, Into<&C::openButton>},
    {{K::Button, "CheckExported", "", {118, 8, 124, 30}, "&Last export",
      "Check the picture the export dialog saved last", QStyle::SP_FileIcon},
     Into<&C::lastExportButton>},
    {{K::Label, "PictureFile", "", {250, 8, 642, 30}, "Open a picture, or drop one here, to check it"},
     Into<&C::fileName>},
    {{K::GroupBox, "GradeSettings", "", {8, 44, 884, 52}, " Grade settings ",
      "How the picture is graded; Check grades it again with them"}},
    {{K::Label, "ScanLinesLabel", "GradeSettings", {12, 23, 66, 20}, "Scan lines:"}},
    {{K::NumberBox, "ScanLines", "GradeSettings", {80, 21, 60, 24}, nullptr,
      "Scan lines across the middle 80 % of the bars; the grade is the mean of theirs"},
     Into<&C::lines>},
    {{K::Label, "ApertureLabel", "GradeSettings", {160, 23, 86, 20}, "Aperture, mm:"}},
    {{K::DecimalBox, "Aperture", "GradeSettings", {248, 21, 100, 24}, nullptr,
      "The aperture's diameter in millimetres: GS1's 0.150 mm (06) for UPC symbols unless set; "
      "a picture that states no resolution is graded through half a module"},
     Into<&C::aperture>},
    {{K::Label, "ReflectanceMinLabel", "GradeSettings", {368, 23, 66, 20}, "Black, %:"}},
    {{K::DecimalBox, "ReflectanceMin", "GradeSettings", {436, 21, 76, 24}, nullptr,
      "The reflectance in per cent that a black pixel stands for, as a calibration card measures "
      "it"}, Into<&C::black>},
    {{K::Label, "ReflectanceMaxLabel", "GradeSettings", {532, 23, 66, 20}, "White, %:"}},
    {{K::DecimalBox, "ReflectanceMax", "GradeSettings", {600, 21, 76, 24}, nullptr,
      "The reflectance in per cent that a white pixel stands for, above black's"},
     Into<&C::white>},
    {{K::Button, "CheckAgain", "GradeSettings", {772, 21, 100, 26}, "Chec&k",
      "Check the picture again with these settings", QStyle::SP_BrowserReload},
     Into<&C::checkButton>},
    {{K::ProgressBar, "CheckProgress", "", {8, 106, 300, 20}}, Into<&C::progress>},
    {{K::Label, "CheckStatus", "", {316, 100, 460, 32}}, Into<&C::status>},
    {{K::Button, "CancelCheck", "", {784, 102, 108, 28}, "&Cancel", "Stop the check",
      QStyle::SP_DialogCancelButton}, Into<&C::cancelButton>},
    {{K::GroupBox, "Decoders", "", {8, 138, 600, 78}, " What the decoders read ",
      "What two independent bar code decoders read from the picture, as a scanner would"}},
    {{K::Label, "ZxingLabel", "Decoders", {12, 22, 72, 16}, "ZXing-cpp:"}},
    {{K::Label, "ZxingReads", "Decoders", {86, 22, 504, 16}}, Into<&C::zxing>},
    {{K::Label, "ZbarLabel", "Decoders", {12, 40, 72, 16}, "zbar:"}},
    {{K::Label, "ZbarReads", "Decoders", {86, 40, 504, 16}}, Into<&C::zbar>},
    {{K::Label, "DecodersSay", "Decoders", {12, 58, 578, 16}}, Into<&C::decodersSay>},
    {{K::GroupBox, "GradeFrame", "", {616, 138, 276, 78}, " Symbol grade ",
      "The print-quality grade as a verifier states it: grade/aperture/wavelength (letter)"}},
    {{K::Label, "SymbolGrade", "GradeFrame", {12, 24, 252, 44}}, Into<&C::grade>},
    {{K::Table, "ParameterTable", "", {8, 222, 884, 164}, nullptr,
      "Each scan line's parameters with their values and grades; a failing one is marked"},
     Into<&C::table>},
    {{K::PictureBox, "ProfilePlot", "", {8, 392, 884, 254}, nullptr,
      "The scan reflectance profile of the symbol's middle line, the other lines faint behind it"},
     Into<&C::plot>},
    {{K::Button, "CopyReport", "", {8, 652, 130, 30}, "Copy &report",
      "Copy the grade's report, as the command line prints it, to the clip board",
      QStyle::SP_FileDialogContentsView}, Into<&C::copyButton>},
    {{K::Button, "SavePlot", "", {146, 652, 130, 30}, "Save &plot...",
      "Save the profile plot as an SVG picture", QStyle::SP_DialogSaveButton},
     Into<&C::saveButton>},
    {{K::Button, "CloseCheck", "", {784, 652, 108, 30}, "Close", "Close this window",
      QStyle::SP_DialogCloseButton}, Into<&C::closeButton>},
};
// clang-format on

// The table's columns, as the text report has them.
constexpr struct {
    // title becomes the text of a column's header and hint becomes that header's tooltip; the
    // order of these rows must match the cells that ShowResult builds for each scan line.
    const char* title;
    const char* hint;
} Columns[] = {
    {"Line", "The scan line, from the top of the inspection band"},
    {"Decode", "Whether the reference decode reads the symbol on this line"},
    {"Rmax", "The highest reflectance, per cent"},
    {"Rmin", "The lowest reflectance, per cent: at most half of Rmax"},
    {"SC", "Symbol contrast, Rmax less Rmin"},
    {"ECmin", "The least edge contrast between two neighbouring elements"},
    {"MOD", "Modulation: ECmin over SC"},
    {"Defects", "The deepest dip inside an element or quiet zone, over SC"},
    {"Decodability", "How far the element widths stand from the reference decode's limits"},
    {"Quiet zones", "Modules of light before and after the symbol; + where the light runs on"},
    {"Grade", "The line's grade: the lowest of its parameters'"},
};
// Counted from Columns, so it is 11 here. The table's column count, the heading span and the
// static_assert in ShowResult all follow from it.
constexpr int ColumnCount = static_cast<int>(std::size(Columns));

// FailingCell is the background of any line cell graded 'F', and PartRow is the background of the
// bold heading row above each part's lines.
const QColor FailingCell(255, 200, 200);
const QColor PartRow(232, 232, 232);

// Sets up the dialog itself, then creates every control of Layout and returns their pointers. It
// runs in the constructor's initializer list, and m_c is the last member declared, so the controls
// exist before the constructor body touches them.
C BuildLayout(QDialog& window) {
    window.setObjectName(QStringLiteral("CheckPicture"));
    window.setWindowTitle(QStringLiteral("Check a picture"));
    window.setFont(WindowFont(11));
    window.setFixedSize(Width, Height);
    return BuildControls(window, Layout);
}

// Fixed-point text with exactly the given number of decimals; for example, Fixed(7.25, 1) gives
// "7.2" or "7.3" according to Qt's rounding, and Fixed(0.5, 2) gives "0.50".
QString Fixed(double value, int places) {
    return QString::number(value, 'f', places);
}

// Appends the letter grade after a space; for example, value 0.62 with grade 'B' and 2 places
// gives "0.62 B".
QString Graded(const grade::GradedValue& value, int places) {
    return Fixed(value.value, places) + QLatin1Char(' ') + QLatin1Char(value.grade);
}

// Yields "nothing" for an empty list. Otherwise each symbol becomes "format digits", with " addOn"
// added only when there is one, and the symbols are joined by ", ". For example, two reads give "X
// 123, Y 456 78".
QString Reads(const std::vector<grade::DecodedSymbol>& symbols) {
    if (symbols.empty()) {
        return QStringLiteral("nothing");
    }
    QStringList read;
    for (const grade::DecodedSymbol& symbol : symbols) {
        read.push_back(Q(symbol.format + " " + symbol.digits +
                         (symbol.addOn.empty() ? "" : " " + symbol.addOn)));
    }
    return read.join(QStringLiteral(", "));
}

// An "add-on" part is titled "Add-on " plus its digits, and any other kind is titled "kind
// digits". The grade follows with one decimal and its letter, then the failure when there is one.
// For example, kind "add-on", digits "12", grade 3.5 and letter 'A' give "Add-on 12: 3.5 (A)".
QString PartTitle(const grade::CheckedPart& part) {
    const QString name = part.kind == "add-on" ? QStringLiteral("Add-on ") + Q(part.digits)
                                               : Q(part.kind + " " + part.digits);
    QString title = name + QStringLiteral(": ") + Fixed(part.grade, 1) + QStringLiteral(" (") +
                    QLatin1Char(part.letter) + QLatin1Char(')');
    if (!part.failure.empty()) {
        title += QStringLiteral(": ") + Q(part.failure);
    }
    return title;
}

// Only the rows of the format table that are not vector formats get into the filter, since the
// check opens pictures, and JPEG also gets "*.jpeg". The result has the shape "Pictures (p1 p2
// ...)".
QString OpenFilter() {
    QStringList patterns;
    for (const formats::PictureFormatRow& row : formats::PictureFormatTable) {
        if (!row.vector) {
            patterns.push_back(Q(row.pattern));
            if (row.format == formats::PictureFormat::Jpeg) {
                patterns.push_back(QStringLiteral("*.jpeg"));
            }
        }
    }
    return QStringLiteral("Pictures (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

// Gives an empty string unless the drag carries exactly one URL and that URL is a local file. Both
// dragEnterEvent and dropEvent use it, so a drag of two files, or of a web link, is refused.
QString DroppedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls() || data->urls().size() != 1 ||
        !data->urls().front().isLocalFile()) {
        return {};
    }
    return data->urls().front().toLocalFile();
}

// The available geometry of each screen, which leaves out areas the desktop reserves such as task
// bars; ShowBeside uses it to keep the window wholly on a screen.
QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(screen->availableGeometry());
    }
    return areas;
}

// encodeName gives the file name in the local 8-bit file name encoding, so the std::string handed
// to the grade and files functions names the same file the toolkit does.
std::string Path(const QString& file) {
    return QFile::encodeName(file).toStdString();
}

} // namespace

// The helper's path under the installation's helper folder, turned back to a QString with
// decodeName, the inverse of Path's encodeName.
QString CheckPictureWindow::InstalledCheckProgram() {
    return QFile::decodeName(
        QByteArray::fromStdString((install::HelperFolder() / "stripewell-picture-check").string()));
}

// Members are initialized in declaration order, which is the order of this list; m_guard gets the
// window before its controls are built.
CheckPictureWindow::CheckPictureWindow(platform::Desktop& desktop, QString checkProgram,
                                       qsizetype mostOutputLine)
    : m_desktop(desktop)
    , m_guard(desktop, *this)
    , m_checkProgram(std::move(checkProgram))
    , m_mostOutputLine(mostOutputLine)
    , m_c(BuildLayout(*this)) {
    // Non-modal, so the main window goes on taking input while a check runs.
    setModal(false);
    setAcceptDrops(true);
    // The main window's close ends the program, this window or not.
    setAttribute(Qt::WA_QuitOnClose, false);

    // The ranges come from the grade library's limits. An aperture of 0 is the spin box minimum
    // and shows the special text; Choices turns 0 into no apertureMm, and SetChoices turns a
    // missing one back into 0.
    m_c.lines->setRange(grade::LeastScanLines, grade::MostScanLines);
    m_c.aperture->setRange(0, grade::MostApertureMm);
    m_c.aperture->setDecimals(3);
    m_c.aperture->setSingleStep(0.005);
    m_c.aperture->setSpecialValueText(QStringLiteral("GS1's 06"));
    // Black and white are reflectances in per cent from 0 to 100, with one decimal and a step of
    // 0.5.
    for (QDoubleSpinBox* reflectance : {m_c.black, m_c.white}) {
        reflectance->setRange(0, 100);
        reflectance->setDecimals(1);
        reflectance->setSingleStep(0.5);
    }
    // Loads the default GradeOptions only after the ranges are set. A value set earlier would have
    // been clamped to the spin boxes' own default ranges, for example a white of 100 to 99.99.
    SetChoices({});

    // Plain text, so a file name or helper message containing '<' or '&' is shown as written
    // rather than read as rich text.
    m_c.fileName->setTextFormat(Qt::PlainText);
    m_c.status->setWordWrap(true);
    m_c.status->setTextFormat(Qt::PlainText);
    for (QLabel* label : {m_c.zxing, m_c.zbar, m_c.decodersSay}) {
        label->setTextFormat(Qt::PlainText);
    }
    m_c.grade->setFont(WindowFont(24, true));
    // The range runs to the helper's step count, and ReadOutput sets step minus one, so the bar
    // shows the steps already finished.
    m_c.progress->setRange(0, grade::PictureCheckSteps);
    m_c.progress->hide();

    m_c.table->setColumnCount(ColumnCount);
    for (int column = 0; column < ColumnCount; ++column) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(Columns[column].title));
        header->setToolTip(QString::fromUtf8(Columns[column].hint));
        m_c.table->setHorizontalHeaderItem(column, header);
    }
    m_c.table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_c.table->verticalHeader()->setDefaultSectionSize(20);

    // Starts with no last export and no run; because m_file is still empty, SetRunning leaves
    // Check disabled.
    SetLastExport({});
    SetRunning(false);
    ClearResult();

    // Wraps a member handler so that it runs inside m_guard.Run, as the drop and Last export
    // actions do too. SavePlot reports its failures by throwing std::runtime_error and is reached
    // only through this wrapper.
    const auto guarded = [this](void (CheckPictureWindow::*handler)()) {
        return [this, handler] { m_guard.Run([this, handler] { (this->*handler)(); }); };
    };
    connect(m_c.openButton, &QPushButton::clicked, this, guarded(&CheckPictureWindow::OpenPicture));
    // A lambda of its own because it passes m_lastExport, which SetLastExport may have changed
    // since the connection was made.
    connect(m_c.lastExportButton, &QPushButton::clicked, this,
            [this] { m_guard.Run([this] { Check(m_lastExport); }); });
    connect(m_c.checkButton, &QPushButton::clicked, this, guarded(&CheckPictureWindow::CheckAgain));
    connect(m_c.cancelButton, &QPushButton::clicked, this,
            guarded(&CheckPictureWindow::CancelCheck));
    connect(m_c.copyButton, &QPushButton::clicked, this, guarded(&CheckPictureWindow::CopyReport));
    connect(m_c.saveButton, &QPushButton::clicked, this, guarded(&CheckPictureWindow::SavePlot));
    // Close calls reject directly; the hide that follows reaches hideEvent as a non-spontaneous
    // hide, so a running check is cancelled.
    connect(m_c.closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // m_rowSymbol maps every table row, heading rows included, to its symbol. The plot is redrawn
    // only when the new row belongs to another symbol, and only while a result is shown, because
    // the table is emptied together with m_result.
    connect(m_c.table, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (m_result && row >= 0 && static_cast<std::size_t>(row) < m_rowSymbol.size() &&
            m_rowSymbol[static_cast<std::size_t>(row)] != m_plotted) {
            ShowPlot(m_rowSymbol[static_cast<std::size_t>(row)]);
        }
    });
}

// Ends a running helper before the window goes: CancelCheck disconnects and kills it, so nothing
// more arrives at a half-destroyed window.
CheckPictureWindow::~CheckPictureWindow() {
    CancelCheck();
}

// A visible window is only raised. A hidden one is first placed at the offset, then moved so that
// its frame lies on the screens' available areas, and then shown. Either way it takes focus.
void CheckPictureWindow::ShowBeside(const QWidget& mainWindow, QPoint offset) {
    if (isVisible()) {
        raise();
    } else {
        PlaceBeside(*this, mainWindow, offset);
        move(VisiblePlace(QRect(pos(), frameGeometry().size()), ScreenAreas()));
        show();
    }
    activateWindow();
}

// An empty file disables Last export, and the tooltip then says that there is none yet.
void CheckPictureWindow::SetLastExport(const QString& file) {
    m_lastExport = file;
    m_c.lastExportButton->setEnabled(!file.isEmpty());
    m_c.lastExportButton->setToolTip(
        file.isEmpty() ? QStringLiteral("Check the picture the export dialog saved last: none yet")
                       : QStringLiteral("Check the picture the export dialog saved last, ") + file);
}

// The folder comes from the last open or drop. An aperture of 0 leaves apertureMm unset, so the
// grade library falls back to its own aperture.
CheckChoices CheckPictureWindow::Choices() const {
    CheckChoices choices;
    choices.folder = m_folder;
    choices.options.lines = m_c.lines->value();
    if (m_c.aperture->value() > 0) {
        choices.options.apertureMm = m_c.aperture->value();
    }
    choices.options.reflectance = {m_c.black->value(), m_c.white->value()};
    return choices;
}

void CheckPictureWindow::SetChoices(const CheckChoices& choices) {
    m_folder = choices.folder;
    m_c.lines->setValue(choices.options.lines);
    m_c.aperture->setValue(choices.options.apertureMm.value_or(0));
    m_c.black->setValue(choices.options.reflectance.black);
    m_c.white->setValue(choices.options.reflectance.white);
}

// Falls back to the desktop's pictures location when no folder is remembered, when it is relative,
// or when it is no longer an existing directory.
QString CheckPictureWindow::StartFolder() const {
    const QFileInfo last(m_folder);
    return !m_folder.isEmpty() && last.isAbsolute() && last.isDir() ? m_folder
                                                                    : m_desktop.PicturesLocation();
}

// A cancelled dialog changes nothing. Otherwise the picture's folder is remembered for the next
// open and for the settings file, and the check starts.
void CheckPictureWindow::OpenPicture() {
    platform::OpenFileRequest request;
    request.title = QStringLiteral("Check a picture");
    request.folder = StartFolder();
    request.filters = {OpenFilter(), QStringLiteral("All files (*)")};
    const std::optional<QString> file = m_desktop.AskOpenFile(this, request);
    if (!file) {
        return;
    }
    m_folder = QFileInfo(*file).absolutePath();
    Check(*file);
}

// Check again does nothing until some picture has been checked.
void CheckPictureWindow::CheckAgain() {
    if (!m_file.isEmpty()) {
        Check(m_file);
    }
}

// Starts the helper as a child QProcess. Its arguments come from grade::PictureCheckArguments
// using the file and the window's current options, with each one turned back into a QString by
// decodeName. A running check is cancelled first, and the old result is cleared before the new run
// shows anything.
void CheckPictureWindow::Check(const QString& file) {
    if (m_process) {
        // A check of another picture, or with other settings, takes the place of one that runs.
        CancelCheck();
    }
    m_file = file;
    m_c.fileName->setText(
        m_c.fileName->fontMetrics().elidedText(file, Qt::ElideMiddle, m_c.fileName->width()));
    m_c.fileName->setToolTip(file);
    ClearResult();

    grade::PictureCheckRequest request;
    request.file = Path(file);
    request.options = Choices().options;
    QStringList args;
    for (const std::string& arg : grade::PictureCheckArguments(request)) {
        args.push_back(QFile::decodeName(QByteArray::fromStdString(arg)));
    }
    auto* process = new QProcess(this);
    m_process = process;
    m_output.clear();
    m_pending.reset();
    m_problem.clear();
    // The helper's standard error goes straight to this program's standard error; only its
    // standard output is read and parsed.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    connect(process, &QProcess::readyReadStandardOutput, this, [this] { ReadOutput(); });
    connect(process, &QProcess::finished, this, [this] { Finished(); });
    // Acts only when the process fails to start and is still the current one, so a cancelled
    // process's late error is ignored. The error text is read before CancelCheck kills the
    // process, and ShowFailure then replaces CancelCheck's "cancelled" status.
    connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart && process == m_process) {
            const QString why = process->errorString();
            CancelCheck();
            ShowFailure(QStringLiteral("The check cannot start: ") + m_checkProgram +
                        QStringLiteral(": ") + why);
        }
    });
    SetRunning(true);
    m_c.status->setText(QStringLiteral("Starting the check..."));
    process->start(m_checkProgram, args, QIODevice::ReadOnly);
}

// Disconnects first, so output or a finished signal from the killed process never reaches
// ReadOutput or Finished. The process object deletes itself once it has finished, or at once if it
// is no longer running. The partial output, the pending result and the problem are all dropped.
void CheckPictureWindow::CancelCheck() {
    QProcess* process = m_process;
    if (process == nullptr) {
        return;
    }
    // Whatever it still writes is not this window's any more: a check that is cancelled shows
    // nothing, and the program is ended at once, not asked to end.
    disconnect(process, nullptr, this, nullptr);
    connect(process, &QProcess::finished, process, &QObject::deleteLater);
    process->kill();
    if (process->state() == QProcess::NotRunning) {
        process->deleteLater();
    }
    m_process = nullptr;
    m_output.clear();
    m_pending.reset();
    m_problem.clear();
    SetRunning(false);
    ClearResult();
    m_c.status->setText(QStringLiteral("The check was cancelled."));
}

// Only newline-ended lines are parsed, and the tail after the last '\n' waits in m_output for
// more. For example, "a\nb" parses "a" and keeps "b". A step line moves the progress bar, a result
// line becomes m_pending (a later one replaces it), and any other line is a problem, of which only
// the first is kept.
void CheckPictureWindow::ReadOutput() {
    if (!m_process) {
        return;
    }
    m_output += m_process->readAllStandardOutput();
    for (qsizetype end = m_output.indexOf('\n'); end >= 0; end = m_output.indexOf('\n')) {
        const QByteArray line = m_output.left(end);
        m_output.remove(0, end + 1);
        grade::PictureCheckLine read =
            grade::ReadPictureCheckLine(std::string_view(line.constData(), line.size()));
        if (const auto* step = std::get_if<grade::PictureCheckStep>(&read)) {
            // A step of 3 in 5 sets the bar to 2 and the status to "Step 3 of 5: " followed by
            // what the helper is doing.
            m_c.progress->setValue(step->step - 1);
            m_c.status->setText(QStringLiteral("Step %1 of %2: %3")
                                    .arg(step->step)
                                    .arg(step->steps)
                                    .arg(Q(step->doing)));
        } else if (auto* check = std::get_if<grade::PictureCheck>(&read)) {
            m_pending = std::move(*check);
        } else if (m_problem.isEmpty()) {
            m_problem = Q(std::get<std::string>(read));
        }
    }
    // After the loop, m_output holds only an unfinished line. Once that line passes the limit (256
    // << 20, that is 268435456 bytes, by default), the check is cancelled and the reason replaces
    // the "cancelled" status.
    if (m_output.size() > m_mostOutputLine) {
        const QString file = m_file;
        CancelCheck();
        ShowFailure(QStringLiteral("The check of \"%1\" stopped: its helper program wrote a line "
                                   "of more than %2 bytes")
                        .arg(file)
                        .arg(m_mostOutputLine));
    }
}

// Reads what is still buffered first, so that a result line written just before exit is counted.
// After that, a problem outranks everything, and success needs a result, a normal exit and code 0.
// A result from a helper that exits with code 1 is therefore shown as a failure, as is an exit
// with code 0 that brings no result.
void CheckPictureWindow::Finished() {
    QProcess* process = m_process;
    if (process == nullptr) {
        return;
    }
    ReadOutput();
    const bool crashed = process->exitStatus() == QProcess::CrashExit;
    const int code = process->exitCode();
    m_process = nullptr;
    process->deleteLater();
    SetRunning(false);
    if (!m_problem.isEmpty()) {
        ShowFailure(QStringLiteral("The check's helper program wrote ") + m_problem);
    } else if (m_pending && !crashed && code == 0) {
        ShowResult(*m_pending);
    } else {
        ShowFailure(QStringLiteral("The check of \"") + m_file +
                    (crashed ? QStringLiteral("\" stopped: its helper program ended before its "
                                              "result, on a signal")
                             : QStringLiteral("\" stopped: its helper program ended with exit "
                                              "status %1 before its result")
                                   .arg(code)));
    }
    // Whatever was not yet a whole line at exit is dropped here, along with the pending result and
    // the problem, ready for the next run.
    m_output.clear();
    m_pending.reset();
    m_problem.clear();
}

// Clears the result before setting the status, so no old table or grade is left beside the
// failure.
void CheckPictureWindow::ShowFailure(const QString& message) {
    ClearResult();
    m_c.status->setText(message);
}

// The decoder summary takes the first of these: the read error, the decoders' disagreement, then
// "same" or "neither" according to whether either decoder read anything. It is elided to fit the
// label, and its tooltip keeps the whole text. An empty notation shows the grade as "none".
void CheckPictureWindow::ShowResult(const grade::PictureCheck& check) {
    ClearResult();
    m_result = check;
    m_c.zxing->setText(Reads(check.zxing));
    m_c.zbar->setText(Reads(check.zbar));
    const bool readSomething = !check.zxing.empty() || !check.zbar.empty();
    const QString said = !check.readError.empty()          ? Q(check.readError)
                         : !check.decodersDisagree.empty() ? Q(check.decodersDisagree)
                         : readSomething ? QStringLiteral("Both decoders read the same.")
                                         : QStringLiteral("Neither decoder reads a bar code.");
    m_c.decodersSay->setText(
        m_c.decodersSay->fontMetrics().elidedText(said, Qt::ElideRight, m_c.decodersSay->width()));
    m_c.decodersSay->setToolTip(said);
    m_c.grade->setText(check.notation.empty() ? QStringLiteral("none")
                                              : Q(check.notation) + QStringLiteral(" (") +
                                                    QLatin1Char(check.letter) + QLatin1Char(')'));
    // A grade error takes the status line. Otherwise the status notes one symbol, or the count of
    // symbols with the picture's grade being the lowest of theirs.
    if (!check.gradeError.empty()) {
        m_c.status->setText(Q(check.gradeError));
    } else if (check.symbols.size() == 1) {
        m_c.status->setText(QStringLiteral("Checked: one symbol, graded on each scan line."));
    } else {
        m_c.status->setText(QStringLiteral("Checked: %1 symbols; the picture's grade is the "
                                           "lowest of theirs.")
                                .arg(check.symbols.size()));
    }

    // Each part of each symbol gets a bold heading row spanning all the columns, followed by one
    // row per scan line, and every row pushes its symbol index. For example, symbol 0 with one
    // part of 3 lines fills rows 0 to 3, and symbol 1 with two parts of 2 lines fills rows 4 to 9.
    QTableWidget& table = *m_c.table;
    for (std::size_t s = 0; s < check.symbols.size(); ++s) {
        for (const grade::CheckedPart& part : check.symbols[s].parts) {
            const int title = table.rowCount();
            table.insertRow(title);
            auto* heading = new QTableWidgetItem(PartTitle(part));
            QFont bold = table.font();
            bold.setBold(true);
            heading->setFont(bold);
            heading->setBackground(PartRow);
            heading->setToolTip(PartTitle(part));
            table.setItem(title, 0, heading);
            table.setSpan(title, 0, 1, ColumnCount);
            m_rowSymbol.push_back(s);
            for (std::size_t l = 0; l < part.lines.size(); ++l) {
                const grade::CheckedLine& line = part.lines[l];
                const int row = table.rowCount();
                table.insertRow(row);
                m_rowSymbol.push_back(s);
                // Modules with one decimal, plus "+" where the light runs on. For example, 9 (at
                // least), 7.5 and grade 'A' give "9.0+/7.5 A".
                const auto quiet = [](double modules, bool atLeast) {
                    return Fixed(modules, 1) + (atLeast ? QStringLiteral("+") : QString());
                };
                const struct {
                    QString text;
                    char grade; // ' ' for a cell without a grade
                } cells[] = {
                    {QString::number(l + 1), ' '},
                    {QString(QLatin1Char(line.decode)), line.decode},
                    {Fixed(line.rMax, 1), ' '},
                    {Graded(line.rMin, 1), line.rMin.grade},
                    {Graded(line.symbolContrast, 1), line.symbolContrast.grade},
                    {Graded(line.edgeContrast, 1), line.edgeContrast.grade},
                    {Graded(line.modulation, 2), line.modulation.grade},
                    {Graded(line.defects, 2), line.defects.grade},
                    {Graded(line.decodability, 2), line.decodability.grade},
                    {quiet(line.quietLeft, line.quietLeftAtLeast) + QLatin1Char('/') +
                         quiet(line.quietRight, line.quietRightAtLeast) + QLatin1Char(' ') +
                         QLatin1Char(line.quietZones),
                     line.quietZones},
                    {QString(QLatin1Char(line.grade)), line.grade},
                };
                // Keeps the cells in step with Columns, so a column added to one but not the other
                // fails to compile.
                static_assert(std::size(cells) == std::size(Columns));
                for (int column = 0; column < ColumnCount; ++column) {
                    auto* item = new QTableWidgetItem(cells[column].text);
                    item->setTextAlignment(Qt::AlignCenter);
                    // Only an 'F' marks a cell; cells without a grade carry ' ' and are never
                    // marked.
                    if (cells[column].grade == 'F') {
                        item->setBackground(FailingCell);
                        item->setFont(bold);
                        item->setToolTip(QStringLiteral("Fails: graded F"));
                    }
                    table.setItem(row, column, item);
                }
                // The decode failure goes onto the Decode column's tooltip.
                if (!line.decodeFailure.empty()) {
                    table.item(row, 1)->setToolTip(QStringLiteral("Does not decode: ") +
                                                   Q(line.decodeFailure));
                }
            }
        }
    }
    // Copy report is enabled only when there is report text, and the plot starts at the first
    // symbol when there is one.
    m_c.copyButton->setEnabled(!check.report.empty());
    if (!check.symbols.empty()) {
        ShowPlot(0);
    }
}

// Callers make sure that m_result is set and the symbol is in range. The SVG is read through Qt's
// image plugin, scaled to fit the label less an 8 pixel margin with its aspect ratio kept, then
// multiplied by the device pixel ratio for sharp output. For example, a 1000x300 plot in a room of
// 876x246 becomes 820x246, which is 1640x492 pixels at ratio 2.
void CheckPictureWindow::ShowPlot(std::size_t symbol) {
    m_plotted = symbol;
    m_c.plot->clear();
    const std::string& svg = m_result->symbols[symbol].plot;
    m_c.saveButton->setEnabled(!svg.empty());
    if (svg.empty()) {
        m_c.plot->setText(QStringLiteral("No scan line was graded, so there is no plot."));
        return;
    }
    QByteArray bytes = QByteArray::fromStdString(svg);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "svg");
    const QSize room = m_c.plot->contentsRect().size() - QSize(8, 8);
    const QSize size = reader.size().scaled(room, Qt::KeepAspectRatio);
    const qreal ratio = devicePixelRatioF();
    reader.setScaledSize(size * ratio);
    QImage image = reader.read();
    // A null image means the SVG image plugin could not read the plot. Saving the plot still
    // works, since it writes the SVG text itself.
    if (image.isNull()) {
        m_c.plot->setText(QStringLiteral("The plot cannot be shown here: the toolkit reads no SVG "
                                         "(libqt6svg6). Save plot writes it."));
        return;
    }
    image.setDevicePixelRatio(ratio);
    m_c.plot->setPixmap(QPixmap::fromImage(image));
}

// The spans are cleared along with the rows, so heading spans do not linger on rows that are
// filled again. m_plotted returns to 0, and both Copy report and Save plot are disabled until a
// new result is shown.
void CheckPictureWindow::ClearResult() {
    m_result.reset();
    m_rowSymbol.clear();
    m_plotted = 0;
    m_c.table->clearSpans();
    m_c.table->setRowCount(0);
    m_c.zxing->clear();
    m_c.zbar->clear();
    m_c.decodersSay->clear();
    m_c.decodersSay->setToolTip({});
    m_c.grade->clear();
    m_c.plot->clear();
    m_c.copyButton->setEnabled(false);
    m_c.saveButton->setEnabled(false);
}

// The bar is reset to 0 on every change. Check is enabled only when nothing runs and there is a
// picture to check again.
void CheckPictureWindow::SetRunning(bool running) {
    m_c.progress->setValue(0);
    m_c.progress->setVisible(running);
    m_c.cancelButton->setEnabled(running);
    m_c.checkButton->setEnabled(!running && !m_file.isEmpty());
}

// Puts the report on the clipboard as text/plain, byte for byte.
void CheckPictureWindow::CopyReport() {
    if (!m_result) {
        return;
    }
    m_desktop.SetClipboard(
        {{QStringLiteral("text/plain"), QByteArray::fromStdString(m_result->report)}});
}

// Does nothing without a plotted symbol in range. The dialog starts in the picture's folder, and
// errors are thrown with a message that the guard that runs this shows.
void CheckPictureWindow::SavePlot() {
    if (!m_result || m_plotted >= m_result->symbols.size()) {
        return;
    }
    const std::string svg = m_result->symbols[m_plotted].plot;
    platform::SaveFileRequest request;
    request.title = QStringLiteral("Save the profile plot");
    request.folder = QFileInfo(m_file).absolutePath();
    request.filters = {QStringLiteral("SVG picture (*.svg)")};
    request.defaultSuffix = QStringLiteral("svg");
    const std::optional<platform::SaveFileChoice> choice = m_desktop.AskSaveFile(this, request);
    if (!choice) {
        return;
    }
    // Refuses a name that is the checked picture itself, so saving the plot cannot overwrite what
    // it grades.
    if (files::SameFile(Path(choice->file), Path(m_file))) {
        throw std::runtime_error("The plot would replace \"" + Path(m_file) +
                                 "\", the picture it grades: choose another name");
    }
    if (const formats::OutputError error = grade::WritePlotFile(svg, Path(choice->file))) {
        throw std::runtime_error(error.message());
    }
    m_c.status->setText(QStringLiteral("The plot was saved as ") + choice->file + QLatin1Char('.'));
}

// Accepts any single local file without looking at its type; the helper judges whether it is a
// picture.
void CheckPictureWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (!DroppedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

// As OpenPicture does, remembers the folder and starts the check, running through the guard. Other
// drags are neither accepted nor acted on.
void CheckPictureWindow::dropEvent(QDropEvent* event) {
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    m_guard.Run([this, &file] {
        m_folder = QFileInfo(file).absolutePath();
        Check(file);
    });
}

// A spontaneous hide comes from the window system, such as minimising, and leaves the check
// running. A hide the program makes, such as closing, cancels it.
void CheckPictureWindow::hideEvent(QHideEvent* event) {
    // Closed, the window stops its work; minimised, it goes on.
    if (!event->spontaneous() && m_process) {
        CancelCheck();
    }
    QDialog::hideEvent(event);
}

} // namespace stripewell::windows
