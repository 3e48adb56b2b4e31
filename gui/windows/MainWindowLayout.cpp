// SPDX-License-Identifier: MIT
#include "windows/MainWindowLayout.h"

#include "config/BuildConfig.h"
#include "windows/ControlTable.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>
#include <QToolButton>
#include <string>
#include <string_view>

namespace stripewell::windows {

namespace {

using K = ControlKind;
using C = MainWindowControls;

// The window's client area is 445 x 379 inside a 5-pixel border.
constexpr int Border = 5;

// clang-format off
constexpr BoundControl<C> Layout[] = {
    {{K::Area, "ClientArea", "", {Border, Border, 445, 379}}, Into<&C::clientArea>},
    {{K::Panel, "Panel1", "ClientArea", {0, 0, 445, 104}}},
    {{K::BoldLabel, "Label1", "Panel1", {64, 4, 294, 13},
      "Control the type, height, and width of your bar code"}, Into<&C::heading>},
    {{K::GroupBox, "GroupBox1", "Panel1", {7, 20, 42, 53}, " Type ",
      "Which type of UPC code to use"}, Into<&C::typeGroup>},
    {{K::RadioButton, "UPCAButton", "GroupBox1", {8, 20, 28, 14}, "A",
      "Standard UPC-A product code"}, Into<&C::upcA>},
    {{K::RadioButton, "UPCEButton", "GroupBox1", {8, 36, 28, 14}, "E", "Small UPC-E codes"},
     Into<&C::upcE>},
    {{K::GroupBox, "GroupBox2", "Panel1", {52, 20, 82, 69}, " Supplemental ",
      "Add a supplemental code to the end of your UPC data?"}, Into<&C::supplementGroup>},
    {{K::RadioButton, "NoSupButton", "GroupBox2", {15, 20, 45, 14}, "None",
      "No supplemental code"}, Into<&C::noSupplement>},
    {{K::RadioButton, "Sup2DigButton", "GroupBox2", {15, 36, 48, 14}, "2 digit",
      "Add a 2 digit supplemental code"}, Into<&C::twoDigitSupplement>},
    {{K::RadioButton, "Sup5DigButton", "GroupBox2", {15, 52, 48, 14}, "5 digit",
      "Add a 5 digit supplemental code"}, Into<&C::fiveDigitSupplement>},
    {{K::GroupBox, "GroupBox3", "Panel1", {137, 20, 74, 69}, " Height ",
      "Select the height of the UPC font"}, Into<&C::heightGroup>},
    {{K::RadioButton, "SizeA", "GroupBox3", {4, 20, 35, 14}, "A",
      "Smallest height compared to bar width"}, Into<&C::heightA>},
    {{K::RadioButton, "SizeB", "GroupBox3", {4, 36, 30, 14}, "B",
      "Very small bar height compared to bar width"}, Into<&C::heightB>},
    {{K::RadioButton, "SizeC", "GroupBox3", {4, 52, 30, 14}, "C",
      "Small bar height compared to bar width"}, Into<&C::heightC>},
    {{K::RadioButton, "SizeD", "GroupBox3", {41, 20, 30, 14}, "D", "Standard size"},
     Into<&C::heightD>},
    {{K::RadioButton, "SizeE", "GroupBox3", {41, 36, 30, 14}, "E",
      "Tallest bars compared to bar width"}, Into<&C::heightE>},
    {{K::GroupBox, "GroupBox4", "Panel1", {214, 20, 64, 45}, " Width ",
      "Control the width of the bar code copied to the clip board"}, Into<&C::widthGroup>},
    {{K::ComboBox, "PointSize", "GroupBox4", {8, 20, 44, 21}, nullptr,
      "Point size of the font copied to the clip board"}, Into<&C::pointSize>},
    {{K::CheckBox, "HumanReadable", "Panel1", {15, 73, 36, 17}, "HR",
      "Display human readable text below the bar code when checked"}, Into<&C::humanReadable>},
    {{K::CheckBox, "TipCheckBox", "Panel1", {214, 74, 91, 17}, "Tip of the day?",
      "Display tip of the day on start up?"}, Into<&C::tipsAtStart>},
    {{K::CheckBox, "Simple", "Panel1", {320, 74, 58, 17}, "Simple?",
      "Remove all extra options when checked"}, Into<&C::simple>},
    {{K::Button, "SpeedButton1", "Panel1", {282, 22, 58, 32}, "&Tips",
      "Display next tip of the day", QStyle::SP_MessageBoxInformation}, Into<&C::tipsButton>},
    {{K::FlatButton, "SpeedButton2", "Panel1", {344, 25, 28, 28}, nullptr, "About this program",
      QStyle::SP_FileDialogInfoView}, Into<&C::aboutButton>},
    {{K::Button, "HelpButtonClick", "Panel1", {377, 22, 58, 32}, "&Help", "Start help",
      QStyle::SP_DialogHelpButton}, Into<&C::helpButton>},
    {{K::FlatButton, "SpeedButton3", "Panel1", {411, 70, 28, 28}, nullptr,
      "Display a complete list of program controls and their functions",
      QStyle::SP_FileDialogDetailedView}, Into<&C::controlsListButton>},
    {{K::BoldLabel, "StaticText3", "ClientArea", {3, 112, 206, 14},
      "Enter your 11 or 12 digit UPC code:"}, Into<&C::numberPrompt>},
    {{K::EditBox, "BarTextInput", "ClientArea", {0, 126, 235, 24}, nullptr,
      "Type in your manufacturer's number and product code with no spaces"},
     Into<&C::numberBox>},
    {{K::BoldLabel, "StaticText7", "ClientArea", {261, 112, 148, 14},
      "Enter supplemental code:"}, Into<&C::supplementPrompt>},
    {{K::EditBox, "BarSupInput", "ClientArea", {261, 126, 182, 24}, nullptr,
      "Enter your 2 or 5 digit supplemental data here"}, Into<&C::supplementBox>},
    {{K::Button, "MakeButtonClick", "ClientArea", {0, 156, 68, 32}, "&Make",
      "Create a bar code from the data you entered above", QStyle::SP_DialogApplyButton},
     Into<&C::makeButton>},
    {{K::Button, "CopytoClipBoard", "ClientArea", {91, 156, 68, 32}, "&Copy",
      "Copy this data string to the clip board to paste into other programs",
      QStyle::SP_FileDialogContentsView}, Into<&C::copyButton>},
    {{K::Button, "PrintLabels", "ClientArea", {185, 156, 70, 32}, "&Labels",
      "Print a sheet of bar code labels", QStyle::SP_FileDialogListView},
     Into<&C::labelsButton>},
    {{K::Button, "PrintButtonClick", "ClientArea", {276, 156, 74, 32}, "&Sample",
      "Print a scanable sample page of this bar code using several different point sizes",
      QStyle::SP_FileIcon}, Into<&C::sampleButton>},
    {{K::Button, "BuildGraphic", "ClientArea", {374, 156, 70, 32}, "&Export",
      "Export this bar code as a graphic in bmp, gif, jpg, or png formats",
      QStyle::SP_DialogSaveButton}, Into<&C::exportButton>},
    {{K::BoldLabel, "StaticText5", "ClientArea", {3, 195, 334, 14},
      "This is the string to use with Quasset Font's UPC typefaces:"}},
    {{K::EditBox, "BarTextOut", "ClientArea", {0, 209, 443, 23}, nullptr,
      "Use this data string in combination with our bar code fonts to make a UPC bar code"},
     Into<&C::dataString>},
    {{K::BoldLabel, "StaticText6", "ClientArea", {3, 240, 103, 14}, "Sample bar code:"}},
    {{K::RichBox, "BarCodeOut", "ClientArea", {0, 254, 443, 90}, nullptr,
      "This is what your bar code will look like"}, Into<&C::sample>},
    {{K::Label, "StaticText2", "ClientArea", {160, 356, 124, 17}, STRIPEWELL_PRODUCT_SITE,
      "Click to visit our web site"}, Into<&C::productLink>},
};
// clang-format on

// The windows that reach what the command line does beyond the client area's buttons, each an
// entry of the menu above it with an accelerator that no control of the window takes for its
// own. The menu's title takes a letter that no button's caption does. A window joins the menu
// by a row here, its action's member in MainWindowControls and its opener in the list of
// MainWindow::ConnectHandlers.
constexpr const char* ToolsTitle = "T&ools";
// Each row gives one Tools entry in menu order; the action field is a pointer to a QAction* member
// of MainWindowControls, so BuildMenuBar stores each new action in its member without naming it.
constexpr struct {
    const char* name;
    const char* caption;
    const char* shortcut; // in QKeySequence's portable text
    const char* hint;
    // Written through controls.*entry.action once the action exists, so the member is null until
    // BuildMenuBar has run.
    QAction* MainWindowControls::*action;
} ToolsMenu[] = {
    {"CheckPictureAction", "Check a &picture...", "Ctrl+G",
     "Read a picture with two bar code decoders and grade its print quality", &C::checkPicture},
    {"LabelSheetsAction", "&Label sheets...", "Ctrl+L",
     "Print bar codes on sheets of labels from the number, a list or a spreadsheet",
     &C::labelSheets},
    {"BatchPicturesAction", "&Batch pictures...", "Ctrl+B",
     "Make a picture of each number of a CSV file or list into a folder", &C::batchPictures},
};

// Must run after BuildControls: it reads and moves controls.clientArea, which is still null before
// then, and it takes the width that BuildMainWindowLayout has already fixed.
void BuildMenuBar(QWidget& window, MainWindowControls& controls) {
    // The bar is a child of the window, so Qt's object tree owns and deletes it with the window.
    auto* bar = new QMenuBar(&window);
    bar->setObjectName(QStringLiteral("MenuBar"));
    // In the window, where its room is counted, whatever the desktop does with menu bars.
    bar->setNativeMenuBar(false);
    // The ampersand makes O the title's mnemonic letter, so it does not clash with the buttons'
    // captions.
    QMenu* tools = bar->addMenu(QString::fromUtf8(ToolsTitle));
    tools->setObjectName(QStringLiteral("ToolsMenu"));
    // A QMenu hides its actions' tooltips by default; this shows each entry's hint when the
    // pointer rests on it.
    tools->setToolTipsVisible(true);
    for (const auto& entry : ToolsMenu) {
        QAction* action = tools->addAction(QString::fromUtf8(entry.caption));
        action->setObjectName(QLatin1String(entry.name));
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
        // WindowShortcut makes the accelerator work whenever this window is active, not only while
        // the menu is open.
        action->setShortcutContext(Qt::WindowShortcut);
        action->setToolTip(QString::fromUtf8(entry.hint));
        // The window holds the action as well, so with the WindowShortcut context its accelerator
        // belongs to this window.
        window.addAction(action);
        controls.*entry.action = action;
    }
    // The bar's hinted height is the room added above the client area. For example, a 22-pixel bar
    // fills y 0 to 22, the client area moves from y 5 to 27, and the fixed height grows from 389
    // to 411.
    const int height = bar->sizeHint().height();
    // Spans the full width of 455 that BuildMainWindowLayout fixed before the bar was made.
    bar->setGeometry(0, 0, window.width(), height);
    controls.menuBar = bar;
    // Only the client area moves down, keeping its x of 5. The controls inside it keep their table
    // places, because each place is given within its parent.
    controls.clientArea->move(controls.clientArea->x(), controls.clientArea->y() + height);
    // Without fixing the size again, the window would stay at its earlier fixed size and cut the
    // bar's height off the bottom of the moved client area.
    window.setFixedSize(window.width(), window.height() + height);
}

// Where Simple mode puts the groups it moves.
constexpr struct {
    // The group to move, reached as controls.*place.group.
    QGroupBox* MainWindowControls::*group;
    // The name of the group's row in Layout, which TableX uses to find the group's normal x.
    const char* row;
    // The x in Panel1 in Simple mode. 7 is the type group's x in the table, so the 74-wide height
    // group spans 7 to 81, and the 64-wide width group follows at 84.
    int simpleX;
} SimplePlaces[] = {
    {&C::heightGroup, "GroupBox3", 7},
    {&C::widthGroup, "GroupBox4", 84},
};

// Finds a control's x in the table by walking the rows in order and comparing names; for example,
// "GroupBox3" gives 137 and "GroupBox4" gives 214. A name with no row throws std::logic_error
// rather than returning a position.
int TableX(std::string_view control) {
    for (const BoundControl<C>& row : Layout) {
        if (row.spec.name == control) {
            return row.spec.place.x();
        }
    }
    throw std::logic_error("no control " + std::string(control));
}

} // namespace

// The font and the fixed size are set before BuildControls, so the children are made in the
// window's font and size. The menu bar comes last, because it needs both the width and the built
// client area.
MainWindowControls BuildMainWindowLayout(QWidget& window) {
    window.setObjectName(QStringLiteral("Form1"));
    window.setWindowTitle(QStringLiteral("Stripewell"));
    window.setFont(WindowFont(10));
    // A 445 x 379 client area plus a 5-pixel border on each side gives 455 x 389, before the menu
    // bar's height is added.
    window.setFixedSize(445 + 2 * Border, 379 + 2 * Border);
    // Each row with an Into<> fills the MainWindowControls member it names; rows without one, such
    // as Panel1 and two captions, fill none.
    MainWindowControls controls = BuildControls(window, Layout);
    BuildMenuBar(window, controls);
    return controls;
}

// Only x changes and y is kept. With simple true, the height and width groups go to 7 and 84; with
// false, TableX gives back 137 and 214. Calling it again with the same flag gives the same places.
void PlaceGroupsForSimpleMode(const MainWindowControls& controls, bool simple) {
    for (const auto& place : SimplePlaces) {
        QGroupBox* group = controls.*place.group;
        group->move(simple ? place.simpleX : TableX(place.row), group->y());
    }
}

} // namespace stripewell::windows
