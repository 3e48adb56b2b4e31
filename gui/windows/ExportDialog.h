// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/MakeBarCode.h"
#include "formats/Resolution.h"
#include "windows/ActionGuard.h"

#include <QDialog>
#include <array>

class QRadioButton;

namespace stripewell::platform {
class Desktop;
} // namespace stripewell::platform

namespace stripewell::windows {

// The export dialog's choices that the settings file keeps.
struct ExportChoices {
    formats::ExportResolution resolution = formats::ExportResolution::Dpi1200;
    int filterIndex = 1; // the save dialog's: 1 bmp, 2 gif, 3 jpg, 4 png, 5 svg, 6 pdf
    QString folder;      // where the last picture was saved; empty: none yet

    bool operator==(const ExportChoices&) const = default;
};

// The export dialog: a resolution and "Save As", which draws the bar code and writes it as a
// picture; it stays open for more saves until "Exit".
class ExportDialog : public QDialog {
public:
    explicit ExportDialog(platform::Desktop& desktop, QWidget* parent = nullptr);

    // Shows the dialog modally for a made bar code, its top-left corner at topLeft.
    void Run(const MakeResult& made, QPoint topLeft);

    // The selected resolution, the save dialog's last filter index and the folder it saved in.
    ExportChoices Choices() const;
    void SetChoices(const ExportChoices& choices);

    // The last picture saved that a decoder can read (BMP, GIF, JPEG or PNG); empty: none yet.
    const QString& LastPicture() const { return m_lastPicture; }

private:
    void SavePicture();
    // The save dialog opens where the last picture went while that folder is there, else in
    // the user's pictures folder; never in the program's own folder, which a user may not write.
    QString StartFolder() const;
    formats::ExportResolution SelectedResolution() const;

    platform::Desktop& m_desktop;
    ActionGuard m_guard;
    MakeResult m_made;
    int m_filterIndex = 1;
    QString m_folder;
    QString m_lastPicture;
    // One per resolution.
    std::array<QRadioButton*, formats::ResolutionTable.size()> m_resolutions{};
};

} // namespace stripewell::windows
