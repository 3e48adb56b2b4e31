// SPDX-License-Identifier: MIT
#include "windows/MainWindow.h"

#include "clipboard/ClipboardForms.h"
#include "encoding/FontFamily.h"
#include "encoding/PointSize.h"
#include "install/InstallPaths.h"
#include "platform/Desktop.h"
#include "samplepage/SamplePage.h"
#include "startup/StartupPlan.h"
#include "tips/TipSteps.h"
#include "windows/AboutBox.h"
#include "windows/ClipboardNote.h"
#include "windows/ControlTable.h"
#include "windows/LabelDialog.h"
#include "windows/OpenOrWarn.h"
#include "windows/ProductInfo.h"
#include "windows/TipWindow.h"
#include "windows/UpdateReminder.h"
#include "windows/WindowPlace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>
#include <QWindow>
#include <stdexcept>

namespace stripewell::windows {

namespace {

// Converts to a UTF-8 std::string. Every control text that goes to the encoding, settings and
// start-up code passes through here.
std::string S(const QString& text) {
    return text.toUtf8().toStdString();
}

// Swallows every hint of the program while the setting "HintsOff" is on.
class HintBlocker final : public QObject {
public:
    // Holds a reference to the window's m_hintsOff, not a copy, so a later change of that flag
    // takes effect on the next hint without reinstalling the filter. The window is made the
    // parent, so the filter is deleted before the flag it reads.
    explicit HintBlocker(const bool& hintsOff, QObject* parent)
        : QObject(parent)
        , m_hintsOff(hintsOff) {}

protected:
    // Returning true consumes the event, so while the flag is set no widget gets a ToolTip event.
    // All other events, and every hint while the flag is clear, go on to their normal handling.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return (event->type() == QEvent::ToolTip && m_hintsOff) ||
               QObject::eventFilter(watched, event);
    }

private:
    const bool& m_hintsOff;
};

// Collects the available geometry of each screen, which leaves out areas the desktop reserves such
// as task bars. ApplyStoredSettings gives this list to VisiblePlace when it restores a stored
// position.
QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(screen->availableGeometry());
    }
    return areas;
}

} // namespace

// Members are built in declaration order, so m_controls exists before m_sample takes its sample
// control by reference.
MainWindow::MainWindow(platform::Desktop& desktop, settings::FileStore& files, QWidget* parent)
    : QWidget(parent)
    , m_desktop(desktop)
    , m_files(files)
    , m_controls(BuildMainWindowLayout(*this))
    , m_sample(*m_controls.sample)
    , m_guard(desktop, *this) {
    // Runs before ConnectHandlers, so the initial checks made there fire no handlers.
    SetUpControls();
    ConnectHandlers();
    SetTabOrder();
    // The filter is installed on the application, so it also sees hints for the top-level windows
    // that have no parent.
    qApp->installEventFilter(new HintBlocker(m_hintsOff, this));

    // Tips, help, About and the update reminder.
    m_dataFolder = QFile::decodeName(QByteArray::fromStdString(install::DataFolder().string()));
    // The lambda builds the settings path only when the tip window asks for it, so the path
    // reflects the documents folder as the start-up finds it later, not as it was at construction.
    m_tipWindow = new windows::TipWindow(m_desktop, m_files, *this, [this] {
        return std::filesystem::path(QFile::encodeName(SettingsFilePath()).toStdString());
    });
    m_aboutBox = new windows::AboutBox(m_desktop, *this, m_dataFolder);
    m_updateReminder = new windows::UpdateReminder(m_desktop, *this);
    m_clipboardNote = std::make_unique<ClipboardNote>();
    // The dialog gets two steps of this window: copying the made sample to the clipboard, and
    // putting the focus back in the number box.
    m_labelDialog = std::make_unique<LabelDialog>(
        m_desktop, *this,
        LabelDialog::MainWindowSteps{[this] { PutSampleOnClipboard(); },
                                     [this] { FocusNumberBox(); }});
    m_exportDialog = new ExportDialog(m_desktop, this);
}

// This is defined here rather than in the header, where ClipboardNote and LabelDialog are only
// declared, so the unique_ptr members are destroyed where their types are complete.
MainWindow::~MainWindow() = default;

void MainWindow::SetUpControls() {
    const MainWindowControls& c = m_controls;
    c.pointSize->addItems({QStringLiteral("44"), QStringLiteral("46"), QStringLiteral("48"),
                           QStringLiteral("50"), QStringLiteral("52"), QStringLiteral("54"),
                           QStringLiteral("56"), QStringLiteral("58"), QStringLiteral("60")});
    // Index 2 selects "48" in the list 44, 46, ... 60.
    c.pointSize->setCurrentIndex(2);
    for (QWidget* helpful : std::initializer_list<QWidget*>{c.tipsButton, c.aboutButton,
                                                            c.helpButton, c.controlsListButton}) {
        helpful->setCursor(Qt::WhatsThisCursor);
    }
    // With ClickFocus, Tab never stops in the data string box, but a click can still put the focus
    // there.
    c.dataString->setFocusPolicy(Qt::ClickFocus);
    QFont link = font();
    link.setUnderline(true);
    c.productLink->setFont(link);
    c.productLink->setCursor(Qt::BusyCursor);

    // Initial states.
    c.upcA->setChecked(true);
    // Each group needs one checked button: SelectedSupplement and SelectedHeight read the groups,
    // and Tab enters each group only through its checked button.
    c.noSupplement->setChecked(true);
    c.heightD->setChecked(true);
    c.humanReadable->setChecked(true);
    // These are hidden because no supplement is checked. RunStartup sets them again from the
    // check.
    c.supplementPrompt->hide();
    c.supplementBox->hide();
}

