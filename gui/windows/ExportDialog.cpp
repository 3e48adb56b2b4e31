#include "windows/ExportDialog.h"

#include "install/InstallPaths.h"
#include "output/ExportRequest.h"
#include "output/PictureFormat.h"
#include "platform/Desktop.h"
#include "platform/ErrorHandler.h"
#include "windows/ControlTable.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

namespace stripewell::app {

namespace {

using K = ControlKind;

// clang-format off
constexpr ControlSpec Layout[] = {
    {K::GroupBox, "GroupBox1", "", {8, 8, 273, 41}, " Bitmap Resolution ",
     "Set the resolution of the graphic you are about to make"},
    {K::RadioButton, "RB300", "GroupBox1", {8, 20, 60, 17}, "300 dpi",
     "The bar code itself will be about 450 pixels in width"},
    {K::RadioButton, "RB600", "GroupBox1", {72, 20, 60, 17}, "600 dpi",
     "The bar code itself will be about 900 pixels in width"},
    {K::RadioButton, "RB900", "GroupBox1", {136, 20, 60, 17}, "900 dpi",
     "The bar code itself will be about 1350 pixels in width"},
    {K::RadioButton, "RB1200", "GroupBox1", {200, 20, 60, 17}, "1200 dpi",
     "The bar code itself will be about 1800 pixels in width"},
    {K::Button, "BitBtn1", "", {24, 55, 75, 30}, "Exit", "Return back to the utility program"},
    {K::Button, "MakeGraphic", "", {161, 55, 99, 30}, "Save As",
     "Save this bar code as a bmp, gif, jpg, or png file"},
};
// clang-format on

platform::SaveFileRequest SaveDialog1(int filterIndex) {
    platform::SaveFileRequest request;
    request.title = QStringLiteral("Save your bar code as a graphic");
    request.folder = QFile::decodeName(platform::ExecutableFolder().c_str());
    for (const output::PictureFormatRow& row : output::PictureFormatTable) {
        request.filters.push_back(Q(row.filterText) + QStringLiteral(" (") + Q(row.pattern) +
                                  QStringLiteral(")"));
    }
    request.filterIndex = filterIndex;
    request.defaultSuffix = QStringLiteral("gif");
    return request;
}

} // namespace

ExportDialog::ExportDialog(platform::Desktop& desktop, QWidget* parent)
    : QDialog(parent)
    , m_desktop(desktop) {
    setObjectName(QStringLiteral("Convert"));
    setWindowTitle(QStringLiteral("Convert to bmp, gif, jpg, or png"));
    setFont(WindowFont(10));
    setFixedSize(299, 108);
    BuildControls(*this, Layout);
    RB300 = Control<QRadioButton>(*this, "RB300");
    RB600 = Control<QRadioButton>(*this, "RB600");
    RB900 = Control<QRadioButton>(*this, "RB900");
    RB1200 = Control<QRadioButton>(*this, "RB1200");
    BitBtn1 = Control<QPushButton>(*this, "BitBtn1");
    MakeGraphic = Control<QPushButton>(*this, "MakeGraphic");
    RB1200->setChecked(true);

    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(MakeGraphic, &QPushButton::clicked, this,
            [this] { platform::RunAction(m_desktop, this, [this] { MakeGraphicClick(); }); });
}

void ExportDialog::Run(const MakeResult& made, QPoint topLeft) {
    m_made = made;
    move(topLeft);
    exec();
}

output::ExportResolution ExportDialog::SelectedResolution() const {
    if (RB1200->isChecked()) {
        return output::ExportResolution::Dpi1200;
    }
    if (RB900->isChecked()) {
        return output::ExportResolution::Dpi900;
    }
    if (RB600->isChecked()) {
        return output::ExportResolution::Dpi600;
    }
    return output::ExportResolution::Dpi300;
}

ExportChoices ExportDialog::Choices() const {
    return {SelectedResolution(), m_filterIndex};
}

void ExportDialog::SetChoices(const ExportChoices& choices) {
    const std::string_view radio = output::Resolution(choices.resolution).radio;
    Control<QRadioButton>(*this, std::string(radio).c_str())->setChecked(true);
    m_filterIndex = choices.filterIndex;
}

void ExportDialog::MakeGraphicClick() {
    // The picture is drawn at the resolution selected at this press.
    const output::ExportResolution resolution = SelectedResolution();
    const std::optional<platform::SaveFileChoice> choice =
        m_desktop.AskSaveFile(this, SaveDialog1(m_filterIndex));
    if (!choice) {
        return;
    }
    m_filterIndex = choice->filterIndex;
    const output::ExportRequest request =
        output::MakeExportRequest(m_made, resolution, output::FormatForFilterIndex(m_filterIndex),
                                  QFile::encodeName(choice->file).toStdString());
    if (const output::OutputError error = output::RunExport(request)) {
        throw std::runtime_error(error.message());
    }
}

} // namespace stripewell::app
