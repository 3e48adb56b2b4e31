/*
 * Builds and runs the program's main window. BuildControls places every control at a fixed pixel
 * position, and ConnectHandlers ties the radio buttons, check boxes, the point size box and the
 * Make button to handler methods, each run through Guarded so that platform::RunAction receives
 * any exception. Make copies the controls into MakeInputs and hands them to MakeBarCode, then
 * shows the returned data string in BarTextOut and, in the bar code font, in BarCodeOut; while
 * BarCodeMade is true, later height or size changes restyle that sample in place. Start-up runs
 * once, queued after the first Show or WindowActivate event, and either loads or seeds the
 * settings file; closing writes the controls back when the documents folder was found. SetChecked
 * lets code change a button and still run the handler a click would, looked up in m_handlers.
 */
#include "app/Unit1.h"

#include "app/Settings.h"
#include "encoding/FontFamily.h"
#include "encoding/MakeBarCode.h"
#include "encoding/PointSize.h"
#include "platform/Desktop.h"
#include "platform/ErrorHandler.h"
#include "platform/SettingsFile.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTextEdit>
#include <QToolButton>
#include <algorithm>
#include <climits>
#include <stdexcept>

namespace stripewell::app {

namespace {

// How long each control's hint stays up once shown: 6000 ms, six seconds.
constexpr int HintMilliseconds = 6000;

// A rich text box takes no larger size; it also keeps absurd typed sizes from the renderer.
constexpr int LargestSampleSize = 1638;

// Passes the length explicitly, so a string_view without a terminating zero is read to exactly its
// size.
QString Q(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}
// Converts back to UTF-8 text for the encoding and settings layers.
std::string S(const QString& text) {
    return text.toUtf8().toStdString();
}

// Uses a pixel size rather than a point size, so the captions keep the same width in the fixed
// layout whatever the screen's dots per inch.
QFont WindowFont(int pixelSize, bool bold = false) {
    // Where the classic dialog face is missing, an Arial-metric face keeps the captions
    // inside the fixed places of the controls.
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Sets the object name and geometry, and a tooltip lasting HintMilliseconds when a hint is given.
// Returns the same pointer, so a control can be created and placed in one expression.
template <typename Widget>
Widget* Place(Widget* widget, const char* name, QRect place, const char* hint = nullptr) {
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(place);
    if (hint != nullptr) {
        widget->setToolTip(QString::fromUtf8(hint));
        widget->setToolTipDuration(HintMilliseconds);
    }
    return widget;
}

// A caption in the bold 11-pixel dialog font.
QLabel* BoldText(QWidget* parent, const char* name, QRect place, const char* text) {
    auto* label = Place(new QLabel(QString::fromUtf8(text), parent), name, place);
    label->setFont(WindowFont(11, true));
    return label;
}

// A single-line entry box in a 15-pixel font.
QLineEdit* EditBox(QWidget* parent, const char* name, QRect place, const char* hint) {
    auto* edit = Place(new QLineEdit(parent), name, place, hint);
    edit->setFont(WindowFont(15));
    return edit;
}

// A captioned push button with a standard style icon. Default and autoDefault are off, so none of
// these buttons acts as the default button that Enter would press.
QPushButton* PictureButton(QWidget* parent, const char* name, QRect place, const char* caption,
                           const char* hint, QStyle::StandardPixmap picture) {
    auto* button = Place(new QPushButton(QString::fromUtf8(caption), parent), name, place, hint);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// An icon-only button that stays flat until the mouse is over it, shown with the what's-this
// cursor.
QToolButton* FlatPictureButton(QWidget* parent, const char* name, QRect place, const char* hint,
                               QStyle::StandardPixmap picture) {
    auto* button = Place(new QToolButton(parent), name, place, hint);
    button->setIcon(parent->style()->standardIcon(picture));
    button->setAutoRaise(true);
    button->setCursor(Qt::WhatsThisCursor);
    return button;
}

// Keeps a box's character format while its whole text is replaced.
void SetBoxText(QTextEdit* box, const QString& text) {
    // Read before clear(), so the inserted text takes the same font again.
    const QTextCharFormat format = box->currentCharFormat();
    box->clear();
    box->setCurrentCharFormat(format);
    box->insertPlainText(text);
}

// Changes the format of text inserted next, not of text already in the box, which is why SetSample
// calls it before SetBoxText. The size is clamped, so 0 becomes 1 and 5000 becomes 1638.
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
    // Keeps a reference to the flag, not a copy, so a later change to TForm1::HintsOff takes
    // effect at the next hint.
    explicit HintBlocker(const bool& hintsOff, QObject* parent)
        : QObject(parent)
        , m_hintsOff(hintsOff) {}

protected:
    // Returning true for a ToolTip event stops it before the widget sees it, so no hint appears.
    // Every other event, and every hint while the flag is false, passes on to the base filter.
    bool eventFilter(QObject* watched, QEvent* event) override {
        return (event->type() == QEvent::ToolTip && m_hintsOff) ||
               QObject::eventFilter(watched, event);
    }

private:
    const bool& m_hintsOff;
};

} // namespace

// The order matters. Controls must exist before handlers and tab order can refer to them. The
// initial states that BuildControls sets come before ConnectHandlers, so they run no handler.
TForm1::TForm1(platform::Desktop& desktop, platform::FileStore& files, QWidget* parent)
    : QWidget(parent)
    , m_desktop(desktop)
    , m_files(files) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Stripewell"));
    setFont(WindowFont(10));
    BuildControls();
    ConnectHandlers();
    SetTabOrder();
    // Installed on the application object, so it sees the hint events of every widget in every
    // window.
    qApp->installEventFilter(new HintBlocker(HintsOff, this));
}

TForm1::~TForm1() = default;

void TForm1::BuildControls() {
    // The window's client area is 445 x 379 inside a 5-pixel border.
    constexpr int border = 5;
    // The size is fixed because every control sits at absolute coordinates: 445 + 2·5 = 455 by 379
    // + 2·5 = 389 pixels.
    setFixedSize(445 + 2 * border, 379 + 2 * border);
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("ClientArea"));
    client->setGeometry(border, border, 445, 379);

