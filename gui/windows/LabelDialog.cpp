// SPDX-License-Identifier: MIT
#include "windows/LabelDialog.h"

#include "labels/LabelStock.h"
#include "labels/LabelTemplatePath.h"
#include "platform/Desktop.h"
#include "settings/SettingsModel.h"
#include "windows/ControlTable.h"
#include "windows/OpenOrWarn.h"
#include "windows/WindowPlace.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <string>
#include <vector>

namespace stripewell::windows {

namespace {

using K = ControlKind;

// clang-format off
constexpr ControlSpec Frame[] = {
    {K::BoldLabel, "Label1", "", {40, 8, 212, 13}, "What size label do you want to print?"},
    {K::GroupBox, "Label", "", {8, 28, 96, 232}, "Label Size "},
    {K::GroupBox, "GroupBox1", "", {104, 28, 88, 232}, "Labels / Sheet "},
    {K::GroupBox, "GroupBox2", "", {192, 28, 89, 232}, "Label Number "},
    {K::CheckBox, "ExplainPaste", "", {30, 271, 241, 17},
     "Explain how to paste a bar code on to a label",
     "Pop up a window explaining how to paste your bar code into your word processor"},
    {K::Button, "ExitLabels", "", {24, 295, 96, 30}, "&Return",
     "Don't open the label template- return back to the utility", QStyle::SP_DialogCancelButton},
    {K::Button, "PrintLabels", "", {168, 295, 96, 30}, "&Print Labels",
     "Open the selected label template in your word processor", QStyle::SP_FileDialogListView},
};
// clang-format on

// The tops of the size radio buttons, one per row of the label table; the two columns of
// texts stand level with them.
constexpr int RowTops[] = {48, 72, 96, 120, 144, 168, 192, 216, 239};
// RowTops gives one top per template row. The header's m_sizes also holds 9 pointers.
static_assert(std::size(RowTops) == labels::LabelTemplateTable.size());
// GroupBox1 and GroupBox2 start at y 28 in the dialog, so top minus 28 turns a dialog y into a y
// inside those boxes. For a row at 72 the text goes to 72 − 28 + 2 = 46 in its box, that is 74 in
// the dialog. Its 13-pixel height then centres on the 17-pixel radio: 74 + 6.5 = 72 + 8.5.
constexpr int ColumnTop = 28;

// ControlSpec holds const char* that BuildControl reads up to a terminating zero, so the view must
// end where its literal ends.
const char* Text(std::string_view literal) {
    return literal.data(); // the table's texts are literals
}

} // namespace

// The layout is assembled at run time because the nine size rows come from LabelTemplateTable.
// ControlSpec rows point into names, so names must stay alive until BuildControls returns; it
// does, as a local of this constructor.
LabelDialog::LabelDialog(platform::Desktop& desktop, QWidget& mainWindow, MainWindowSteps steps)
    : m_desktop(desktop)
    , m_mainWindow(mainWindow)
    , m_steps(std::move(steps))
    , m_guard(desktop, *this) {
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("Label Printing"));
    setFont(WindowFont(11));
    setFixedSize(293, 341);
    setModal(true);

    // The frame first, so that the radio buttons lie over the "Label Size " frame.
    std::vector<ControlSpec> layout(std::begin(Frame), std::end(Frame));
    std::vector<std::string> names;
    names.reserve(2 * labels::LabelTemplateTable.size());
    // names is filled completely here before the next loop takes any c_str() pointer, so no later
    // growth can move a string the layout points at.
    for (std::size_t i = 0; i < labels::LabelTemplateTable.size(); ++i) {
        // Row i gets PerSheet(i+1) at names[2*i] and LabelNumber(i+1) at names[2*i+1].
        names.push_back("PerSheet" + std::to_string(i + 1));
        names.push_back("LabelNumber" + std::to_string(i + 1));
    }
    for (std::size_t i = 0; i < labels::LabelTemplateTable.size(); ++i) {
        const labels::LabelTemplateRow& row = labels::LabelTemplateTable[i];
        const int top = RowTops[i];
        // The radios are placed in the dialog itself, not inside the "Label Size " box, so they
        // are siblings and auto-exclusive with one another. Each object name is the table's radio
        // text, which is how they are found again below.
        layout.push_back({K::RadioButton, Text(row.radio), "", {16, top, 85, 17}, Text(row.size)});
        // The per-sheet and label-number texts sit in their group boxes, at box coordinates from
        // the ColumnTop shift.
        layout.push_back({K::Label,
                          names[2 * i].c_str(),
                          "GroupBox1",
                          {12, top - ColumnTop + 2, 70, 13},
                          Text(row.perSheet)});
        layout.push_back({K::Label,
                          names[2 * i + 1].c_str(),
                          "GroupBox2",
                          {12, top - ColumnTop + 2, 70, 13},
                          Text(row.labelNumber)});
    }
    BuildControls(*this, layout);

