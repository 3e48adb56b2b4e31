// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/MakeBarCode.h"
#include "settings/SettingsModel.h"
#include "windows/ActionGuard.h"
#include "windows/BatchWindow.h"
#include "windows/CheckPictureWindow.h"
#include "windows/ExportDialog.h"
#include "windows/MainWindowLayout.h"
#include "windows/SampleBox.h"
#include "windows/SheetWindow.h"

#include <QHash>
#include <QWidget>
#include <memory>

class QAbstractButton;

namespace stripewell::platform {
class Desktop;
} // namespace stripewell::platform

namespace stripewell::startup {
struct StartupPlan;
} // namespace stripewell::startup

namespace stripewell::windows {
class AboutBox;
class TipWindow;
class UpdateReminder;
} // namespace stripewell::windows

namespace stripewell::windows {

class ClipboardNote;
class LabelDialog;

// The label dialog's choices that the settings file keeps.
struct LabelChoices {
    int labelSize = 4; // 1 to 9
    bool explainPaste = true;
};

// The main window: the choices, the number boxes, Make and the sample. Its controls keep the
// names of the window's layout as object names.
class MainWindow : public QWidget {
public:
    MainWindow(platform::Desktop& desktop, settings::FileStore& files, QWidget* parent = nullptr);
    ~MainWindow() override;

    bool BarCodeMade() const { return m_barCodeMade; }
    // What the last Make left, restyled by later height and size changes.
    const MakeResult& Made() const { return m_made; }
    bool DocumentsFolderFound() const { return m_documentsFolderFound; }
    bool ClipWarningShown() const { return m_clipWarningShown; }
    bool HintsOff() const { return m_hintsOff; }
    int MonthStampNow() const { return m_monthStampNow; }
    int MonthStampInstalled() const { return m_monthStampInstalled; }
    const ExportChoices& Export() const { return m_export; }
    const LabelChoices& Labels() const { return m_labels; }
    bool StartupDone() const { return m_startupRan; }
    // The check window once the menu has opened it; null before.
    CheckPictureWindow* CheckWindow() const { return m_checkWindow.get(); }
    SheetWindow* LabelSheetsWindow() const { return m_sheetWindow.get(); }
    BatchWindow* BatchPicturesWindow() const { return m_batchWindow.get(); }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = void (MainWindow::*)();

    // The choices.
    void ChooseUpcA();
    void ChooseUpcE();
    void ChooseNoSupplement();
    void ChooseSupplement();
    void ChangeHumanReadable();
    void ChangeHeight();
    void ChangePointSize();
    void ChangeSimpleMode();
    void StoreTipsChoice();

    // Make and what follows it.
    void MakeBarCode();
    void CopyToClipboard();
    void PutSampleOnClipboard();
    void OpenLabelDialog();
    void PrintSamplePage();
    void OpenExportDialog();

    // The windows of the menu bar.
    void OpenCheckPicture();
    void OpenLabelSheets();
    void OpenBatchPictures();
    // The choices and number as Make takes them.
    MakeInputs CurrentInputs() const;

    // Tips, help, About and the product page.
    void ShowNextTip();
    void OpenAboutBox();
    void OpenHelp();
    void OpenControlsList();
    void OpenProductPage();
    void OpenHelpOnF1(int key);

    // Start-up and close.
    void StartOnScreen();
    void RunStartup();
    void ApplyStoredSettings(const settings::StoredSettings& stored);
    void ShowReminderOrTip(const startup::StartupPlan& plan);
    void SaveOnClose();
    settings::StoredSettings CurrentSettings() const;

    void SetUpControls();
    void ConnectHandlers();
    void SetTabOrder();
    void KeepTabStopsOnCheckedButtons();
    void ShowInputError(const QString& message);
    void RestyleSample();
    void ClearResults();
    // Puts the focus back into the number box. Leaving another box can run that box's own
    // handler; when it fails, the action that moved the focus ends here with that error.
    void FocusNumberBox();
    // A program change of a radio button or check box runs its handler exactly as a click
    // would, whenever the state changes; errors go to the caller's action.
    void SetChecked(QAbstractButton* button, bool checked);
    void Guarded(Handler handler);

    SymbolType SelectedType() const;
    SupplementKind SelectedSupplement() const;
    BarHeight SelectedHeight() const;
    int PointSizeValue() const; // throws the conversion error
    QString CurrentFontFamily() const;

    // The settings file, its full path built anew at each use; empty without a documents folder.
    QString SettingsFilePath() const;
    settings::SettingsFile Settings() const;
    void Store(const settings::SettingWrite& write);
    int MonthStampToday() const;

    platform::Desktop& m_desktop;
    settings::FileStore& m_files;
    const MainWindowControls m_controls;
    SampleBox m_sample;
    ActionGuard m_guard;
    QHash<QAbstractButton*, Handler> m_handlers;
    bool m_startupQueued = false;
    bool m_startupRan = false;

    bool m_barCodeMade = false;
    MakeResult m_made;
    bool m_documentsFolderFound = false;
    bool m_clipWarningShown = true;
    bool m_hintsOff = false;
    QString m_helpFilePath;
    int m_monthStampNow = 0; // the update reminder's two stamps, set by the start-up
    int m_monthStampInstalled = 0;
    ExportChoices m_export;
    ExportDialog* m_exportDialog = nullptr; // "Convert", shown by "&Export"
    LabelChoices m_labels;
    QString m_dataFolder; // the installation's: help, controls list, manual, user files
    windows::TipWindow* m_tipWindow = nullptr;
    windows::AboutBox* m_aboutBox = nullptr;
    windows::UpdateReminder* m_updateReminder = nullptr;

    // Windows of their own, owned here but without a parent: they are top-level windows whose
    // controls must not be found among this window's.
    std::unique_ptr<ClipboardNote> m_clipboardNote;
    std::unique_ptr<LabelDialog> m_labelDialog;
    // Made when it first opens, so that a start builds only the windows it may show; until then
    // its settings wait here.
    std::unique_ptr<CheckPictureWindow> m_checkWindow;
    std::unique_ptr<SheetWindow> m_sheetWindow;
    std::unique_ptr<BatchWindow> m_batchWindow;
    CheckChoices m_checkChoices;
    SheetChoices m_sheetChoices;
    BatchChoices m_batchChoices;
};

} // namespace stripewell::windows
