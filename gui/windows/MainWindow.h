#pragma once

#include "encoding/MakeBarCode.h"
#include "output/ExportSettings.h"
#include "settings/SettingsModel.h"
#include "windows/ExportDialog.h"

#include <QHash>
#include <QWidget>
#include <exception>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;
class QToolButton;

namespace stripewell::platform {
class Desktop;
} // namespace stripewell::platform

namespace stripewell::help {
class AboutBox;
class TipWindow;
class UpdateReminder;
} // namespace stripewell::help

namespace stripewell::app {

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
    const QString& HelpFilePath() const { return m_helpFilePath; }
    int MonthStampNow() const { return m_monthStampNow; }
    int MonthStampInstalled() const { return m_monthStampInstalled; }
    const ExportChoices& Export() const { return m_export; }
    const LabelChoices& Labels() const { return m_labels; }
    bool StartupDone() const { return m_startupRan; }

    // The settings file's full path, built anew at each use; empty without a documents folder.
    QString SettingsFilePath() const;
    QString DocumentsFolderPath() const;

    SymbolType SelectedType() const;
    SupplementKind SelectedSupplement() const;
    BarHeight SelectedHeight() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    using Handler = void (MainWindow::*)();

    // Handlers, named after their control and event.
    void UPCAButtonClick();
    void UPCEButtonClick();
    void NoSupButtonClick();
    void Sup2DigButtonClick();
    void Sup5DigButtonClick();
    void HumanReadableClick();
    void SizeAAAClick();
    void PointSizeChange();
    void SimpleClick();
    void TipCheckBoxClick();
    void MakeButtonClickClick();
    void BarTextInputKeyDown(int key);
    void PrintButtonClickClick();
    void BuildGraphicClick();

    // Tips, help, About and the update reminder.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void HelpButtonClickClick();
    void SpeedButton3Click();
    void StaticText2Click();
    void ShowReminderOrTip();
    bool SetUpUserFolder();

    void ShowInputError(const QString& message);
    void RestyleSample();

    // The clipboard and the label templates.
    void CopytoClipBoardClick();
    void CopyToClipboardStep();
    void PrintLabelsClick();

    // Start-up and close.
    void FormActivate();
    void FormClose();
    void LoadSettings();
    void SeedSettings();
    void SaveSettings();
    settings::StoredSettings CurrentSettings() const;

    void BuildControls();
    void ConnectHandlers();
    void SetTabOrder();
    void KeepTabStopsOnCheckedButtons();
    void ClearResults();
    // Puts the focus back into the number box. Leaving another box can run that box's own
    // handler; when it fails, the action that moved the focus ends here with that error.
    void FocusNumberBox();
    // A program change of a radio button or check box runs its handler exactly as a click
    // would, whenever the state changes; errors go to the caller's action.
    void SetChecked(QAbstractButton* button, bool checked);
    int PointSizeValue() const; // throws the conversion error
    QString CurrentFontFamily() const;
    void SetSample(const QString& data, const QString& family, int pointSize);
    settings::SettingsFile Settings() const;
    void Guarded(Handler handler);

    QHash<QAbstractButton*, Handler> m_handlers;
    platform::Desktop& m_desktop;
    settings::FileStore& m_files;
    bool m_startupQueued = false;
    bool m_startupRan = false;
    int m_actionDepth = 0;
    std::exception_ptr m_innerError; // raised by a handler that ran inside another action

    bool m_barCodeMade = false;
    MakeResult m_made;
    bool m_documentsFolderFound = false;
    bool m_clipWarningShown = true;
    bool m_hintsOff = false;
    QString m_helpFilePath;
    int m_monthStampNow = 0; // the update reminder's two stamps, set by LoadSettings
    int m_monthStampInstalled = 0;
    ExportChoices m_export;
    ExportDialog* m_exportDialog = nullptr; // TConvert, shown by "&Export"
    LabelChoices m_labels;
    QString m_dataFolder; // the installation's: help, controls list, manual, user files
    help::TipWindow* m_tipWindow = nullptr;
    help::AboutBox* m_aboutBox = nullptr;
    help::UpdateReminder* m_updateReminder = nullptr;

    // Windows of their own, owned here but without a parent: they are top-level windows whose
    // controls must not be found among this window's.
    std::unique_ptr<ClipboardNote> m_clipboardNote;
    std::unique_ptr<LabelDialog> m_labelDialog;

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* UPCAButton = nullptr;
    QRadioButton* UPCEButton = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QRadioButton* NoSupButton = nullptr;
    QRadioButton* Sup2DigButton = nullptr;
    QRadioButton* Sup5DigButton = nullptr;
    QGroupBox* GroupBox3 = nullptr;
    QRadioButton* SizeA = nullptr;
    QRadioButton* SizeB = nullptr;
    QRadioButton* SizeC = nullptr;
    QRadioButton* SizeD = nullptr;
    QRadioButton* SizeE = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QComboBox* PointSize = nullptr;
    QCheckBox* HumanReadable = nullptr;
    QCheckBox* TipCheckBox = nullptr;
    QCheckBox* Simple = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QPushButton* HelpButtonClick = nullptr;
    QToolButton* SpeedButton3 = nullptr;
    QLabel* StaticText3 = nullptr;
    QLineEdit* BarTextInput = nullptr;
    QLabel* StaticText7 = nullptr;
    QLineEdit* BarSupInput = nullptr;
    QPushButton* MakeButtonClick = nullptr;
    QPushButton* CopytoClipBoard = nullptr;
    QPushButton* PrintLabels = nullptr;
    QPushButton* PrintButtonClick = nullptr;
    QPushButton* BuildGraphic = nullptr;
    QLabel* StaticText5 = nullptr;
    QLineEdit* BarTextOut = nullptr;
    QLabel* StaticText6 = nullptr;
    QTextEdit* BarCodeOut = nullptr;
    QLabel* StaticText2 = nullptr;
};

} // namespace stripewell::app
