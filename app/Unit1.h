#pragma once

#include "encoding/Types.h"
#include "output/ExportSettings.h"

#include <QHash>
#include <QWidget>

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
class FileStore;
class SettingsFile;
} // namespace stripewell::platform

namespace stripewell::app {

// The export dialog's and the label dialog's choices that the settings file keeps.
struct ExportChoices {
    output::ExportResolution resolution = output::ExportResolution::Dpi1200;
    int filterIndex = 1; // 1 bmp, 2 gif, 3 jpg, 4 png
};

struct LabelChoices {
    int labelSize = 4; // 1 to 9
    bool explainPaste = true;
};

// The main window.
class TForm1 : public QWidget {
public:
    TForm1(platform::Desktop& desktop, platform::FileStore& files, QWidget* parent = nullptr);
    ~TForm1() override;

    // Window state beside the controls.
    bool BarCodeMade = false;
    bool DocumentsFolderFound = false;
    bool ClipWarningShown = true;
    bool HintsOff = false;
    QString HelpFilePath;
    int MonthStampNow = 0; // the update reminder's two stamps, set by LoadSettings
    int MonthStampInstalled = 0;
    ExportChoices Export;
    LabelChoices Labels;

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

    // Shared routines.
    void ShowInputError(const QString& message);
    void RestyleSample();

    // Start-up and close.
    void FormActivate();
    void FormClose();
    void LoadSettings();
    void SeedSettings();
    void SaveSettings();

    // The settings file's full path, built anew at each use; empty without a documents folder.
    QString SettingsFilePath() const;
    QString DocumentsFolderPath() const;

    SymbolType SelectedType() const;
    SupplementKind SelectedSupplement() const;
    BarHeight SelectedHeight() const;
    bool StartupDone() const { return m_startupRan; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildControls();
    void ConnectHandlers();
    void SetTabOrder();
    void ClearResults();
    // A program change of a radio button or check box runs its handler exactly as a click
    // would, whenever the state changes; errors go to the caller's action.
    void SetChecked(QAbstractButton* button, bool checked);
    int PointSizeValue() const; // throws the conversion error
    QString CurrentFontFamily() const;
    void SetSample(const QString& data, const QString& family, int pointSize);
    platform::SettingsFile Settings() const;
    void Guarded(void (TForm1::*handler)());

    using Handler = void (TForm1::*)();
    QHash<QAbstractButton*, Handler> m_handlers;
    platform::Desktop& m_desktop;
    platform::FileStore& m_files;
    bool m_startupQueued = false;
    bool m_startupRan = false;

public:
    // Controls, each with its object name set to the same name.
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