    // The raised panel holds the option groups in the top 104 pixels. The entry boxes, buttons and
    // sample fill the rest of the client area.
    Panel1 = Place(new QFrame(client), "Panel1", {0, 0, 445, 104});
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);

    Label1 = BoldText(Panel1, "Label1", {64, 4, 294, 13},
                      "Control the type, height, and width of your bar code");

    GroupBox1 = Place(new QGroupBox(QStringLiteral(" Type "), Panel1), "GroupBox1", {7, 20, 42, 52},
                      "Which type of UPC code to use");
    UPCAButton = Place(new QRadioButton(QStringLiteral("A"), GroupBox1), "UPCAButton",
                       {8, 17, 27, 14}, "Standard UPC-A product code");
    UPCEButton = Place(new QRadioButton(QStringLiteral("E"), GroupBox1), "UPCEButton",
                       {8, 33, 27, 14}, "Small UPC-E codes");

    GroupBox2 = Place(new QGroupBox(QStringLiteral(" Supplemental "), Panel1), "GroupBox2",
                      {52, 20, 82, 66}, "Add a supplemental code to the end of your UPC data?");
    NoSupButton = Place(new QRadioButton(QStringLiteral("None"), GroupBox2), "NoSupButton",
                        {15, 17, 45, 14}, "No supplemental code");
    Sup2DigButton = Place(new QRadioButton(QStringLiteral("2 digit"), GroupBox2), "Sup2DigButton",
                          {15, 33, 46, 14}, "Add a 2 digit supplemental code");
    Sup5DigButton = Place(new QRadioButton(QStringLiteral("5 digit"), GroupBox2), "Sup5DigButton",
                          {15, 49, 46, 14}, "Add a 5 digit supplemental code");

    GroupBox3 = Place(new QGroupBox(QStringLiteral(" Height "), Panel1), "GroupBox3",
                      {137, 20, 74, 66}, "Select the height of the UPC font");
    SizeA = Place(new QRadioButton(QStringLiteral("A"), GroupBox3), "SizeA", {4, 16, 35, 14},
                  "Smallest height compared to bar width");
    SizeB = Place(new QRadioButton(QStringLiteral("B"), GroupBox3), "SizeB", {4, 32, 30, 14},
                  "Very small bar height compared to bar width");
    SizeC = Place(new QRadioButton(QStringLiteral("C"), GroupBox3), "SizeC", {4, 48, 30, 14},
                  "Small bar height compared to bar width");
    SizeD = Place(new QRadioButton(QStringLiteral("D"), GroupBox3), "SizeD", {41, 16, 30, 14},
                  "Standard size");
    SizeE = Place(new QRadioButton(QStringLiteral("E"), GroupBox3), "SizeE", {41, 32, 30, 14},
                  "Tallest bars compared to bar width");

    GroupBox4 =
        Place(new QGroupBox(QStringLiteral(" Width "), Panel1), "GroupBox4", {214, 20, 64, 43},
              "Control the width of the bar code copied to the clip board");
    // Editable, so any size can be typed. NoInsert keeps typed values out of the list.
    PointSize = Place(new QComboBox(GroupBox4), "PointSize", {8, 16, 44, 21},
                      "Point size of the font copied to the clip board");
    PointSize->setEditable(true);
    PointSize->setInsertPolicy(QComboBox::NoInsert);
    PointSize->addItems({QStringLiteral("44"), QStringLiteral("46"), QStringLiteral("48"),
                         QStringLiteral("50"), QStringLiteral("52"), QStringLiteral("54"),
                         QStringLiteral("56"), QStringLiteral("58"), QStringLiteral("60")});
    PointSize->setCompleter(nullptr); // typed sizes are taken as typed, one keystroke at a time
    // Index 2 is "48", the starting point size.
    PointSize->setCurrentIndex(2);

    HumanReadable =
        Place(new QCheckBox(QStringLiteral("HR"), Panel1), "HumanReadable", {15, 73, 31, 17},
              "Display human readable text below the bar code when checked");
    TipCheckBox = Place(new QCheckBox(QStringLiteral("Tip of the day?"), Panel1), "TipCheckBox",
                        {214, 74, 91, 17}, "Display tip of the day on start up?");
    Simple = Place(new QCheckBox(QStringLiteral("Simple?"), Panel1), "Simple", {320, 74, 57, 17},
                   "Remove all extra options when checked");

    SpeedButton1 = PictureButton(Panel1, "SpeedButton1", {282, 22, 58, 32}, "&Tips",
                                 "Display next tip of the day", QStyle::SP_MessageBoxInformation);
    SpeedButton1->setCursor(Qt::WhatsThisCursor);
    SpeedButton2 = FlatPictureButton(Panel1, "SpeedButton2", {344, 25, 28, 28},
                                     "About this program", QStyle::SP_FileDialogInfoView);
    HelpButtonClick = PictureButton(Panel1, "HelpButtonClick", {377, 22, 58, 32}, "&Help",
                                    "Start help", QStyle::SP_DialogHelpButton);
    HelpButtonClick->setCursor(Qt::WhatsThisCursor);
    SpeedButton3 =
        FlatPictureButton(Panel1, "SpeedButton3", {411, 70, 28, 28},
                          "Display a complete list of program controls and their functions",
                          QStyle::SP_FileDialogDetailedView);

    StaticText3 =
        BoldText(client, "StaticText3", {3, 112, 206, 17}, "Enter your 11 or 12 digit UPC code:");
    BarTextInput = EditBox(client, "BarTextInput", {0, 126, 235, 24},
                           "Type in your manufacturer's number and product code with no spaces");
    StaticText7 = BoldText(client, "StaticText7", {261, 112, 148, 17}, "Enter supplemental code:");
    BarSupInput = EditBox(client, "BarSupInput", {261, 126, 182, 24},
                          "Enter your 2 or 5 digit supplemental data here");

    MakeButtonClick = PictureButton(client, "MakeButtonClick", {0, 156, 68, 32}, "&Make",
                                    "Create a bar code from the data you entered above",
                                    QStyle::SP_DialogApplyButton);
    CopytoClipBoard =
        PictureButton(client, "CopytoClipBoard", {91, 156, 68, 32}, "&Copy",
                      "Copy this data string to the clip board to paste into other programs",
                      QStyle::SP_FileDialogContentsView);
    PrintLabels = PictureButton(client, "PrintLabels", {185, 156, 70, 32}, "&Labels",
                                "Print a sheet of bar code labels", QStyle::SP_FileDialogListView);
    PrintButtonClick = PictureButton(
        client, "PrintButtonClick", {276, 156, 74, 32}, "&Sample",
        "Print a scanable sample page of this bar code using several different point sizes",
        QStyle::SP_FileIcon);
    BuildGraphic =
        PictureButton(client, "BuildGraphic", {374, 156, 70, 32}, "&Export",
                      "Export this bar code as a graphic in bmp, gif, jpg, or png formats",
                      QStyle::SP_DialogSaveButton);

    StaticText5 = BoldText(client, "StaticText5", {3, 195, 334, 17},
                           "This is the string to use with Quasset Font's UPC typefaces:");
    BarTextOut = EditBox(
        client, "BarTextOut", {0, 209, 443, 23},
        "Use this data string in combination with our bar code fonts to make a UPC bar code");
    // ClickFocus keeps Tab from stopping in the read-out line; it is also absent from
    // SetTabOrder's chain.
    BarTextOut->setFocusPolicy(Qt::ClickFocus);
    StaticText6 = BoldText(client, "StaticText6", {3, 240, 103, 17}, "Sample bar code:");
    // A rich text box, so RestyleSample can give the bar code font and size to just the data
    // string's span inside it.
    BarCodeOut = Place(new QTextEdit(client), "BarCodeOut", {0, 254, 443, 90},
                       "This is what your bar code will look like");
    BarCodeOut->setAcceptRichText(true);
    // Tab moves focus on instead of inserting a tab character.
    BarCodeOut->setTabChangesFocus(true);
    // A bar code must never break across lines; a wide one scrolls instead.
    BarCodeOut->setLineWrapMode(QTextEdit::NoWrap);
    BarCodeOut->setFont(WindowFont(10));

    StaticText2 = Place(new QLabel(client), "StaticText2", {160, 356, 124, 17},
                        "Click to visit our web site");
    QFont link = font();
    link.setUnderline(true);
    StaticText2->setFont(link);
    StaticText2->setText(QStringLiteral(STRIPEWELL_PRODUCT_SITE));
    // The label's font copies the form's font with an underline added.
    StaticText2->setCursor(Qt::BusyCursor);

    // Initial states.
    UPCAButton->setChecked(true);
    // These states are set before ConnectHandlers, so no handler runs. The supplement entry and
    // its caption start hidden to match None being selected.
    NoSupButton->setChecked(true);
    SizeD->setChecked(true);
    HumanReadable->setChecked(true);
    StaticText7->hide();
    BarSupInput->hide();
}

