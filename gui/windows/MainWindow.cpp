#include "windows/MainWindow.h"

#include "config/BuildConfig.h"
#include "encoding/FontFamily.h"
#include "encoding/PointSize.h"
#include "install/InstallPaths.h"
#include "output/ClipboardForms.h"
#include "output/SamplePage.h"
#include "platform/Desktop.h"
#include "platform/ErrorHandler.h"
#include "setup/UserSetup.h"
#include "tips/TipSteps.h"
#include "windows/AboutBox.h"
#include "windows/ClipboardNote.h"
#include "windows/ControlTable.h"
#include "windows/LabelDialog.h"
#include "windows/ProductInfo.h"
#include "windows/TipWindow.h"
#include "windows/UpdateReminder.h"
#include "windows/WindowPlace.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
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
#include <algorithm>
#include <climits>
#include <stdexcept>

namespace stripewell::app {

namespace {

int MonthStampOf(const QDate& date) {
    return settings::MonthStamp(date.year(), date.month());
}

// A rich text box takes no larger size; it also keeps absurd typed sizes from the renderer.
constexpr int LargestSampleSize = 1638;

std::string S(const QString& text) {
    return text.toUtf8().toStdString();
}

using K = ControlKind;

// The window's client area is 445 x 379 inside a 5-pixel border.
constexpr int Border = 5;

// clang-format off
constexpr ControlSpec Layout[] = {
    {K::Area, "ClientArea", "", {Border, Border, 445, 379}},
    {K::Panel, "Panel1", "ClientArea", {0, 0, 445, 104}},
    {K::BoldLabel, "Label1", "Panel1", {64, 4, 294, 13},
     "Control the type, height, and width of your bar code"},
    {K::GroupBox, "GroupBox1", "Panel1", {7, 20, 42, 53}, " Type ", "Which type of UPC code to use"},
    {K::RadioButton, "UPCAButton", "GroupBox1", {8, 20, 28, 14}, "A", "Standard UPC-A product code"},
    {K::RadioButton, "UPCEButton", "GroupBox1", {8, 36, 28, 14}, "E", "Small UPC-E codes"},
    {K::GroupBox, "GroupBox2", "Panel1", {52, 20, 82, 69}, " Supplemental ",
     "Add a supplemental code to the end of your UPC data?"},
    {K::RadioButton, "NoSupButton", "GroupBox2", {15, 20, 45, 14}, "None", "No supplemental code"},
    {K::RadioButton, "Sup2DigButton", "GroupBox2", {15, 36, 48, 14}, "2 digit",
     "Add a 2 digit supplemental code"},
    {K::RadioButton, "Sup5DigButton", "GroupBox2", {15, 52, 48, 14}, "5 digit",
     "Add a 5 digit supplemental code"},
    {K::GroupBox, "GroupBox3", "Panel1", {137, 20, 74, 69}, " Height ",
     "Select the height of the UPC font"},
    {K::RadioButton, "SizeA", "GroupBox3", {4, 20, 35, 14}, "A",
     "Smallest height compared to bar width"},
    {K::RadioButton, "SizeB", "GroupBox3", {4, 36, 30, 14}, "B",
     "Very small bar height compared to bar width"},
    {K::RadioButton, "SizeC", "GroupBox3", {4, 52, 30, 14}, "C",
     "Small bar height compared to bar width"},
    {K::RadioButton, "SizeD", "GroupBox3", {41, 20, 30, 14}, "D", "Standard size"},
    {K::RadioButton, "SizeE", "GroupBox3", {41, 36, 30, 14}, "E",
     "Tallest bars compared to bar width"},
    {K::GroupBox, "GroupBox4", "Panel1", {214, 20, 64, 45}, " Width ",
     "Control the width of the bar code copied to the clip board"},
    {K::ComboBox, "PointSize", "GroupBox4", {8, 20, 44, 21}, nullptr,
     "Point size of the font copied to the clip board"},
    {K::CheckBox, "HumanReadable", "Panel1", {15, 73, 36, 17}, "HR",
     "Display human readable text below the bar code when checked"},
    {K::CheckBox, "TipCheckBox", "Panel1", {214, 74, 91, 17}, "Tip of the day?",
     "Display tip of the day on start up?"},
    {K::CheckBox, "Simple", "Panel1", {320, 74, 58, 17}, "Simple?",
     "Remove all extra options when checked"},
    {K::Button, "SpeedButton1", "Panel1", {282, 22, 58, 32}, "&Tips", "Display next tip of the day",
     QStyle::SP_MessageBoxInformation},
    {K::FlatButton, "SpeedButton2", "Panel1", {344, 25, 28, 28}, nullptr, "About this program",
     QStyle::SP_FileDialogInfoView},
    {K::Button, "HelpButtonClick", "Panel1", {377, 22, 58, 32}, "&Help", "Start help",
     QStyle::SP_DialogHelpButton},
    {K::FlatButton, "SpeedButton3", "Panel1", {411, 70, 28, 28}, nullptr,
     "Display a complete list of program controls and their functions",
     QStyle::SP_FileDialogDetailedView},
    {K::BoldLabel, "StaticText3", "ClientArea", {3, 112, 206, 14},
     "Enter your 11 or 12 digit UPC code:"},
    {K::EditBox, "BarTextInput", "ClientArea", {0, 126, 235, 24}, nullptr,
     "Type in your manufacturer's number and product code with no spaces"},
    {K::BoldLabel, "StaticText7", "ClientArea", {261, 112, 148, 14}, "Enter supplemental code:"},
    {K::EditBox, "BarSupInput", "ClientArea", {261, 126, 182, 24}, nullptr,
     "Enter your 2 or 5 digit supplemental data here"},
    {K::Button, "MakeButtonClick", "ClientArea", {0, 156, 68, 32}, "&Make",
     "Create a bar code from the data you entered above", QStyle::SP_DialogApplyButton},
    {K::Button, "CopytoClipBoard", "ClientArea", {91, 156, 68, 32}, "&Copy",
     "Copy this data string to the clip board to paste into other programs",
     QStyle::SP_FileDialogContentsView},
    {K::Button, "PrintLabels", "ClientArea", {185, 156, 70, 32}, "&Labels",
     "Print a sheet of bar code labels", QStyle::SP_FileDialogListView},
    {K::Button, "PrintButtonClick", "ClientArea", {276, 156, 74, 32}, "&Sample",
     "Print a scanable sample page of this bar code using several different point sizes",
     QStyle::SP_FileIcon},
    {K::Button, "BuildGraphic", "ClientArea", {374, 156, 70, 32}, "&Export",
     "Export this bar code as a graphic in bmp, gif, jpg, or png formats",
     QStyle::SP_DialogSaveButton},
    {K::BoldLabel, "StaticText5", "ClientArea", {3, 195, 334, 14},
     "This is the string to use with Quasset Font's UPC typefaces:"},
    {K::EditBox, "BarTextOut", "ClientArea", {0, 209, 443, 23}, nullptr,
     "Use this data string in combination with our bar code fonts to make a UPC bar code"},
    {K::BoldLabel, "StaticText6", "ClientArea", {3, 240, 103, 14}, "Sample bar code:"},
    {K::RichBox, "BarCodeOut", "ClientArea", {0, 254, 443, 90}, nullptr,
     "This is what your bar code will look like"},
    {K::Label, "StaticText2", "ClientArea", {160, 356, 124, 17}, STRIPEWELL_PRODUCT_SITE,
     "Click to visit our web site"},
};
// clang-format on

// Keeps a box's character format while its whole text is replaced.
void SetBoxText(QTextEdit* box, const QString& text) {
    const QTextCharFormat format = box->currentCharFormat();
    box->clear();
    box->setCurrentCharFormat(format);
    box->insertPlainText(text);
}

void SetBoxFont(QTextEdit* box, const QString& family, int pointSize) {
    QTextCharFormat format = box->currentCharFormat();
    format.setFontFamilies({family});
    // The bar code fonts carry no hinting; the toolkit's own would move the bars' edges.
    format.setFontHintingPreference(QFont::PreferNoHinting);
    format.setFontPointSize(std::clamp(pointSize, 1, LargestSampleSize));
    box->setCurrentCharFormat(format);
}

// Swallows every hint of the program while the setting "HintsOff" is on.
class HintBlocker final : public QObject {
public:
    explicit HintBlocker(const bool& hintsOff, QObject* parent)
        : QObject(parent)
        , m_hintsOff(hintsOff) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        return (event->type() == QEvent::ToolTip && m_hintsOff) ||
               QObject::eventFilter(watched, event);
    }

private:
    const bool& m_hintsOff;
};

QList<QRect> ScreenAreas() {
    QList<QRect> areas;
    for (const QScreen* screen : QGuiApplication::screens()) {
        areas.push_back(screen->availableGeometry());
    }
    return areas;
}

} // namespace

