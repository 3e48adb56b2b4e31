// SPDX-License-Identifier: MIT
#include "windows/ExportDialog.h"

#include "exports/ExportRequest.h"
#include "formats/PictureFormat.h"
#include "platform/Desktop.h"
#include "windows/ControlTable.h"

#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

namespace stripewell::windows {

namespace {

using K = ControlKind;

// clang-format off
constexpr ControlSpec Frame =
    {K::GroupBox, "GroupBox1", "", {8, 8, 273, 41}, " Bitmap Resolution ",
     "Set the resolution of the graphic you are about to make"};

// The radio button of each resolution.
constexpr struct {
    // The resolution this radio stands for. Row i of this table is also slot i of m_resolutions.
    formats::ExportResolution resolution;
    // Each radio names GroupBox1 as its parent, so Frame must be built before any of them.
    ControlSpec radio;
} ResolutionRadios[] = {
    {formats::ExportResolution::Dpi300,
     {K::RadioButton, "RB300", "GroupBox1", {8, 20, 60, 17}, "300 dpi",
      "The bar code itself will be about 450 pixels in width"}},
    {formats::ExportResolution::Dpi600,
     {K::RadioButton, "RB600", "GroupBox1", {72, 20, 60, 17}, "600 dpi",
      "The bar code itself will be about 900 pixels in width"}},
    {formats::ExportResolution::Dpi900,
     {K::RadioButton, "RB900", "GroupBox1", {136, 20, 60, 17}, "900 dpi",
      "The bar code itself will be about 1350 pixels in width"}},
    {formats::ExportResolution::Dpi1200,
     {K::RadioButton, "RB1200", "GroupBox1", {200, 20, 60, 17}, "1200 dpi",
      "The bar code itself will be about 1800 pixels in width"}},
};
// Ties the radio count to the resolution table, whose size also sizes m_resolutions. This keeps
// index i meaning the same radio in both.
static_assert(std::size(ResolutionRadios) == formats::ResolutionTable.size());

constexpr ControlSpec Buttons[] = {
    {K::Button, "BitBtn1", "", {24, 55, 75, 30}, "Exit", "Return back to the utility program"},
    {K::Button, "MakeGraphic", "", {161, 55, 99, 30}, "Save As",
     "Save this bar code as a bmp, gif, jpg, or png file"},
};
// clang-format on

platform::SaveFileRequest SaveRequest(int filterIndex, const QString& folder) {
    // Filters are listed in PictureFormatTable order. filterIndex is passed on as kept, and
    // ExportChoices numbers it from 1.
    platform::SaveFileRequest request;
    request.title = QStringLiteral("Save your bar code as a graphic");
    request.folder = folder;
    for (const formats::PictureFormatRow& row : formats::PictureFormatTable) {
        // Each filter reads as the row's text followed by its pattern in brackets; for example,
        // the text "PNG" with the pattern "*.png" gives "PNG (*.png)".
        request.filters.push_back(Q(row.filterText) + QStringLiteral(" (") + Q(row.pattern) +
                                  QStringLiteral(")"));
    }
    request.filterIndex = filterIndex;
    request.defaultSuffix = QStringLiteral("gif");
    return request;
}

} // namespace

// m_guard is built from the desktop and this dialog, and both button actions run through it.
// Member order puts m_desktop before m_guard, matching this initialiser list.
ExportDialog::ExportDialog(platform::Desktop& desktop, QWidget* parent)
    : QDialog(parent)
    , m_desktop(desktop)
    , m_guard(desktop, *this) {
    setObjectName(QStringLiteral("Convert"));
    setWindowTitle(QStringLiteral("Convert to bmp, gif, jpg, or png"));
    setFont(WindowFont(10));
    setFixedSize(299, 108);
    // The frame goes first because BuildControl finds each radio's parent, GroupBox1, by name.
    BuildControl(*this, Frame);
    for (std::size_t i = 0; i < m_resolutions.size(); ++i) {
        // Every RadioButton row builds a QRadioButton, so this cast yields the typed pointer.
        m_resolutions[i] =
            qobject_cast<QRadioButton*>(BuildControl(*this, ResolutionRadios[i].radio));
    }
    BuildControls(*this, Buttons);
    // Default choices check the 1200 dpi radio, the filter index becomes 1 and the folder stays
    // empty, so a radio is selected before the first show.
    SetChoices({});

    // Exit rejects, which ends exec in Run. Save As never closes the dialog, so several pictures
    // can be saved in one visit.
    connect(Control<QPushButton>(*this, "BitBtn1"), &QPushButton::clicked, this, &QDialog::reject);
    connect(Control<QPushButton>(*this, "MakeGraphic"), &QPushButton::clicked, this,
            [this] { m_guard.Run([this] { SavePicture(); }); });
}

void ExportDialog::Run(const MakeResult& made, QPoint topLeft) {
    // SavePicture reads m_made at every press while exec runs, so it is set before the dialog
    // opens.
    m_made = made;
    move(topLeft);
    exec();
}

// Returns the first checked radio's resolution, or 300 dpi if no radio is checked.
formats::ExportResolution ExportDialog::SelectedResolution() const {
    for (std::size_t i = 0; i < m_resolutions.size(); ++i) {
        if (m_resolutions[i]->isChecked()) {
            return ResolutionRadios[i].resolution;
        }
    }
    return formats::ExportResolution::Dpi300;
}

ExportChoices ExportDialog::Choices() const {
    // Read from the radios and members at call time, for the settings file.
    return {SelectedResolution(), m_filterIndex, m_folder};
}

void ExportDialog::SetChoices(const ExportChoices& choices) {
    // Checks only the radio that matches; radios sharing GroupBox1 are auto-exclusive, so the
    // others clear. A resolution with no radio leaves the selection as it was. The folder is
    // stored unchecked and tested later in StartFolder.
    for (std::size_t i = 0; i < m_resolutions.size(); ++i) {
        if (ResolutionRadios[i].resolution == choices.resolution) {
            m_resolutions[i]->setChecked(true);
        }
    }
    m_filterIndex = choices.filterIndex;
    m_folder = choices.folder;
}

QString ExportDialog::StartFolder() const {
    // A folder is reused only if it is non-empty, absolute and still an existing directory. A
    // relative path or a deleted folder falls back to the pictures location.
    const QFileInfo last(m_folder);
    return !m_folder.isEmpty() && last.isAbsolute() && last.isDir() ? m_folder
                                                                    : m_desktop.PicturesLocation();
}

void ExportDialog::SavePicture() {
    // The picture is drawn at the resolution selected at this press.
    const formats::ExportResolution resolution = SelectedResolution();
    const std::optional<platform::SaveFileChoice> choice =
        m_desktop.AskSaveFile(this, SaveRequest(m_filterIndex, StartFolder()));
    if (!choice) {
        return;
    }
    // The filter picked in the save dialog, not the typed suffix, decides the format. It is kept
    // for the next save and for Choices.
    m_filterIndex = choice->filterIndex;
    const exports::ExportRequest request =
        exports::MakeExportRequest(m_made, resolution, formats::FormatForFilterIndex(m_filterIndex),
                                   QFile::encodeName(choice->file).toStdString());
    // On failure the error is thrown before m_folder and m_lastPicture are touched, so both keep
    // their old values.
    if (const formats::OutputError error = exports::RunExport(request)) {
        throw std::runtime_error(error.message());
    }
    m_folder = QFileInfo(choice->file).absolutePath();
    // Vector formats, as the FormatRow flag marks them, never become LastPicture; the previous
    // raster file stays. decodeName reverses the encodeName above.
    if (!formats::FormatRow(request.format).vector) {
        m_lastPicture = QFile::decodeName(QByteArray::fromStdString(request.file));
    }
}

} // namespace stripewell::windows