// Each radio button and check box is recorded in m_handlers with its handler, so SetChecked can
// later run that same handler for a change it makes with signals blocked.
void TForm1::ConnectHandlers() {
    // All five height buttons share SizeAAAClick, which reads the selected height afresh each
    // time.
    const std::pair<QRadioButton*, Handler> radios[] = {
        {UPCAButton, &TForm1::UPCAButtonClick},
        {UPCEButton, &TForm1::UPCEButtonClick},
        {NoSupButton, &TForm1::NoSupButtonClick},
        {Sup2DigButton, &TForm1::Sup2DigButtonClick},
        {Sup5DigButton, &TForm1::Sup5DigButtonClick},
        {SizeA, &TForm1::SizeAAAClick},
        {SizeB, &TForm1::SizeAAAClick},
        {SizeC, &TForm1::SizeAAAClick},
        {SizeD, &TForm1::SizeAAAClick},
        {SizeE, &TForm1::SizeAAAClick},
    };
    for (const auto& [radio, handler] : radios) {
        m_handlers.insert(radio, handler);
        // In an exclusive group a click emits toggled twice, once for the button turning off and
        // once for the one turning on. Only the selected one runs its handler, so each change of
        // choice runs exactly one handler.
        connect(radio, &QRadioButton::toggled, this, [this, handler](bool selected) {
            if (selected) {
                Guarded(handler);
            }
        });
    }
    const std::pair<QCheckBox*, Handler> boxes[] = {
        {HumanReadable, &TForm1::HumanReadableClick},
        {TipCheckBox, &TForm1::TipCheckBoxClick},
        {Simple, &TForm1::SimpleClick},
    };
    for (const auto& [box, handler] : boxes) {
        m_handlers.insert(box, handler);
        // Check boxes run their handler on every change, whether checked or unchecked.
        connect(box, &QCheckBox::toggled, this, [this, handler] { Guarded(handler); });
    }
    // editTextChanged fires on each keystroke as well as on a pick from the list, so
    // PointSizeChange sees partial entries such as "4" before "48".
    connect(PointSize, &QComboBox::editTextChanged, this,
            [this] { Guarded(&TForm1::PointSizeChange); });
    connect(MakeButtonClick, &QPushButton::clicked, this,
            [this] { Guarded(&TForm1::MakeButtonClickClick); });
    // The form filters these two boxes' events itself; see eventFilter for focus loss on PointSize
    // and F1 in BarTextInput.
    PointSize->installEventFilter(this);
    BarTextInput->installEventFilter(this);
}