MainWindow::MainWindow(platform::Desktop& desktop, settings::FileStore& files, QWidget* parent)
    : QWidget(parent)
    , m_desktop(desktop)
    , m_files(files) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Stripewell"));
    setFont(WindowFont(10));
    BuildControls();
    ConnectHandlers();
    SetTabOrder();
    qApp->installEventFilter(new HintBlocker(m_hintsOff, this));

    // Tips, help, About and the update reminder.
    m_dataFolder = QFile::decodeName(QByteArray::fromStdString(platform::DataFolder().string()));
    m_tipWindow = new help::TipWindow(m_desktop, m_files, *this, [this] {
        return std::filesystem::path(QFile::encodeName(SettingsFilePath()).toStdString());
    });
    m_aboutBox = new help::AboutBox(m_desktop, *this, m_dataFolder);
    m_updateReminder = new help::UpdateReminder(m_desktop, *this);
    const std::pair<QAbstractButton*, Handler> helpButtons[] = {
        {SpeedButton1, &MainWindow::SpeedButton1Click},
        {SpeedButton2, &MainWindow::SpeedButton2Click},
        {HelpButtonClick, &MainWindow::HelpButtonClickClick},
        {SpeedButton3, &MainWindow::SpeedButton3Click},
    };
    for (const auto& [button, handler] : helpButtons) {
        connect(button, &QAbstractButton::clicked, this, [this, handler] { Guarded(handler); });
    }
    StaticText2->installEventFilter(this);
    m_clipboardNote = std::make_unique<ClipboardNote>();
    m_labelDialog = std::make_unique<LabelDialog>(
        m_desktop, *this,
        LabelDialog::MainWindowSteps{[this] { CopyToClipboardStep(); },
                                     [this] { FocusNumberBox(); }});
    m_exportDialog = new ExportDialog(m_desktop, this);
}