    for (std::size_t i = 0; i < labels::LabelTemplateTable.size(); ++i) {
        // Each lookup needs the table's radio texts to be distinct from one another and from the
        // frame's names.
        m_sizes[i] = Control<QRadioButton>(*this, Text(labels::LabelTemplateTable[i].radio));
    }
    m_explainPaste = Control<QCheckBox>(*this, "ExplainPaste");
    // The default row starts checked until SetLabelSize applies a setting.
    m_sizes[labels::DefaultLabelRow]->setChecked(true);
    m_explainPaste->setChecked(true);

    connect(Control<QPushButton>(*this, "PrintLabels"), &QPushButton::clicked, this,
            [this] { m_guard.Run([this] { OpenTemplate(); }); });
    connect(Control<QPushButton>(*this, "ExitLabels"), &QPushButton::clicked, this,
            [this] { m_guard.Run([this] { ReturnToMainWindow(); }); });
}

// Returns 1-based sizes: the first checked radio among the first eight, for example 3 for the
// third. The ninth is never tested, so 9 is returned both for it and when nothing is checked.
int LabelDialog::LabelSize() const {
    for (std::size_t i = 0; i + 1 < m_sizes.size(); ++i) {
        if (m_sizes[i]->isChecked()) {
            return static_cast<int>(i) + 1;
        }
    }
    return static_cast<int>(m_sizes.size());
}

void LabelDialog::SetLabelSize(int labelSize) {
    // The result is used as index size − 1 into m_sizes, so LabelSizeFromSetting must give 1 to 9.
    const int size = settings::LabelSizeFromSetting(labelSize);
    m_sizes[static_cast<std::size_t>(size - 1)]->setChecked(true);
}

bool LabelDialog::ExplainPasteChecked() const {
    return m_explainPaste->isChecked();
}

void LabelDialog::SetExplainPaste(bool checked) {
    m_explainPaste->setChecked(checked);
}

void LabelDialog::setVisible(bool visible) {
    // Placed as it opens, as the export dialog is: a move when it becomes active can come before
    // the toolkit knows the window manager's frame, and would put the frame off its place.
    if (visible) {
        // Placed beside the main window at an offset of (86, 25), handed to PlaceBeside.
        PlaceBeside(*this, m_mainWindow, {86, 25});
    }
    QDialog::setVisible(visible);
}

void LabelDialog::ReturnToMainWindow() {
    // The focus goes back to the main window's number box before reject closes the dialog.
    m_steps.focusNumberBox();
    reject();
}

void LabelDialog::OpenTemplate() {
    // The copy comes first, so the bar code is already on the clipboard when the template opens
    // for a paste.
    m_steps.copyToClipboard();
    m_steps.focusNumberBox();

    // The documents subfolder without its final separator; with no documents folder at all
    // there is no template either.
    QString folder = Q(settings::DocumentsFolder(m_desktop.DocumentsLocation().toStdString()));
    // chop(1) on an empty folder leaves it empty, and the check below then reports the missing
    // template.
    folder.chop(1);
    // LabelSize() − 1 is the 0-based template row. The folder is passed with native separators, as
    // UTF-8.
    const labels::LabelTemplatePlace place =
        labels::LocateLabelTemplate(static_cast<std::size_t>(LabelSize() - 1),
                                    QDir::toNativeSeparators(folder).toUtf8().toStdString());
    const QString path = QString::fromUtf8(place.path);
    // Messages appear 100 pixels right of and below the main window's top-left corner.
    const QPoint messagePlace = m_mainWindow.pos() + QPoint(100, 100);
    // A missing folder or file gives the warning built from place, and the dialog still closes;
    // the clipboard copy has already happened.
    if (folder.isEmpty() || !QFileInfo(path).isFile()) {
        m_desktop.Warning(this, messagePlace,
                          QString::fromUtf8(labels::MissingLabelTemplateMessage(place)));
        accept();
        return;
    }
    // The paste explanation is shown only while its box is ticked, and before the template opens.
    if (m_explainPaste->isChecked()) {
        m_desktop.Warning(this, messagePlace, QString::fromUtf8(labels::PasteExplanation));
    }
    OpenOrWarn(m_desktop, this, messagePlace, QString::fromUtf8(place.fileName),
               QString::fromUtf8(place.folder));
    // The dialog closes after the open attempt in either case.
    accept();
}

} // namespace stripewell::windows