void TForm1::SetTabOrder() {
    // Tab visits the widgets in this array's order, starting at BarTextInput.
    const QWidget* order[] = {
        BarTextInput,    BarSupInput,     BarCodeOut,    PrintButtonClick,
        CopytoClipBoard, MakeButtonClick, UPCAButton,    UPCEButton,
        NoSupButton,     Sup2DigButton,   Sup5DigButton, SizeA,
        SizeB,           SizeC,           SizeD,         SizeE,
        PointSize,       HelpButtonClick, TipCheckBox,   Simple,
        HumanReadable,   BuildGraphic,    PrintLabels,
    };
    // Starts at 1 so each call links the previous entry to the current one; the 23 entries give 22
    // links.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        setTabOrder(const_cast<QWidget*>(order[i - 1]), const_cast<QWidget*>(order[i]));
    }
}

void TForm1::SetChecked(QAbstractButton* button, bool checked) {
    // Returns early when the state already matches, so no handler runs for a change that didn't
    // happen.
    if (button->isChecked() == checked) {
        return;
    }
    {
        // The blocker stops the toggled signal, so the connected lambda does not run. The handler
        // is then called directly below, so any exception reaches the caller instead of Guarded.
        // The radio button the exclusive group turns off still signals, but its lambda ignores a
        // deselection.
        const QSignalBlocker quiet(button);
        button->setChecked(checked);
    }
    // A radio button's handler runs when it becomes selected, a check box's on every change.
    if (checked || qobject_cast<QRadioButton*>(button) == nullptr) {
        (this->*m_handlers.value(button))();
    }
}

// Every signal-driven handler comes through here. What happens to an exception thrown inside is
// left to platform::RunAction, which gets the desktop and this window.
void TForm1::Guarded(void (TForm1::*handler)()) {
    platform::RunAction(m_desktop, this, [this, handler] { (this->*handler)(); });
}