MainWindow::~MainWindow() = default;

void MainWindow::BuildControls() {
    setFixedSize(445 + 2 * Border, 379 + 2 * Border);
    app::BuildControls(*this, Layout);
    auto find = [this]<typename Widget>(Widget*& member, const char* name) {
        member = Control<Widget>(*this, name);
    };
    find(Panel1, "Panel1");
    find(Label1, "Label1");
    find(GroupBox1, "GroupBox1");
    find(UPCAButton, "UPCAButton");
    find(UPCEButton, "UPCEButton");
    find(GroupBox2, "GroupBox2");
    find(NoSupButton, "NoSupButton");
    find(Sup2DigButton, "Sup2DigButton");
    find(Sup5DigButton, "Sup5DigButton");
    find(GroupBox3, "GroupBox3");
    find(SizeA, "SizeA");
    find(SizeB, "SizeB");
    find(SizeC, "SizeC");
    find(SizeD, "SizeD");
    find(SizeE, "SizeE");
    find(GroupBox4, "GroupBox4");
    find(PointSize, "PointSize");
    find(HumanReadable, "HumanReadable");
    find(TipCheckBox, "TipCheckBox");
    find(Simple, "Simple");
    find(SpeedButton1, "SpeedButton1");
    find(SpeedButton2, "SpeedButton2");
    find(HelpButtonClick, "HelpButtonClick");
    find(SpeedButton3, "SpeedButton3");
    find(StaticText3, "StaticText3");
    find(BarTextInput, "BarTextInput");
    find(StaticText7, "StaticText7");
    find(BarSupInput, "BarSupInput");
    find(MakeButtonClick, "MakeButtonClick");
    find(CopytoClipBoard, "CopytoClipBoard");
    find(PrintLabels, "PrintLabels");
    find(PrintButtonClick, "PrintButtonClick");
    find(BuildGraphic, "BuildGraphic");
    find(StaticText5, "StaticText5");
    find(BarTextOut, "BarTextOut");
    find(StaticText6, "StaticText6");
    find(BarCodeOut, "BarCodeOut");
    find(StaticText2, "StaticText2");

    PointSize->addItems({QStringLiteral("44"), QStringLiteral("46"), QStringLiteral("48"),
                         QStringLiteral("50"), QStringLiteral("52"), QStringLiteral("54"),
                         QStringLiteral("56"), QStringLiteral("58"), QStringLiteral("60")});
    PointSize->setCurrentIndex(2);
    for (QWidget* helpful :
         {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(SpeedButton2),
          static_cast<QWidget*>(HelpButtonClick), static_cast<QWidget*>(SpeedButton3)}) {
        helpful->setCursor(Qt::WhatsThisCursor);
    }
    BarTextOut->setFocusPolicy(Qt::ClickFocus);
    // A bar code must never break across lines; a wide one scrolls instead.
    BarCodeOut->setLineWrapMode(QTextEdit::NoWrap);
    BarCodeOut->setFont(WindowFont(10));
    QFont link = font();
    link.setUnderline(true);
    StaticText2->setFont(link);
    StaticText2->setCursor(Qt::BusyCursor);

    // Initial states.
    UPCAButton->setChecked(true);
    NoSupButton->setChecked(true);
    SizeD->setChecked(true);
    HumanReadable->setChecked(true);
    StaticText7->hide();
    BarSupInput->hide();
}