void MainWindow::ConnectHandlers() {
    const MainWindowControls& c = m_controls;
    // m_handlers is filled only from this table and the check box table below, so these are the
    // only buttons SetChecked can run a handler for.
    const std::pair<QRadioButton*, Handler> radios[] = {
        {c.upcA, &MainWindow::ChooseUpcA},
        {c.upcE, &MainWindow::ChooseUpcE},
        {c.noSupplement, &MainWindow::ChooseNoSupplement},
        {c.twoDigitSupplement, &MainWindow::ChooseSupplement},
        {c.fiveDigitSupplement, &MainWindow::ChooseSupplement},
        {c.heightA, &MainWindow::ChangeHeight},
        {c.heightB, &MainWindow::ChangeHeight},
        {c.heightC, &MainWindow::ChangeHeight},
        {c.heightD, &MainWindow::ChangeHeight},
        {c.heightE, &MainWindow::ChangeHeight},
    };
    for (const auto& [radio, handler] : radios) {
        m_handlers.insert(radio, handler);
        // An exclusive group emits toggled for both buttons when the choice moves. For example,
        // clicking upcE emits false on upcA and true on upcE, and the selected test runs only
        // ChooseUpcE, once. The init-capture copies the member pointer because a structured
        // binding cannot be captured directly before C++20.
        connect(radio, &QRadioButton::toggled, this, [this, handler = handler](bool selected) {
            if (selected) {
                Guarded(handler);
            }
        });
    }
    const std::pair<QCheckBox*, Handler> boxes[] = {
        {c.humanReadable, &MainWindow::ChangeHumanReadable},
        {c.tipsAtStart, &MainWindow::StoreTipsChoice},
        {c.simple, &MainWindow::ChangeSimpleMode},
    };
    for (const auto& [box, handler] : boxes) {
        m_handlers.insert(box, handler);
        // Unlike the radio buttons, check boxes run their handler on every change, on or off.
        connect(box, &QCheckBox::toggled, this, [this, handler = handler] { Guarded(handler); });
    }
    // editTextChanged fires on each keystroke as well as on picks from the list, so
    // ChangePointSize must cope with partial entries.
    connect(c.pointSize, &QComboBox::editTextChanged, this,
            [this] { Guarded(&MainWindow::ChangePointSize); });
    const std::pair<QAbstractButton*, Handler> buttons[] = {
        {c.makeButton, &MainWindow::MakeBarCode},
        {c.copyButton, &MainWindow::CopyToClipboard},
        {c.labelsButton, &MainWindow::OpenLabelDialog},
        {c.sampleButton, &MainWindow::PrintSamplePage},
        {c.exportButton, &MainWindow::OpenExportDialog},
        {c.tipsButton, &MainWindow::ShowNextTip},
        {c.aboutButton, &MainWindow::OpenAboutBox},
        {c.helpButton, &MainWindow::OpenHelp},
        {c.controlsListButton, &MainWindow::OpenControlsList},
    };
    for (const auto& [button, handler] : buttons) {
        connect(button, &QAbstractButton::clicked, this,
                [this, handler = handler] { Guarded(handler); });
    }
    const std::pair<QAction*, Handler> windows[] = {
        {c.checkPicture, &MainWindow::OpenCheckPicture},
        {c.labelSheets, &MainWindow::OpenLabelSheets},
        {c.batchPictures, &MainWindow::OpenBatchPictures},
    };
    for (const auto& [action, handler] : windows) {
        connect(action, &QAction::triggered, this, [this, handler = handler] { Guarded(handler); });
    }
    // eventFilter answers these three: the point-size box losing the focus, a click on the product
    // link, and F1 in the number box.
    c.pointSize->installEventFilter(this);
    c.numberBox->installEventFilter(this);
    c.productLink->installEventFilter(this);
    // Connected for every radio button, so the tab stops follow checks made by clicks and by arrow
    // keys. SetChecked blocks these signals and calls KeepTabStopsOnCheckedButtons itself.
    for (QRadioButton* radio : findChildren<QRadioButton*>()) {
        connect(radio, &QRadioButton::toggled, this, [this] { KeepTabStopsOnCheckedButtons(); });
    }
    // Sets the stops once for the initial checks from SetUpControls, which were made before these
    // connections existed.
    KeepTabStopsOnCheckedButtons();
}