// ---- Reading the controls ----

SymbolType TForm1::SelectedType() const {
    // Any state other than A checked reads as UPC-E.
    return UPCAButton->isChecked() ? SymbolType::UpcA : SymbolType::UpcE;
}

SupplementKind TForm1::SelectedSupplement() const {
    // The 5-digit button is tested first. With neither supplement button checked, the result is
    // None.
    if (Sup5DigButton->isChecked()) {
        return SupplementKind::FiveDigit;
    }
    return Sup2DigButton->isChecked() ? SupplementKind::TwoDigit : SupplementKind::None;
}

BarHeight TForm1::SelectedHeight() const {
    // The index 0 to 3 of the checked button is cast straight to BarHeight; for example, SizeC
    // checked gives the value 2. With none of A to D checked, E is returned.
    const QRadioButton* radios[] = {SizeA, SizeB, SizeC, SizeD};
    for (std::size_t i = 0; i < std::size(radios); ++i) {
        if (radios[i]->isChecked()) {
            return static_cast<BarHeight>(i);
        }
    }
    return BarHeight::E;
}

QString TForm1::CurrentFontFamily() const {
    // The encoding layer picks the font face from the type, the height and the human-readable
    // choice.
    return Q(SelectFontFamily(SelectedType(), SelectedHeight(), HumanReadable->isChecked()));
}

int TForm1::PointSizeValue() const {
    // Parsing is left to ParseDecimalInteger. Any text it rejects becomes a runtime_error carrying
    // NotAnIntegerMessage's text.
    const std::string text = S(PointSize->currentText());
    const auto value = ParseDecimalInteger(text);
    if (!value) {
        throw std::runtime_error(NotAnIntegerMessage(text));
    }
    return *value;
}

// ---- Shared routines ----

void TForm1::ShowInputError(const QString& message) {
    // Shows the message in plain 12-point Arial in place of a bar code. It also empties BarTextOut
    // so no earlier data string remains, beeps, and returns focus to the entry.
    SetBoxFont(BarCodeOut, QStringLiteral("Arial"), 12);
    SetBoxText(BarCodeOut, message);
    BarTextOut->clear();
    m_desktop.Beep();
    BarTextInput->setFocus();
}

void TForm1::SetSample(const QString& data, const QString& family, int pointSize) {
    // Font first, then text, because SetBoxFont only sets the format of text inserted next.
    SetBoxFont(BarCodeOut, family, pointSize);
    SetBoxText(BarCodeOut, data);
}

// Finds the data string inside the sample box and gives only that span the current family and
// size, leaving any text typed around it alone. For example, with sample "xxABCyy" and data "ABC",
// at is 2 and the selection covers positions 2 to 5.
void TForm1::RestyleSample() {
    const QString data = BarTextOut->text();
    // Throws before anything changes if the point size text is not an integer.
    const int size = PointSizeValue();
    const QString family = CurrentFontFamily();
    const qsizetype at = BarCodeOut->toPlainText().indexOf(data, 0, Qt::CaseSensitive);
    // An empty data string would be found at 0 with length 0, so the sample is rebuilt instead of
    // restyled.
    if (at < 0 || data.isEmpty()) {
        // The user has typed into the sample: show the data string again, so the box holds
        // what a copy will copy.
        SetSample(data, family, size);
        return;
    }
    QTextCursor selection(BarCodeOut->document());
    selection.setPosition(static_cast<int>(at));
    selection.setPosition(static_cast<int>(at + data.size()), QTextCursor::KeepAnchor);
    QTextCharFormat format;
    format.setFontPointSize(std::clamp(size, 1, LargestSampleSize));
    format.setFontFamilies({family});
    // Merging changes only the family and size, keeping any other formatting of the span.
    selection.mergeCharFormat(format);
    // Leaves the restyled span selected in the box.
    BarCodeOut->setTextCursor(selection);
}

void TForm1::ClearResults() {
    // Empties both outputs. SetBoxText keeps the box's current font for whatever text comes next.
    BarTextOut->clear();
    SetBoxText(BarCodeOut, {});
}

// ---- Handlers ----

void TForm1::UPCAButtonClick() {
    StaticText3->setText(QStringLiteral("Enter the 11 digit UPC code here:"));
    BarTextInput->setToolTip(
        QStringLiteral("Type in your manufacturer's number and product code with no spaces"));
    ClearResults();
    HumanReadable->show();
    BarTextInput->setFocus();
    // A type change drops the made bar code. With BarCodeMade false, later height and size changes
    // no longer try to restyle an empty sample.
    BarCodeMade = false;
}

void TForm1::UPCEButtonClick() {
    StaticText3->setText(QStringLiteral("Enter the 7 or 11 digit UPC code here:"));
    BarTextInput->setToolTip(
        QStringLiteral("Type in your 7 digit UPC-E code or your full 11 digit UPC-A code"));
    ClearResults();
    // UPC-E only hides the HR box. Its checked state is left as it was and still feeds MakeInputs
    // and the font choice.
    HumanReadable->hide();
    BarTextInput->setFocus();
    BarCodeMade = false;
}