void MainWindow::ConnectHandlers() {
    const std::pair<QRadioButton*, Handler> radios[] = {
        {UPCAButton, &MainWindow::UPCAButtonClick},
        {UPCEButton, &MainWindow::UPCEButtonClick},
        {NoSupButton, &MainWindow::NoSupButtonClick},
        {Sup2DigButton, &MainWindow::Sup2DigButtonClick},
        {Sup5DigButton, &MainWindow::Sup5DigButtonClick},
        {SizeA, &MainWindow::SizeAAAClick},
        {SizeB, &MainWindow::SizeAAAClick},
        {SizeC, &MainWindow::SizeAAAClick},
        {SizeD, &MainWindow::SizeAAAClick},
        {SizeE, &MainWindow::SizeAAAClick},
    };
    for (const auto& [radio, handler] : radios) {
        m_handlers.insert(radio, handler);
        connect(radio, &QRadioButton::toggled, this, [this, handler](bool selected) {
            if (selected) {
                Guarded(handler);
            }
        });
    }
    const std::pair<QCheckBox*, Handler> boxes[] = {
        {HumanReadable, &MainWindow::HumanReadableClick},
        {TipCheckBox, &MainWindow::TipCheckBoxClick},
        {Simple, &MainWindow::SimpleClick},
    };
    for (const auto& [box, handler] : boxes) {
        m_handlers.insert(box, handler);
        connect(box, &QCheckBox::toggled, this, [this, handler] { Guarded(handler); });
    }
    connect(PointSize, &QComboBox::editTextChanged, this,
            [this] { Guarded(&MainWindow::PointSizeChange); });
    connect(MakeButtonClick, &QPushButton::clicked, this,
            [this] { Guarded(&MainWindow::MakeButtonClickClick); });
    connect(CopytoClipBoard, &QPushButton::clicked, this,
            [this] { Guarded(&MainWindow::CopytoClipBoardClick); });
    connect(PrintLabels, &QPushButton::clicked, this,
            [this] { Guarded(&MainWindow::PrintLabelsClick); });
    connect(PrintButtonClick, &QPushButton::clicked, this,
            [this] { Guarded(&MainWindow::PrintButtonClickClick); });
    connect(BuildGraphic, &QPushButton::clicked, this,
            [this] { Guarded(&MainWindow::BuildGraphicClick); });
    PointSize->installEventFilter(this);
    BarTextInput->installEventFilter(this);
    for (QRadioButton* radio : findChildren<QRadioButton*>()) {
        connect(radio, &QRadioButton::toggled, this, [this] { KeepTabStopsOnCheckedButtons(); });
    }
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
    QWidget* order[] = {
        BarTextInput,    BarSupInput,     BarCodeOut,    PrintButtonClick,
        CopytoClipBoard, MakeButtonClick, UPCAButton,    UPCEButton,
        NoSupButton,     Sup2DigButton,   Sup5DigButton, SizeA,
        SizeB,           SizeC,           SizeD,         SizeE,
        PointSize,       HelpButtonClick, TipCheckBox,   Simple,
        HumanReadable,   BuildGraphic,    PrintLabels,
    };
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

void MainWindow::SetChecked(QAbstractButton* button, bool checked) {
    if (button->isChecked() == checked) {
        return;
    }
    {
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
    if (m_actionDepth > 0) {
        // A handler that runs inside another action (a box that loses the focus to it) hands
        // its error to that action, which ends with it.
        try {
            (this->*handler)();
        } catch (...) {
            if (!m_innerError) {
                m_innerError = std::current_exception();
            }
        }
        return;
    }
    ++m_actionDepth;
    platform::RunAction(m_desktop, this, [this, handler] { (this->*handler)(); });
    --m_actionDepth;
    m_innerError = nullptr;
}

void MainWindow::FocusNumberBox() {
    BarTextInput->setFocus();
    if (m_innerError) {
        std::rethrow_exception(std::exchange(m_innerError, nullptr));
    }
}

// ---- Reading the controls ----

SymbolType MainWindow::SelectedType() const {
    return UPCAButton->isChecked() ? SymbolType::UpcA : SymbolType::UpcE;
}

SupplementKind MainWindow::SelectedSupplement() const {
    if (Sup5DigButton->isChecked()) {
        return SupplementKind::FiveDigit;
    }
    return Sup2DigButton->isChecked() ? SupplementKind::TwoDigit : SupplementKind::None;
}

BarHeight MainWindow::SelectedHeight() const {
    const QRadioButton* radios[] = {SizeA, SizeB, SizeC, SizeD};
    for (std::size_t i = 0; i < std::size(radios); ++i) {
        if (radios[i]->isChecked()) {
            return static_cast<BarHeight>(i);
        }
    }
    return BarHeight::E;
}

QString MainWindow::CurrentFontFamily() const {
    return Q(SelectFontFamily(SelectedType(), SelectedHeight(), HumanReadable->isChecked()));
}

int MainWindow::PointSizeValue() const {
    const std::string text = S(PointSize->currentText());
    const auto value = ParseDecimalInteger(text);
    if (!value) {
        throw std::runtime_error(NotAnIntegerMessage(text));
    }
    return *value;
}

// ---- Shared routines ----

void MainWindow::ShowInputError(const QString& message) {
    SetBoxFont(BarCodeOut, QStringLiteral("Arial"), 12);
    SetBoxText(BarCodeOut, message);
    BarTextOut->clear();
    m_desktop.Beep();
    FocusNumberBox();
}

void MainWindow::SetSample(const QString& data, const QString& family, int pointSize) {
    SetBoxFont(BarCodeOut, family, pointSize);
    SetBoxText(BarCodeOut, data);
}

void MainWindow::RestyleSample() {
    const QString data = BarTextOut->text();
    const int size = PointSizeValue();
    const QString family = CurrentFontFamily();
    m_made.FontFamily = S(family);
    m_made.Height = SelectedHeight();
    m_made.PointSizeValue = size;
    const qsizetype at = BarCodeOut->toPlainText().indexOf(data, 0, Qt::CaseSensitive);
    if (at < 0 || data.isEmpty()) {
        // The user has typed into the sample: show the data string again, so the box holds
        // what a copy will copy.
        SetSample(data, family, size);
        return;
    }
    // The new style goes onto the data string through a cursor of its own, so the box shows
    // no selection afterwards.
    QTextCursor restyled(BarCodeOut->document());
    restyled.setPosition(static_cast<int>(at));
    restyled.setPosition(static_cast<int>(at + data.size()), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontPointSize(std::clamp(size, 1, LargestSampleSize));
    format.setFontFamilies({family});
    restyled.mergeCharFormat(format);
    QTextCursor caret = BarCodeOut->textCursor();
    caret.clearSelection();
    BarCodeOut->setTextCursor(caret);
    SetBoxFont(BarCodeOut, family, size);
}

void MainWindow::ClearResults() {
    BarTextOut->clear();
    SetBoxText(BarCodeOut, {});
}

// ---- Handlers ----

void MainWindow::UPCAButtonClick() {
    StaticText3->setText(QStringLiteral("Enter the 11 digit UPC code here:"));
    BarTextInput->setToolTip(
        QStringLiteral("Type in your manufacturer's number and product code with no spaces"));
    ClearResults();
    HumanReadable->show();
    FocusNumberBox();
    m_barCodeMade = false;
}

void MainWindow::UPCEButtonClick() {
    StaticText3->setText(QStringLiteral("Enter the 7 or 11 digit UPC code here:"));
    BarTextInput->setToolTip(
        QStringLiteral("Type in your 7 digit UPC-E code or your full 11 digit UPC-A code"));
    ClearResults();
    HumanReadable->hide();
    FocusNumberBox();
    m_barCodeMade = false;
}

void MainWindow::NoSupButtonClick() {
    FocusNumberBox();
    ClearResults();
    m_barCodeMade = false;
    BarSupInput->hide();
    StaticText7->hide();
}

void MainWindow::Sup2DigButtonClick() {
    FocusNumberBox();
    ClearResults();
    m_barCodeMade = false;
    BarSupInput->show();
    StaticText7->show();
}

void MainWindow::Sup5DigButtonClick() {
    Sup2DigButtonClick();
}

void MainWindow::HumanReadableClick() {
    ClearResults();
    FocusNumberBox();
    m_barCodeMade = false;
}

void MainWindow::SizeAAAClick() {
    if (m_barCodeMade) {
        RestyleSample();
    }
    FocusNumberBox();
}

void MainWindow::PointSizeChange() {
    if (PointSize->currentText().size() < 2) {
        PointSize->setFocus();
        return;
    }
    if (PointSizeValue() < 18) {
        PointSize->setFocus();
        return;
    }
    if (m_barCodeMade) {
        RestyleSample();
    }
    FocusNumberBox();
}

void MainWindow::SimpleClick() {
    if (Simple->isChecked()) {
        Label1->setText(QStringLiteral("Control the height and width of your UPC-A bar code"));
        SetChecked(UPCAButton, true);
        GroupBox1->hide();
        SetChecked(NoSupButton, true);
        GroupBox2->hide();
        SetChecked(TipCheckBox, false);
        TipCheckBox->hide();
        for (QWidget* w :
             {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(SpeedButton2),
              static_cast<QWidget*>(StaticText2), static_cast<QWidget*>(SpeedButton3)}) {
            w->hide();
        }
        GroupBox3->move(7, GroupBox3->y());
        GroupBox4->move(84, GroupBox4->y());
        HumanReadable->hide();
    } else {
        Label1->setText(QStringLiteral("Control the type, height, and width of your bar code"));
        for (QWidget* w : {static_cast<QWidget*>(GroupBox1), static_cast<QWidget*>(GroupBox2),
                           static_cast<QWidget*>(TipCheckBox), static_cast<QWidget*>(SpeedButton1),
                           static_cast<QWidget*>(SpeedButton2), static_cast<QWidget*>(StaticText2),
                           static_cast<QWidget*>(SpeedButton3)}) {
            w->show();
        }
        GroupBox3->move(137, GroupBox3->y());
        GroupBox4->move(214, GroupBox4->y());
        HumanReadable->show();
        SetChecked(HumanReadable, true);
    }
}

void MainWindow::TipCheckBoxClick() {
    if (m_documentsFolderFound) {
        Settings().WriteBool(settings::TipSection, "Enabled", TipCheckBox->isChecked());
    }
    FocusNumberBox();
}

void MainWindow::MakeButtonClickClick() {
    FocusNumberBox();

    MakeInputs in;
    in.NumberText = S(BarTextInput->text());
    in.Symbol = SelectedType();
    in.Supplement = SelectedSupplement();
    in.SupplementText = S(BarSupInput->text());
    in.Height = SelectedHeight();
    in.HumanReadable = HumanReadable->isChecked();
    in.PointSizeText = S(PointSize->currentText());
    const MakeResult result = MakeBarCode(in);

    BarTextInput->setText(Q(result.CleanedNumber));
    if (result.CleanedSupplement) {
        BarSupInput->setText(Q(*result.CleanedSupplement));
    }
    if (result.Failure == MakeFailure::Input) {
        ShowInputError(Q(result.ErrorMessage));
        m_barCodeMade = false;
        return;
    }
    if (result.Failure == MakeFailure::PointSizeNotNumber) {
        throw std::runtime_error(result.ErrorMessage);
    }

    const QString data = Q(result.Data);
    SetBoxFont(BarCodeOut, Q(result.FontFamily), 34);
    SetSample(data, Q(result.FontFamily), result.PointSizeValue);
    BarTextOut->setText(data);
    m_made = result;
    m_barCodeMade = true;
    FocusNumberBox();
}

// ---- The clipboard and the label templates ----

void MainWindow::CopytoClipBoardClick() {
    FocusNumberBox();
    if (!m_barCodeMade) {
        ShowInputError(
            QStringLiteral("You must click the \"Make\" button before copying to clip board"));
        return;
    }
    bool dontShowAgain = false;
    if (!m_clipWarningShown) {
        m_clipboardNote->exec();
        dontShowAgain = m_clipboardNote->DontShowAgain();
    }
    m_clipWarningShown = true;
    CopyToClipboardStep();
    // The choice is kept only once the copy is done, so a refused write cannot cost the copy.
    if (dontShowAgain && m_documentsFolderFound) {
        Settings().WriteBool(settings::SettingsSection, "ClipWarningOff", true);
    }
    FocusNumberBox();
}

void MainWindow::CopyToClipboardStep() {
    BarCodeOut->selectAll();
    const output::ClipboardForms forms = output::MakeClipboardForms(
        m_made.Data, m_made.FontFamily, std::clamp(m_made.PointSizeValue, 1, LargestSampleSize));
    m_desktop.SetClipboard({
        {QStringLiteral("text/plain"), QByteArray::fromStdString(forms.plainText)},
        {QStringLiteral("text/rtf"), QByteArray::fromStdString(forms.rtf)},
        {QStringLiteral("text/html"), QByteArray::fromStdString(forms.html)},
    });
}

void MainWindow::PrintLabelsClick() {
    if (!m_barCodeMade) {
        ShowInputError(QStringLiteral("Make a bar code before printing labels"));
        return;
    }
    m_labelDialog->SetLabelSize(m_labels.labelSize);
    m_labelDialog->SetExplainPaste(m_labels.explainPaste);
    m_labelDialog->exec();
    m_labels.labelSize = m_labelDialog->LabelSize();
    m_labels.explainPaste = m_labelDialog->ExplainPasteChecked();
}

void MainWindow::BarTextInputKeyDown(int key) {
    if (key == Qt::Key_F1) {
        m_desktop.Open(m_helpFilePath);
        FocusNumberBox();
    }
}

void MainWindow::PrintButtonClickClick() {
    FocusNumberBox();
    if (!m_barCodeMade) {
        ShowInputError(QStringLiteral("You must click the \"Make\" button before printing"));
        return;
    }
    const std::unique_ptr<output::PageCanvas> printer = m_desktop.AskPrinter(this);
    if (!printer) {
        return;
    }
    output::SamplePageInputs page;
    page.numberText = BarTextInput->text().toStdString();
    page.supplementText = BarSupInput->text().toStdString();
    page.type = SelectedType();
    page.supplement = SelectedSupplement();
    page.dataString = BarTextOut->text().toStdString();
    page.sampleText = BarCodeOut->toPlainText().toStdString();
    page.fontFamily = CurrentFontFamily().toStdString();
    if (!output::PrintSamplePage(page, *printer)) {
        throw std::runtime_error("The sample page could not be printed");
    }
    FocusNumberBox();
}

void MainWindow::BuildGraphicClick() {
    FocusNumberBox();
    if (!m_barCodeMade) {
        ShowInputError(QStringLiteral("Click \"Make\" before trying to export your bar code"));
        return;
    }
    m_exportDialog->SetChoices(m_export);
    m_exportDialog->Run(m_made, pos() + QPoint(70, 106));
    m_export = m_exportDialog->Choices();
}

// ---- Start-up, settings and close ----

QString MainWindow::DocumentsFolderPath() const {
    return Q(settings::DocumentsFolder(m_desktop.DocumentsLocation().toStdString()));
}

QString MainWindow::SettingsFilePath() const {
    const QString folder = DocumentsFolderPath();
    return folder.isEmpty()
               ? QString()
               : folder + Q(settings::SettingsFileName(m_desktop.ProgramFileName().toStdString()));
}

settings::SettingsFile MainWindow::Settings() const {
    return settings::SettingsFile(QFile::encodeName(SettingsFilePath()).toStdString(), m_files);
}

void MainWindow::FormActivate() {
    if (m_startupRan) {
        return;
    }
    m_startupRan = true;

    // The help is found in the installation, wherever the program was started from.
    m_helpFilePath = m_dataFolder + QStringLiteral("/help/index.html");
    FocusNumberBox();
    const bool noSupplement = NoSupButton->isChecked();
    BarSupInput->setVisible(!noSupplement);
    StaticText7->setVisible(!noSupplement);

    const QString folder = DocumentsFolderPath();
    // A first start makes the user's folder as an installer would; the warning is left for a
    // folder that cannot be made.
    const bool folderThere = !folder.isEmpty() && (QFileInfo(folder).isDir() || SetUpUserFolder());
    if (!folderThere) {
        m_documentsFolderFound = false;
        m_desktop.Warning(
            this, pos() + QPoint(100, 100),
            QStringLiteral("The folder %1 is missing, please re-install this product.")
                .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    m_documentsFolderFound = true;
    if (Settings().SectionExists(settings::SettingsSection)) {
        LoadSettings();
    } else {
        SeedSettings();
    }

    ShowReminderOrTip();
}

bool MainWindow::SetUpUserFolder() {
    const QString folder = DocumentsFolderPath();
    return static_cast<bool>(help::SetUpUserFolder(
        QFile::encodeName(folder).toStdString(), platform::DataFolder(),
        settings::SettingsFileName(m_desktop.ProgramFileName().toStdString()), m_files));
}

// The last step of the start-up: the update reminder when it is due, else the tip of the day.
// The tip check box takes the stored choice either way, after Simple mode was applied.
void MainWindow::ShowReminderOrTip() {
    if (help::UpdateReminderDue(m_monthStampNow, m_monthStampInstalled)) {
        m_updateReminder->ClearStopUpdate();
        m_updateReminder->exec();
        if (m_updateReminder->StopUpdatePressed()) {
            Settings().WriteInteger(settings::SettingsSection, "InstDt",
                                    MonthStampOf(m_desktop.Today()));
            m_updateReminder->ClearStopUpdate();
        }
        SetChecked(TipCheckBox, Settings().ReadBool(settings::TipSection, "Enabled", true));
        return;
    }
    const settings::SettingsFile file = Settings();
    if (!file.SectionExists(settings::TipSection)) {
        m_desktop.Warning(
            this, pos() + QPoint(100, 100),
            QString::fromUtf8(help::TipsMissingWarning.data(),
                              static_cast<qsizetype>(help::TipsMissingWarning.size())));
        return;
    }
    SetChecked(TipCheckBox, file.ReadBool(settings::TipSection, "Enabled", true));
    if (TipCheckBox->isChecked()) {
        m_tipWindow->exec();
    }
}

void MainWindow::SpeedButton1Click() {
    m_tipWindow->exec();
    FocusNumberBox();
}

void MainWindow::SpeedButton2Click() {
    m_aboutBox->exec();
    FocusNumberBox();
}

void MainWindow::HelpButtonClickClick() {
    m_desktop.Open(m_helpFilePath);
    FocusNumberBox();
}

void MainWindow::SpeedButton3Click() {
    FocusNumberBox();
    m_desktop.Open(m_dataFolder + QStringLiteral("/tallonhlp/tallon.htm"));
}

void MainWindow::StaticText2Click() {
    FocusNumberBox();
    m_desktop.Open(help::ProductPageUrl());
}

void MainWindow::LoadSettings() {
    using settings::Rule;
    settings::SettingsFile file = Settings();

    const int count = settings::ReadSetting(file, Rule("Count")).number;
    // The user may have asked never to see the clipboard note again.
    const bool noteOff = settings::ReadSetting(file, Rule("ClipWarningOff")).number != 0;
    if ((count == 10 || count == 1) && !noteOff) {
        m_clipWarningShown = false;
    }
    const int nextCount = count == INT_MAX ? count : count + 1;
    const int today = MonthStampOf(m_desktop.Today());
    std::vector<settings::SettingWrite> writes = {
        settings::SettingWrite::Integer(settings::SettingsSection, "Count", nextCount)};
    if (nextCount == 1) {
        writes.push_back(
            settings::SettingWrite::Integer(settings::SettingsSection, "InstDt", today));
    } else {
        m_monthStampNow = today;
        m_monthStampInstalled = settings::ReadSetting(file, Rule("InstDt")).number;
    }
    file.WriteAll(writes);

    const settings::StoredSettings stored = settings::LoadStoredSettings(file);
    if (stored.hintsOff) {
        m_hintsOff = true;
    }
    // A place on a screen that is no longer there would hide the window.
    move(VisiblePlace(QRect(QPoint(stored.left, stored.top), frameGeometry().size()),
                      ScreenAreas()));

    SetChecked(stored.type == SymbolType::UpcA ? UPCAButton : UPCEButton, true);
    QRadioButton* supplements[] = {NoSupButton, Sup2DigButton, Sup5DigButton};
    SetChecked(supplements[static_cast<std::size_t>(stored.supplement)], true);
    SetChecked(HumanReadable, stored.humanReadable);
    QRadioButton* heights[] = {SizeA, SizeB, SizeC, SizeD, SizeE};
    SetChecked(heights[static_cast<std::size_t>(stored.height)], true);
    {
        const QSignalBlocker quiet(PointSize);
        PointSize->setEditText(Q(stored.pointSize));
    }
    BarTextInput->setText(Q(stored.data));
    BarSupInput->setText(Q(stored.dataSupplemental));
    m_export.resolution = stored.resolution;
    m_export.filterIndex = output::FormatRow(stored.format).filterIndex;
    m_labels.labelSize = stored.labelSize;
    m_labels.explainPaste = stored.labelExplain;
    if (stored.simple) {
        SetChecked(Simple, true);
    }
}

void MainWindow::SeedSettings() {
    Settings().WriteAll(settings::FirstStartWrites(x(), y(), MonthStampOf(m_desktop.Today())));
}

settings::StoredSettings MainWindow::CurrentSettings() const {
    settings::StoredSettings state;
    state.left = x();
    state.top = y();
    state.type = SelectedType();
    state.humanReadable = HumanReadable->isChecked();
    state.supplement = SelectedSupplement();
    state.height = SelectedHeight();
    state.pointSize = S(PointSize->currentText());
    state.resolution = m_export.resolution;
    state.format = output::FormatForFilterIndex(m_export.filterIndex);
    state.data = S(BarTextInput->text());
    state.dataSupplemental = S(BarSupInput->text());
    state.simple = Simple->isChecked();
    state.labelSize = m_labels.labelSize;
    state.labelExplain = m_labels.explainPaste;
    return state;
}

void MainWindow::SaveSettings() {
    Settings().WriteAll(settings::CloseWrites(CurrentSettings(), TipCheckBox->isChecked()));
}

void MainWindow::FormClose() {
    if (m_documentsFolderFound) {
        SaveSettings();
    }
}

// ---- Events ----

bool MainWindow::event(QEvent* event) {
    // The start-up sequence follows the first showing. Activation alone is not enough: without a
    // window manager a new window may never become active.
    const bool firstShowing =
        event->type() == QEvent::WindowActivate || event->type() == QEvent::Show;
    if (firstShowing && !m_startupQueued) {
        m_startupQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { Guarded(&MainWindow::FormActivate); }, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PointSize && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            Guarded(&MainWindow::SizeAAAClick);
        }
    }
    if (watched == StaticText2 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Guarded(&MainWindow::StaticText2Click);
    }
    if (watched == BarTextInput && event->type() == QEvent::KeyPress) {
        BarTextInputKeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // A failed save is reported, but the user can always end the program.
    Guarded(&MainWindow::FormClose);
    event->accept();
}

} // namespace stripewell::app