void MainWindow::KeepTabStopsOnCheckedButtons() {
    // Tab enters a group of radio buttons at its checked button, whichever of them last had the
    // focus and however the check came about; the arrow keys still move inside the group.
    for (QRadioButton* radio : findChildren<QRadioButton*>()) {
        radio->setFocusPolicy(radio->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void MainWindow::SetTabOrder() {
    const MainWindowControls& c = m_controls;
    QWidget* order[] = {
        c.numberBox,
        c.supplementBox,
        c.sample,
        c.sampleButton,
        c.copyButton,
        c.makeButton,
        c.upcA,
        c.upcE,
        c.noSupplement,
        c.twoDigitSupplement,
        c.fiveDigitSupplement,
        c.heightA,
        c.heightB,
        c.heightC,
        c.heightD,
        c.heightE,
        c.pointSize,
        c.helpButton,
        c.tipsAtStart,
        c.simple,
        c.humanReadable,
        c.exportButton,
        c.labelsButton,
    };
    // Links each neighbouring pair, so 23 widgets give 22 links: numberBox to supplementBox,
    // supplementBox to sample, and so on. Every radio button is in the chain, but only the checked
    // one of each group has StrongFocus, so Tab passes over the rest.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void MainWindow::SetChecked(QAbstractButton* button, bool checked) {
    // When the state is unchanged nothing runs, not even the handler, so setting a button to what
    // it already shows has no side effects.
    if (button->isChecked() == checked) {
        return;
    }
    {
        // The blocker stops this button's own toggled connections, including the Guarded handler.
        // The handler is called directly below instead, so an error from it propagates to the
        // caller. A sibling radio button that this check clears still emits toggled(false), which
        // only updates the tab stops.
        const QSignalBlocker quiet(button);
        button->setChecked(checked);
    }
    KeepTabStopsOnCheckedButtons();
    // A radio button's handler runs when it becomes selected, a check box's on every change.
    if (checked || qobject_cast<QRadioButton*>(button) == nullptr) {
        (this->*m_handlers.value(button))();
    }
}

void MainWindow::Guarded(Handler handler) {
    // Signals, event filters and the start-up reach their handlers through m_guard.Run here.
    // Handlers that trigger other handlers, through SetChecked, call them directly.
    m_guard.Run([this, handler] { (this->*handler)(); });
}

void MainWindow::FocusNumberBox() {
    // Moving the focus can send a FocusOut to the point-size box, and its filter then runs
    // ChangeHeight under the guard in the middle of the current action. RethrowInnerError lets an
    // error from that inner run end the current action too.
    m_controls.numberBox->setFocus();
    m_guard.RethrowInnerError();
}

// ---- Reading the controls ----

SymbolType MainWindow::SelectedType() const {
    // Any state other than upcA checked counts as UPC-E.
    return m_controls.upcA->isChecked() ? SymbolType::UpcA : SymbolType::UpcE;
}

SupplementKind MainWindow::SelectedSupplement() const {
    // Five digits is tested first. With neither supplement button checked, the result is None.
    if (m_controls.fiveDigitSupplement->isChecked()) {
        return SupplementKind::FiveDigit;
    }
    return m_controls.twoDigitSupplement->isChecked() ? SupplementKind::TwoDigit
                                                      : SupplementKind::None;
}

BarHeight MainWindow::SelectedHeight() const {
    const auto heights = m_controls.Heights();
    // Only the first heights.size() - 1 buttons are tested, and the index is cast to BarHeight, so
    // the enum must list heights in Heights() order. For example, heightC at index 2 gives
    // static_cast<BarHeight>(2). The last button, and the case where none is checked, both give E.
    for (std::size_t i = 0; i + 1 < heights.size(); ++i) {
        if (heights[i]->isChecked()) {
            return static_cast<BarHeight>(i);
        }
    }
    return BarHeight::E;
}

QString MainWindow::CurrentFontFamily() const {
    return Q(
        SelectFontFamily(SelectedType(), SelectedHeight(), m_controls.humanReadable->isChecked()));
}

int MainWindow::PointSizeValue() const {
    // Reads the edit text rather than the selected list item, so a typed size counts.
    const std::string text = S(m_controls.pointSize->currentText());
    const auto value = ParseDecimalInteger(text);
    if (!value) {
        // For a text such as "4x", the error carries that text. No caller in this window catches
        // it.
        throw std::runtime_error(NotAnIntegerMessage(text));
    }
    return *value;
}

// ---- Shared routines ----

void MainWindow::ShowInputError(const QString& message) {
    // The data string is cleared so that no stale encoded data remains next to the error.
    m_sample.ShowError(message);
    m_controls.dataString->clear();
    m_desktop.Beep();
    FocusNumberBox();
}

void MainWindow::RestyleSample() {
    const QString data = m_controls.dataString->text();
    // The size and family are computed before m_made is touched, so a size that fails to parse
    // leaves the last Make's record unchanged.
    const int size = PointSizeValue();
    const QString family = CurrentFontFamily();
    // m_made is restyled along with the sample because the clipboard and export steps read the
    // style from m_made, not from the controls. The encoded Data stays as Make left it.
    m_made.FontFamily = S(family);
    m_made.Height = SelectedHeight();
    m_made.PointSizeValue = size;
    m_sample.Restyle(data, family, size);
}

void MainWindow::ClearResults() {
    m_controls.dataString->clear();
    m_sample.Clear();
}

// ---- The choices ----

void MainWindow::ChooseUpcA() {
    // Every type change drops the made bar code, so Copy, Print, Export and Labels refuse until
    // Make runs again.
    m_controls.numberPrompt->setText(QStringLiteral("Enter the 11 digit UPC code here:"));
    m_controls.numberBox->setToolTip(
        QStringLiteral("Type in your manufacturer's number and product code with no spaces"));
    ClearResults();
    m_controls.humanReadable->show();
    FocusNumberBox();
    m_barCodeMade = false;
}

void MainWindow::ChooseUpcE() {
    m_controls.numberPrompt->setText(QStringLiteral("Enter the 7 or 11 digit UPC code here:"));
    m_controls.numberBox->setToolTip(
        QStringLiteral("Type in your 7 digit UPC-E code or your full 11 digit UPC-A code"));
    ClearResults();
    // The human-readable box is hidden for UPC-E but keeps its state, which CurrentFontFamily and
    // CurrentInputs still read.
    m_controls.humanReadable->hide();
    FocusNumberBox();
    m_barCodeMade = false;
}

void MainWindow::ChooseNoSupplement() {
    // Like the type choices, a supplement change drops the made bar code. It also shows or hides
    // the supplement box, but leaves the box's text in place.
    FocusNumberBox();
    ClearResults();
    m_barCodeMade = false;
    m_controls.supplementBox->hide();
    m_controls.supplementPrompt->hide();
}

void MainWindow::ChooseSupplement() {
    FocusNumberBox();
    ClearResults();
    m_barCodeMade = false;
    m_controls.supplementBox->show();
    m_controls.supplementPrompt->show();
}

void MainWindow::ChangeHumanReadable() {
    ClearResults();
    FocusNumberBox();
    m_barCodeMade = false;
}

void MainWindow::ChangeHeight() {
    // A height change keeps a made bar code and restyles it with the new font family and size,
    // keeping the encoded data. Without a Make there is nothing to restyle.
    if (m_barCodeMade) {
        RestyleSample();
    }
    FocusNumberBox();
}

void MainWindow::ChangePointSize() {
    // While a size is being typed, e.g. "4" on the way to "48", a text under two characters is not
    // parsed. A value below 18, such as "12", is not applied either, and the focus stays in the
    // box. A text of two or more characters that is not a number makes PointSizeValue throw.
    if (m_controls.pointSize->currentText().size() < 2 || PointSizeValue() < 18) {
        m_controls.pointSize->setFocus();
        return;
    }
    if (m_barCodeMade) {
        RestyleSample();
    }
    FocusNumberBox();
}

void MainWindow::ChangeSimpleMode() {
    const MainWindowControls& c = m_controls;
    const bool simple = c.simple->isChecked();
    QWidget* const helpControls[] = {c.tipsButton, c.aboutButton, c.productLink,
                                     c.controlsListButton};
    if (simple) {
        c.heading->setText(QStringLiteral("Control the height and width of your UPC-A bar code"));
        // Each SetChecked runs its handler as a click would. UPC-A runs ChooseUpcA, no supplement
        // runs ChooseNoSupplement, and clearing the tip box runs StoreTipsChoice, which records
        // the change when a documents folder was found.
        SetChecked(c.upcA, true);
        c.typeGroup->hide();
        SetChecked(c.noSupplement, true);
        c.supplementGroup->hide();
        SetChecked(c.tipsAtStart, false);
        c.tipsAtStart->hide();
        for (QWidget* control : helpControls) {
            control->hide();
        }
    } else {
        // Leaving Simple mode shows the groups again with whatever buttons Simple mode left
        // checked.
        c.heading->setText(QStringLiteral("Control the type, height, and width of your bar code"));
        for (QWidget* control :
             std::initializer_list<QWidget*>{c.typeGroup, c.supplementGroup, c.tipsAtStart}) {
            control->show();
        }
        for (QWidget* control : helpControls) {
            control->show();
        }
    }
    PlaceGroupsForSimpleMode(c, simple);
    c.humanReadable->setVisible(!simple);
    if (!simple) {
        // This runs ChangeHumanReadable only when the box was clear; if it was already checked,
        // nothing happens.
        SetChecked(c.humanReadable, true);
    }
}

void MainWindow::StoreTipsChoice() {
    // Only RunStartup sets m_documentsFolderFound. Before it runs, or when no documents folder
    // exists, no setting is written.
    if (m_documentsFolderFound) {
        Store(startup::TipsChoiceWrite(m_controls.tipsAtStart->isChecked()));
    }
    FocusNumberBox();
}

// ---- Make and what follows it ----

void MainWindow::MakeBarCode() {
    const MainWindowControls& c = m_controls;
    // Moving the focus first lets a pending point-size focus-out run its restyle before the inputs
    // are read; if that restyle fails, the failure ends Make.
    FocusNumberBox();

    const MakeResult result = stripewell::MakeBarCode(CurrentInputs());

    // The cleaned number and supplement are written back even when Make fails, so the boxes show
    // the input as Make read it.
    c.numberBox->setText(Q(result.CleanedNumber));
    if (result.CleanedSupplement) {
        c.supplementBox->setText(Q(*result.CleanedSupplement));
    }
    // An input error is shown in the sample and clears the made state. A point size that is not a
    // number is thrown instead, out of this handler to the guard that runs it.
    if (result.Failure == MakeFailure::Input) {
        ShowInputError(Q(result.ErrorMessage));
        m_barCodeMade = false;
        return;
    }
    if (result.Failure == MakeFailure::PointSizeNotNumber) {
        throw std::runtime_error(result.ErrorMessage);
    }

    const QString data = Q(result.Data);
    m_sample.ShowBarCode(data, Q(result.FontFamily), result.PointSizeValue);
    c.dataString->setText(data);
    // m_made keeps the whole result, which later restyles, the clipboard, the label dialog and
    // export read.
    m_made = result;
    m_barCodeMade = true;
    FocusNumberBox();
}

void MainWindow::CopyToClipboard() {
    FocusNumberBox();
    if (!m_barCodeMade) {
        ShowInputError(
            QStringLiteral("You must click the \"Make\" button before copying to clip board"));
        return;
    }
    bool dontShowAgain = false;
    // m_clipWarningShown starts true, and only RunStartup clears it, when its plan finds the note
    // due. So the note appears at most once per run, and only in a run where it is due.
    if (!m_clipWarningShown) {
        m_clipboardNote->exec();
        dontShowAgain = m_clipboardNote->DontShowAgain();
    }
    m_clipWarningShown = true;
    // The choice is stored after the copy, so the stored choice never costs the user the copy.
    PutSampleOnClipboard();
    // The choice is kept only once the copy is done, so a refused write cannot cost the copy.
    if (dontShowAgain && m_documentsFolderFound) {
        Store(startup::ClipboardNoteOffWrite());
    }
    FocusNumberBox();
}

void MainWindow::PutSampleOnClipboard() {
    // Selects the sample's text, then writes three forms built from m_made, with the size passed
    // through SampleBox::LimitedPointSize.
    m_sample.SelectAll();
    const clipboard::ClipboardForms forms = clipboard::MakeClipboardForms(
        m_made.Data, m_made.FontFamily, SampleBox::LimitedPointSize(m_made.PointSizeValue));
    m_desktop.SetClipboard({
        {QStringLiteral("text/plain"), QByteArray::fromStdString(forms.plainText)},
        {QStringLiteral("text/rtf"), QByteArray::fromStdString(forms.rtf)},
        {QStringLiteral("text/html"), QByteArray::fromStdString(forms.html)},
    });
}

void MainWindow::OpenLabelDialog() {
    if (!m_barCodeMade) {
        ShowInputError(QStringLiteral("Make a bar code before printing labels"));
        return;
    }
    // The dialog's choices go in from m_labels and come back into it after the dialog closes.
    // CurrentSettings saves them at close, and ApplyStoredSettings restores them.
    m_labelDialog->SetLabelSize(m_labels.labelSize);
    m_labelDialog->SetExplainPaste(m_labels.explainPaste);
    m_labelDialog->exec();
    m_labels.labelSize = m_labelDialog->LabelSize();
    m_labels.explainPaste = m_labelDialog->ExplainPasteChecked();
}

void MainWindow::PrintSamplePage() {
    FocusNumberBox();
    if (!m_barCodeMade) {
        ShowInputError(QStringLiteral("You must click the \"Make\" button before printing"));
        return;
    }
    // Without a canvas, the page is not printed and no error is shown. The canvas is released when
    // the function returns.
    const std::unique_ptr<samplepage::PageCanvas> printer = m_desktop.AskPrinter(this);
    if (!printer) {
        return;
    }
    samplepage::SamplePageInputs page;
    page.numberText = m_controls.numberBox->text().toStdString();
    page.supplementText = m_controls.supplementBox->text().toStdString();
    page.type = SelectedType();
    page.supplement = SelectedSupplement();
    page.dataString = m_controls.dataString->text().toStdString();
    page.sampleText = m_sample.Text().toStdString();
    page.fontFamily = CurrentFontFamily().toStdString();
    // A failed print becomes an exception, which goes to the guard that runs this handler.
    if (!samplepage::PrintSamplePage(page, *printer)) {
        throw std::runtime_error("The sample page could not be printed");
    }
    FocusNumberBox();
}

void MainWindow::OpenExportDialog() {
    FocusNumberBox();
    if (!m_barCodeMade) {
        ShowInputError(QStringLiteral("Click \"Make\" before trying to export your bar code"));
        return;
    }
    // The export choices go in from m_export and come back into it. The dialog is placed at an
    // offset of (70, 106) from the window's position.
    m_exportDialog->SetChoices(m_export);
    m_exportDialog->Run(m_made, pos() + QPoint(70, 106));
    m_export = m_exportDialog->Choices();
    // Only an open check window is told here. A window opened later gets the picture from
    // OpenCheckPicture.
    if (m_checkWindow) {
        m_checkWindow->SetLastExport(m_exportDialog->LastPicture());
    }
}

MakeInputs MainWindow::CurrentInputs() const {
    const MainWindowControls& c = m_controls;
    MakeInputs in;
    // Texts pass through S, so Make gets UTF-8 strings.
    in.NumberText = S(c.numberBox->text());
    in.Symbol = SelectedType();
    in.Supplement = SelectedSupplement();
    in.SupplementText = S(c.supplementBox->text());
    in.Height = SelectedHeight();
    in.HumanReadable = c.humanReadable->isChecked();
    in.PointSizeText = S(c.pointSize->currentText());
    return in;
}

// ---- The windows of the menu bar ----

void MainWindow::OpenLabelSheets() {
    if (!m_sheetWindow) {
        // The window is created on first open with the choices waiting in m_sheetChoices, and
        // later opens show the same window. The callback gives the sheet window the main window's
        // inputs at the moment it asks, not a copy taken at opening.
        m_sheetWindow =
            std::make_unique<SheetWindow>(m_desktop, [this] { return CurrentInputs(); });
        m_sheetWindow->SetChoices(m_sheetChoices);
    }
    m_sheetWindow->ShowBeside(*this, QPoint(80, 60));
}

void MainWindow::OpenBatchPictures() {
    if (!m_batchWindow) {
        // Created once, with the choices waiting in m_batchChoices. Later opens only show it
        // again.
        m_batchWindow = std::make_unique<BatchWindow>(m_desktop);
        m_batchWindow->SetChoices(m_batchChoices);
    }
    m_batchWindow->ShowBeside(*this, QPoint(100, 80));
}

void MainWindow::OpenCheckPicture() {
    if (!m_checkWindow) {
        m_checkWindow = std::make_unique<CheckPictureWindow>(m_desktop);
        m_checkWindow->SetChoices(m_checkChoices);
    }
    // Called on every opening, not just at creation, so the window also learns of exports made
    // while it was closed.
    m_checkWindow->SetLastExport(m_exportDialog->LastPicture());
    m_checkWindow->ShowBeside(*this, QPoint(60, 40));
}

// ---- Tips, help, About and the product page ----

void MainWindow::ShowNextTip() {
    m_tipWindow->exec();
    FocusNumberBox();
}

void MainWindow::OpenAboutBox() {
    m_aboutBox->exec();
    FocusNumberBox();
}

void MainWindow::OpenHelp() {
    // RunStartup sets m_helpFilePath from the installation's data folder.
    windows::OpenOrWarn(m_desktop, this, pos() + QPoint(100, 100), m_helpFilePath);
    FocusNumberBox();
}

void MainWindow::OpenHelpOnF1(int key) {
    // Reached from the number box's key filter. Every other key is ignored.
    if (key == Qt::Key_F1) {
        OpenHelp();
    }
}

void MainWindow::OpenControlsList() {
    FocusNumberBox();
    windows::OpenOrWarn(m_desktop, this, pos() + QPoint(100, 100),
                        m_dataFolder + QStringLiteral("/tallonhlp/tallon.htm"));
}

void MainWindow::OpenProductPage() {
    FocusNumberBox();
    windows::OpenOrWarn(m_desktop, this, pos() + QPoint(100, 100), windows::ProductPageUrl());
}

// ---- Start-up, settings and close ----

QString MainWindow::SettingsFilePath() const {
    // The result is empty when no documents folder is found. Otherwise the settings file name,
    // derived from the program's file name, is appended to the folder.
    const QString folder =
        Q(settings::DocumentsFolder(m_desktop.DocumentsLocation().toStdString()));
    return folder.isEmpty()
               ? QString()
               : folder + Q(settings::SettingsFileName(m_desktop.ProgramFileName().toStdString()));
}

settings::SettingsFile MainWindow::Settings() const {
    // Each use gets a fresh SettingsFile over m_files, so each read or write goes to the path as
    // it stands at that moment.
    return settings::SettingsFile(QFile::encodeName(SettingsFilePath()).toStdString(), m_files);
}

void MainWindow::Store(const settings::SettingWrite& write) {
    // Passes the single write as a span of one element.
    Settings().WriteAll({&write, 1});
}

int MainWindow::MonthStampToday() const {
    const QDate today = m_desktop.Today();
    return settings::MonthStamp(today.year(), today.month());
}

void MainWindow::RunStartup() {
    // StartOnScreen can be queued more than once, and this flag keeps the start-up to a single
    // run.
    if (m_startupRan) {
        return;
    }
    m_startupRan = true;

    // The help is found in the installation, wherever the program was started from.
    m_helpFilePath = m_dataFolder + QStringLiteral("/help/index.html");
    FocusNumberBox();
    const bool noSupplement = m_controls.noSupplement->isChecked();
    m_controls.supplementBox->setVisible(!noSupplement);
    m_controls.supplementPrompt->setVisible(!noSupplement);

    const startup::UserFolder folder = startup::FindUserFolder(
        m_desktop.DocumentsLocation().toStdString(), m_desktop.DocumentsProblem().toStdString(),
        install::DataFolder(),
        settings::SettingsFileName(m_desktop.ProgramFileName().toStdString()), m_files);
    m_documentsFolderFound = folder.found;
    // Without a documents folder, the start-up warns and stops there. No stored settings, reminder
    // or tip are applied, and m_documentsFolderFound stays false, so StoreTipsChoice, Copy's note
    // choice and the close write nothing.
    if (!folder.found) {
        m_desktop.Warning(this, pos() + QPoint(100, 100), Q(folder.warning));
        return;
    }
    const startup::StartupPlan plan =
        startup::PlanStartup(Settings(), {x(), y(), MonthStampToday()});
    if (plan.clipboardNoteDue) {
        m_clipWarningShown = false;
    }
    m_monthStampNow = plan.monthStampNow;
    m_monthStampInstalled = plan.monthStampInstalled;
    Settings().WriteAll(plan.writes);
    if (plan.firstStart) {
        // What Copy puts on the clipboard names our fonts: the word processor must find them.
        if (const QString problem = m_desktop.MakeBarCodeFontsKnown(); !problem.isEmpty()) {
            m_desktop.Warning(this, pos() + QPoint(100, 100), problem);
        }
    }
    if (plan.stored) {
        // Applied before ShowReminderOrTip, so Simple mode, which clears the tip box, is in place
        // before the tip box takes the stored choice.
        ApplyStoredSettings(*plan.stored);
    }
    ShowReminderOrTip(plan);
}

void MainWindow::ApplyStoredSettings(const settings::StoredSettings& stored) {
    const MainWindowControls& c = m_controls;
    // A stored "on" turns hints off; a stored "off" leaves the flag as it is.
    if (stored.hintsOff) {
        m_hintsOff = true;
    }
    // A place on a screen that is no longer there would hide the window.
    move(VisiblePlace(QRect(QPoint(stored.left, stored.top), frameGeometry().size()),
                      ScreenAreas()));

    // Each SetChecked runs the button's handler as a click would. For example, a stored UPC-E runs
    // ChooseUpcE, which changes the prompt and hides the human-readable box.
    SetChecked(stored.type == SymbolType::UpcA ? c.upcA : c.upcE, true);
    // Supplements() and Heights() are indexed by enum value, so both lists must follow the enum
    // order.
    SetChecked(c.Supplements()[static_cast<std::size_t>(stored.supplement)], true);
    SetChecked(c.humanReadable, stored.humanReadable);
    SetChecked(c.Heights()[static_cast<std::size_t>(stored.height)], true);
    {
        // Blocked so that setting the text does not run ChangePointSize through editTextChanged.
        const QSignalBlocker quiet(c.pointSize);
        c.pointSize->setEditText(Q(stored.pointSize));
    }
    c.numberBox->setText(Q(stored.data));
    c.supplementBox->setText(Q(stored.dataSupplemental));
    m_export.resolution = stored.resolution;
    // The stored format becomes the export dialog's filter index. CurrentSettings maps it back
    // with FormatForFilterIndex.
    m_export.filterIndex = formats::FormatRow(stored.format).filterIndex;
    m_export.folder = QFile::decodeName(QByteArray::fromStdString(stored.exportFolder));
    m_labels.labelSize = stored.labelSize;
    m_labels.explainPaste = stored.labelExplain;
    m_checkChoices.folder = QFile::decodeName(QByteArray::fromStdString(stored.checkFolder));
    m_checkChoices.options = stored.checkOptions;
    // Windows that are already open get the choices directly. The others pick them up from the
    // waiting members when they first open.
    if (m_checkWindow) {
        m_checkWindow->SetChoices(m_checkChoices);
    }
    m_sheetChoices = stored.sheet;
    m_batchChoices = stored.batch;
    if (m_sheetWindow) {
        m_sheetWindow->SetChoices(m_sheetChoices);
    }
    if (m_batchWindow) {
        m_batchWindow->SetChoices(m_batchChoices);
    }
    // Applied last, so Simple mode's forced UPC-A and no supplement win over the stored type and
    // supplement.
    if (stored.simple) {
        SetChecked(c.simple, true);
    }
}

// The last step of the start-up: the update reminder when it is due, else the tip of the day.
// The tip check box takes the stored choice either way, after Simple mode was applied.
void MainWindow::ShowReminderOrTip(const startup::StartupPlan& plan) {
    switch (plan.lastStep) {
    case startup::LastStep::UpdateReminder:
        // Cleared before showing, so a press from an earlier showing is not counted.
        m_updateReminder->ClearStopUpdate();
        m_updateReminder->exec();
        if (m_updateReminder->StopUpdatePressed()) {
            Store(startup::ReminderStoppedWrite(MonthStampToday()));
            m_updateReminder->ClearStopUpdate();
        }
        // If Simple mode cleared the tip box, setting it to plan.tipsEnabled runs StoreTipsChoice
        // again, so the file ends up holding the choice the plan read.
        SetChecked(m_controls.tipsAtStart, plan.tipsEnabled);
        return;
    case startup::LastStep::TipsMissingWarning:
        // The warning case leaves the tip box as it is.
        m_desktop.Warning(this, pos() + QPoint(100, 100), Q(tips::TipsMissingWarning));
        return;
    case startup::LastStep::TipOfTheDay:
        SetChecked(m_controls.tipsAtStart, plan.tipsEnabled);
        // The tip opens only if the box ended up checked.
        if (m_controls.tipsAtStart->isChecked()) {
            m_tipWindow->exec();
        }
        return;
    }
}

settings::StoredSettings MainWindow::CurrentSettings() const {
    const MainWindowControls& c = m_controls;
    settings::StoredSettings state;
    state.left = x();
    state.top = y();
    state.type = SelectedType();
    state.humanReadable = c.humanReadable->isChecked();
    state.supplement = SelectedSupplement();
    state.height = SelectedHeight();
    state.pointSize = S(c.pointSize->currentText());
    state.resolution = m_export.resolution;
    state.format = formats::FormatForFilterIndex(m_export.filterIndex);
    state.exportFolder = QFile::encodeName(m_export.folder).toStdString();
    state.data = S(c.numberBox->text());
    state.dataSupplemental = S(c.supplementBox->text());
    state.simple = c.simple->isChecked();
    state.labelSize = m_labels.labelSize;
    state.labelExplain = m_labels.explainPaste;
    // An open window's live choices are saved. Otherwise the choices loaded at start-up, still
    // waiting, are saved unchanged.
    const CheckChoices check = m_checkWindow ? m_checkWindow->Choices() : m_checkChoices;
    state.checkFolder = QFile::encodeName(check.folder).toStdString();
    state.checkOptions = check.options;
    state.sheet = m_sheetWindow ? m_sheetWindow->Choices() : m_sheetChoices;
    state.batch = m_batchWindow ? m_batchWindow->Choices() : m_batchChoices;
    return state;
}

void MainWindow::SaveOnClose() {
    if (m_documentsFolderFound) {
        Settings().WriteAll(
            settings::CloseWrites(CurrentSettings(), m_controls.tipsAtStart->isChecked()));
    }
}

// ---- Events ----

bool MainWindow::event(QEvent* event) {
    // The start-up sequence follows the first showing. Activation alone is not enough: without a
    // window manager a new window may never become active.
    const bool firstShowing =
        event->type() == QEvent::WindowActivate || event->type() == QEvent::Show;
    // Whichever of Show or WindowActivate comes first queues the start-up, and only once. The
    // queued call runs after this event has been handled.
    if (firstShowing && !m_startupQueued) {
        m_startupQueued = true;
        QMetaObject::invokeMethod(this, &MainWindow::StartOnScreen, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void MainWindow::StartOnScreen() {
    // A window manager frames a new window before it puts it on the screen, and until then a
    // move places its inside. The start-up waits for that, so that a stored place is given to the
    // frame, where the close takes it from.
    const bool frameUnknown = frameGeometry() == geometry();
    // frameGeometry equals geometry while no frame is known. If the window is not yet exposed, the
    // start-up waits for an Expose through a filter on the QWindow.
    if (QWindow* handle = windowHandle();
        handle != nullptr && frameUnknown && !handle->isExposed()) {
        handle->installEventFilter(this);
        return;
    }
    Guarded(&MainWindow::RunStartup);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        // The filter is removed at the first Expose that finds the window exposed, and
        // StartOnScreen is queued again. That call runs the start-up, because the window is now
        // exposed.
        windowHandle()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &MainWindow::StartOnScreen, Qt::QueuedConnection);
    }
    if (watched == m_controls.pointSize && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Losing the focus to another window or to a popup, such as the box's own list, does not
        // end an edit and is ignored. Any other focus-out runs ChangeHeight, which restyles a made
        // bar code with the typed size and skips ChangePointSize's minimum check.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            Guarded(&MainWindow::ChangeHeight);
        }
    }
    if (watched == m_controls.productLink && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // Only a left-button release on the link opens the product page.
        Guarded(&MainWindow::OpenProductPage);
    }
    if (watched == m_controls.numberBox && event->type() == QEvent::KeyPress) {
        // The key event is not consumed, so the number box still receives F1.
        OpenHelpOnF1(static_cast<QKeyEvent*>(event)->key());
    }
    // No watched event is consumed here, so every watched control still gets the events this
    // filter acts on.
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A failed save is reported, but the user can always end the program.
    Guarded(&MainWindow::SaveOnClose);
    // Closes the extra windows that were ever opened. The unique_ptr members keep them until this
    // window is destroyed.
    for (QWidget* window : std::initializer_list<QWidget*>{m_checkWindow.get(), m_sheetWindow.get(),
                                                           m_batchWindow.get()}) {
        if (window != nullptr) {
            window->close();
        }
    }
    // Accepted whatever the save did, so closing always ends the window.
    event->accept();
}

} // namespace stripewell::windows