void TForm1::NoSupButtonClick() {
    BarTextInput->setFocus();
    ClearResults();
    BarCodeMade = false;
    BarSupInput->hide();
    StaticText7->hide();
}

void TForm1::Sup2DigButtonClick() {
    BarTextInput->setFocus();
    ClearResults();
    BarCodeMade = false;
    BarSupInput->show();
    StaticText7->show();
}

void TForm1::Sup5DigButtonClick() {
    // The 5-digit choice shows the same entry box as the 2-digit one; which kind applies is read
    // from the buttons when Make runs.
    Sup2DigButtonClick();
}

void TForm1::HumanReadableClick() {
    ClearResults();
    BarTextInput->setFocus();
    BarCodeMade = false;
}

void TForm1::SizeAAAClick() {
    // A height picks a font face, not a new data string, so a made bar code is restyled in place
    // rather than cleared. This handler also runs when the point size box loses focus.
    if (BarCodeMade) {
        RestyleSample();
    }
    BarTextInput->setFocus();
}

void TForm1::PointSizeChange() {
    // Runs on every keystroke. A one-character entry such as "4" is treated as unfinished, and
    // values below 18 such as "12" are ignored too, while "48" restyles at once. Non-numeric text
    // of two or more characters throws from PointSizeValue.
    if (PointSize->currentText().size() < 2) {
        PointSize->setFocus();
        return;
    }
    if (PointSizeValue() < 18) {
        PointSize->setFocus();
        return;
    }
    if (BarCodeMade) {
        RestyleSample();
    }
    BarTextInput->setFocus();
}

void TForm1::SimpleClick() {
    // Simple mode forces UPC-A with no supplement through SetChecked, so their handlers clear the
    // results just as a click would. The height and width groups slide left into the freed space,
    // to 7 and 84 in place of 137 and 214.
    if (Simple->isChecked()) {
        Label1->setText(QStringLiteral("Control the height and width of your UPC-A bar code"));
        SetChecked(UPCAButton, true);
        GroupBox1->hide();
        SetChecked(NoSupButton, true);
        GroupBox2->hide();
        // SetChecked runs TipCheckBoxClick here, which stores the off choice when the documents
        // folder was found.
        SetChecked(TipCheckBox, false);
        TipCheckBox->hide();
        for (QWidget* w :
             {static_cast<QWidget*>(SpeedButton1), static_cast<QWidget*>(SpeedButton2),
              static_cast<QWidget*>(StaticText2), static_cast<QWidget*>(SpeedButton3)}) {
            w->hide();
        }
        GroupBox3->move(7, GroupBox3->y());
        GroupBox4->move(84, GroupBox4->y());
        // HR is only hidden; its checked state still applies to Make.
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
        // Leaving simple mode forces HR on. SetChecked runs HumanReadableClick only if HR was off.
        SetChecked(HumanReadable, true);
    }
}

void TForm1::TipCheckBoxClick() {
    // Written at once, not just at close, but only when start-up found the documents folder.
    if (DocumentsFolderFound) {
        Settings().WriteBool(TipSection, "Enabled", TipCheckBox->isChecked());
    }
    BarTextInput->setFocus();
}

void TForm1::MakeButtonClickClick() {
    // Focus goes back to the entry first, so it lands there even when a later step throws.
    BarTextInput->setFocus();

    MakeInputs in;
    in.NumberText = S(BarTextInput->text());
    in.Symbol = SelectedType();
    in.Supplement = SelectedSupplement();
    in.SupplementText = S(BarSupInput->text());
    in.Height = SelectedHeight();
    in.HumanReadable = HumanReadable->isChecked();
    in.PointSizeText = S(PointSize->currentText());
    // MakeBarCode does the validation and encoding. This method only copies the control state in
    // and the results out.
    const MakeResult result = MakeBarCode(in);

    // The entry boxes get the cleaned text before any failure is checked, so even rejected input
    // shows in its cleaned form.
    BarTextInput->setText(Q(result.CleanedNumber));
    if (result.CleanedSupplement) {
        BarSupInput->setText(Q(*result.CleanedSupplement));
    }
    // Input errors are shown in the sample box. A point size that is not a number is thrown
    // instead, so Guarded's action reports it.
    if (result.Failure == MakeFailure::Input) {
        ShowInputError(Q(result.ErrorMessage));
        BarCodeMade = false;
        return;
    }
    if (result.Failure == MakeFailure::PointSizeNotNumber) {
        throw std::runtime_error(result.ErrorMessage);
    }

    const QString data = Q(result.Data);
    SetBoxFont(BarCodeOut, Q(result.FontFamily), 34);
    SetSample(data, Q(result.FontFamily), result.PointSizeValue);
    BarTextOut->setText(data);
    // Only from here on may height and size changes restyle the sample.
    BarCodeMade = true;
    BarTextInput->setFocus();
}

void TForm1::BarTextInputKeyDown(int key) {
    // Called from eventFilter on each key press in BarTextInput. F1 opens the help file whose path
    // FormActivate set, and the key press still reaches the box.
    if (key == Qt::Key_F1) {
        m_desktop.Open(HelpFilePath);
        BarTextInput->setFocus();
    }
}

// ---- Start-up, settings and close ----

QString TForm1::DocumentsFolderPath() const {
    // The encoding layer derives the program's folder from the desktop's documents location; the
    // result is empty when there is none.
    return DocumentsFolder(m_desktop.DocumentsLocation());
}

QString TForm1::SettingsFilePath() const {
    const QString folder = DocumentsFolderPath();
    // Empty when there is no documents folder, so Settings() then receives an empty path.
    return folder.isEmpty() ? QString() : folder + SettingsFileName(m_desktop.ProgramFileName());
}

platform::SettingsFile TForm1::Settings() const {
    // A new SettingsFile for each call, built on the current path. encodeName turns the path into
    // the file system's local byte form.
    return platform::SettingsFile(QFile::encodeName(SettingsFilePath()).toStdString(), m_files);
}

void TForm1::FormActivate() {
    // m_startupRan limits the start-up sequence to its first call.
    if (m_startupRan) {
        return;
    }
    m_startupRan = true;

    HelpFilePath =
        QDir::toNativeSeparators(m_desktop.CurrentDirectory() + QStringLiteral("/tallon.chm"));
    BarTextInput->setFocus();
    // Brings the supplement entry's visibility into line with the radio button before settings are
    // read.
    const bool noSupplement = NoSupButton->isChecked();
    BarSupInput->setVisible(!noSupplement);
    StaticText7->setVisible(!noSupplement);

    const QString folder = DocumentsFolderPath();
    // Without the folder nothing is read or written this session: DocumentsFolderFound stays
    // false, so TipCheckBoxClick and FormClose skip their writes. The warning appears 100 pixels
    // right of and below the window's position.
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        DocumentsFolderFound = false;
        m_desktop.Warning(
            this, pos() + QPoint(100, 100),
            QStringLiteral("The folder %1 is missing, please re-install this product.")
                .arg(QDir::toNativeSeparators(folder)));
        return;
    }
    DocumentsFolderFound = true;
    // On a first run there is no SettingsSection yet, so the defaults are written; later runs read
    // the stored values back.
    if (Settings().SectionExists(SettingsSection)) {
        LoadSettings();
    } else {
        SeedSettings();
    }

    // The tip check box follows the stored choice, so a close never loses it.
    platform::SettingsFile settings = Settings();
    // Read after loading or seeding, with true as the default when the key is missing.
    if (settings.SectionExists(TipSection)) {
        SetChecked(TipCheckBox, settings.ReadBool(TipSection, "Enabled", true));
    }
}

void TForm1::LoadSettings() {
    platform::SettingsFile settings = Settings();
    // Each read falls back to the encoding layer's default for its key.
    auto text = [&](std::string_view key) {
        return settings.ReadString(SettingsSection, key, DefaultText(key));
    };
    auto integer = [&](std::string_view key) {
        return settings.ReadInteger(SettingsSection, key, DefaultInteger(key));
    };
    auto boolean = [&](std::string_view key) {
        return settings.ReadBool(SettingsSection, key, DefaultBoolean(key));
    };

    // A start counter: when it reads 1 or 10, ClipWarningShown is cleared. The count is raised by
    // one and written back, stopping at INT_MAX instead of wrapping.
    const int count = integer("Count");
    if (count == 10 || count == 1) {
        ClipWarningShown = false;
    }
    const int nextCount = count == INT_MAX ? count : count + 1;
    settings.WriteInteger(SettingsSection, "Count", nextCount);
    // When the new count is 1, this month's stamp is stored as the install stamp and both stamp
    // fields stay 0. Otherwise both are filled for the update reminder.
    if (nextCount == 1) {
        settings.WriteInteger(SettingsSection, "InstDt", MonthStamp(m_desktop.Today()));
    } else {
        MonthStampNow = MonthStamp(m_desktop.Today());
        MonthStampInstalled = integer("InstDt");
    }

    // Can only turn hints off; a stored false leaves HintsOff as it is.
    if (boolean("HintsOff")) {
        HintsOff = true;
    }
    move(integer("Left"), integer("Top"));

    // Any type text that does not map to UPC-A selects UPC-E.
    SetChecked(TypeFromSetting(text("Type")) == SymbolType::UpcA ? UPCAButton : UPCEButton, true);
    switch (SupplementFromSetting(text("Supplemental"))) {
    case SupplementKind::None:
        SetChecked(NoSupButton, true);
        break;
    case SupplementKind::TwoDigit:
        SetChecked(Sup2DigButton, true);
        break;
    case SupplementKind::FiveDigit:
        SetChecked(Sup5DigButton, true);
        break;
    }
    SetChecked(HumanReadable, boolean("HR"));
    QRadioButton* heights[] = {SizeA, SizeB, SizeC, SizeD, SizeE};
    // HeightFromSetting's result indexes the five height buttons in A to E order.
    SetChecked(heights[static_cast<std::size_t>(HeightFromSetting(text("FontSize")))], true);
    {
        // Signals are blocked so PointSizeChange does not run on a loaded value.
        const QSignalBlocker quiet(PointSize);
        PointSize->setEditText(Q(text("PointSize")));
    }
    BarTextInput->setText(Q(text("Data")));
    BarSupInput->setText(Q(text("DataSupplemental")));
    Export.resolution = ResolutionFromSetting(text("Resolution"));
    Export.filterIndex = FormatIndexFromSetting(text("Format"));
    Labels.labelSize = LabelSizeFromSetting(integer("LabelSize"));
    Labels.explainPaste = boolean("LabelExplain");
    // Simple is applied last, since it forces the type and supplement and hides controls set
    // above.
    if (boolean("Simple")) {
        SetChecked(Simple, true);
    }
}

void TForm1::SeedSettings() {
    platform::SettingsFile settings = Settings();
    // Writes one entry per SettingKeys row, each following its FirstStart rule: a fixed text, the
    // window's current left or top, or this month's stamp.
    for (const SettingKey& key : SettingKeys) {
        switch (key.firstStart) {
        case FirstStart::Fixed:
            settings.WriteString(SettingsSection, key.key, std::string(key.firstStartValue));
            break;
        case FirstStart::WindowLeft:
            settings.WriteInteger(SettingsSection, key.key, x());
            break;
        case FirstStart::WindowTop:
            settings.WriteInteger(SettingsSection, key.key, y());
            break;
        case FirstStart::CurrentMonth:
            settings.WriteInteger(SettingsSection, key.key, MonthStamp(m_desktop.Today()));
            break;
        }
    }
}

void TForm1::SaveSettings() {
    // Overwrites the stored values with the controls' current state, including the typed data and
    // the export and label choices.
    platform::SettingsFile settings = Settings();
    settings.WriteBool(TipSection, "Enabled", TipCheckBox->isChecked());
    auto write = [&](std::string_view key, std::string_view value) {
        settings.WriteString(SettingsSection, key, std::string(value));
    };
    settings.WriteInteger(SettingsSection, "Left", x());
    settings.WriteInteger(SettingsSection, "Top", y());
    write("Type", TypeSetting(SelectedType()));
    settings.WriteBool(SettingsSection, "HR", HumanReadable->isChecked());
    write("Supplemental", SupplementSetting(SelectedSupplement()));
    write("FontSize", HeightSetting(SelectedHeight()));
    write("PointSize", S(PointSize->currentText()));
    write("Resolution", ResolutionSetting(Export.resolution));
    write("Data", S(BarTextInput->text()));
    write("DataSupplemental", S(BarSupInput->text()));
    settings.WriteBool(SettingsSection, "Simple", Simple->isChecked());
    write("Format", FormatSetting(Export.filterIndex));
    settings.WriteInteger(SettingsSection, "LabelSize", Labels.labelSize);
    settings.WriteBool(SettingsSection, "LabelExplain", Labels.explainPaste);
}

void TForm1::FormClose() {
    // Saves only when start-up found the documents folder.
    if (DocumentsFolderFound) {
        SaveSettings();
    }
}

// ---- Events ----

bool TForm1::event(QEvent* event) {
    // The start-up sequence follows the first showing. Activation alone is not enough: without a
    // window manager a new window may never become active.
    const bool firstShowing =
        event->type() == QEvent::WindowActivate || event->type() == QEvent::Show;
    // The call is queued, so start-up runs after this event is handled. m_startupQueued keeps a
    // later Show or activation from queuing it again.
    if (firstShowing && !m_startupQueued) {
        m_startupQueued = true;
        QMetaObject::invokeMethod(
            this, [this] { Guarded(&TForm1::FormActivate); }, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PointSize && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Focus lost to another window or to a popup, such as the combo box's own list, is not a
        // finished edit. Any other focus loss restyles as a height change would.
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            Guarded(&TForm1::SizeAAAClick);
        }
    }
    if (watched == BarTextInput && event->type() == QEvent::KeyPress) {
        BarTextInputKeyDown(static_cast<QKeyEvent*>(event)->key());
    }
    // Events pass on after this check, so both boxes still receive them.
    return QWidget::eventFilter(watched, event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // A failed save is reported, but the user can always end the program.
    Guarded(&TForm1::FormClose);
    // Accepted even when saving threw, since Guarded has already dealt with the exception.
    event->accept();
}

} // namespace stripewell::app
