// SPDX-License-Identifier: MIT
#include "platform/QtDesktop.h"
#include "tests/gui/windows/WindowFixture.h"

#include <QHelpEvent>
#include <QMessageBox>
#include <QToolTip>
#include <filesystem>

namespace stripewell::testing {
namespace {

using Startup = WindowFixture;

// Reads a key from the [Settings] section, returning the marker "<missing>" when the key is
// absent, so a missing key can never pass for a stored empty value such as Data= or
// DataSupplemental=.
std::string ReadSetting(settings::SettingsFile& settings, const char* key) {
    return settings.ReadString("Settings", key, "<missing>");
}

// No settings file is set before Start, so this is the first start. It writes the first-start
// values, yet the window keeps its own initial states. For example, the file gets FontSize=C and
// Resolution=600 while SizeD and Dpi1200 stay selected.
TEST_F(Startup, FirstStartWritesTheFirstStartValuesAndKeepsTheInitialStates) {
    Start();
    EXPECT_TRUE(form->DocumentsFolderFound());
    // The expected text fixes both the key order and every value. Left and Top are the only ones
    // taken from the window, which is its position after Start.
    EXPECT_EQ(SettingsText(),
              "[Settings]\nHintsOff=0\nCount=1\nLeft=" + std::to_string(form->x()) +
                  "\nTop=" + std::to_string(form->y()) +
                  "\nType=A\nHR=1\nSupplemental=None\nFontSize=C\nPointSize=48\n"
                  "Resolution=600\nFormat=bmp\nData=71234567890\nDataSupplemental=\n"
                  "Simple=0\nLabelSize=4\nLabelExplain=1\nInstDt=2612\n");
    EXPECT_TRUE(Child<QRadioButton>(*form, "SizeD")->isChecked());
    // The written Resolution=600 is not applied to the window, which still holds Dpi1200 from its
    // initial state.
    EXPECT_EQ(form->Export().resolution, formats::ExportResolution::Dpi1200);
    EXPECT_EQ(form->Export().filterIndex, 1);
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextInput")->text(), "");
    EXPECT_TRUE(form->ClipWarningShown());
    EXPECT_EQ(form->MonthStampNow(), 0);
    EXPECT_EQ(form->MonthStampInstalled(), 0);
    // This file holds no tips: the first start warns instead of opening the tip window.
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_EQ(desktop.warnings[0].text,
              "The Tip-of-the-Day file could not be found! Please re-install this product.");
    EXPECT_TRUE(modals.empty());
    EXPECT_TRUE(desktop.errors.empty());

    // The first close replaces the first-start values with the window's state.
    CloseWindow();
    // Settings() builds a fresh reader over the file store, so it sees what the close wrote rather
    // than the first-start text. Count stays 1 because the close does not add to it.
    auto settings = Settings();
    EXPECT_EQ(ReadSetting(settings, "FontSize"), "D");
    EXPECT_EQ(ReadSetting(settings, "Resolution"), "1200");
    EXPECT_EQ(ReadSetting(settings, "Format"), "bmp");
    EXPECT_EQ(ReadSetting(settings, "Data"), "");
    EXPECT_EQ(ReadSetting(settings, "Count"), "1");
    // The tip section is written by the close with Enabled=0.
    EXPECT_EQ(settings.ReadString("TipoftheDay", "Enabled", "?"), "0");
}

// A first start makes our fonts known to the word processor, which the copied bar code names; a
// later start leaves that alone. What went wrong is said in a warning, and the start goes on.
TEST_F(Startup, OnlyAFirstStartMakesTheFontsKnown) {
    // A non-empty fontProblem makes the fake desktop's font registration fail with this text,
    // which the warning must repeat word for word.
    desktop.fontProblem = QStringLiteral("Cannot put the bar code fonts in /x: copy them there");
    Start();
    EXPECT_EQ(desktop.fontRegistrations, 1);
    ASSERT_EQ(desktop.warnings.size(), 2u); // the fonts, then the missing tips
    EXPECT_EQ(desktop.warnings[0].text, desktop.fontProblem);
    // Each warning is placed 100 pixels right of and below the window's top-left corner.
    EXPECT_EQ(desktop.warnings[0].topLeft, form->pos() + QPoint(100, 100));
    CloseWindow();

    // Old warnings are cleared so the second start is judged only by its own. Its file now holds
    // Count=1 from the first close, so it is not a first start, and the registration count must
    // stay at 1.
    desktop.warnings.clear();
    Start();
    EXPECT_EQ(desktop.fontRegistrations, 1);
    for (const auto& warning : desktop.warnings) {
        EXPECT_NE(warning.text, desktop.fontProblem);
    }
}

// Each case starts the window over one settings text, then checks the window and the file as the
// start left it.
TEST_F(Startup, LoadsEachSettingByItsRule) {
    const struct {
        const char* file;
        std::function<void(windows::MainWindow&, settings::SettingsFile&)> check;
    } cases[] = {
        {"[Settings]\nData=123\n",
         [](windows::MainWindow& f, settings::SettingsFile& s) {
             EXPECT_EQ(ReadSetting(s, "Count"), "11"); // a missing count reads as 10
             EXPECT_FALSE(f.ClipWarningShown());
             EXPECT_EQ(f.MonthStampNow(), 2612);
             EXPECT_EQ(f.MonthStampInstalled(), 1001);
             EXPECT_EQ(Child<QLineEdit>(f, "BarTextInput")->text(), "123");
             EXPECT_TRUE(Child<QRadioButton>(f, "SizeC")->isChecked()); // the default height letter
         }},
        {"[Settings]\nCount=0\nInstDt=1001\n[TipoftheDay]\nEnabled=0\n",
         [](windows::MainWindow& f, settings::SettingsFile& s) {
             // Count=0 is treated as a first start. The count becomes 1, InstDt is replaced, both
             // month stamps are 0 and the clip warning shows, as in the first-start test.
             EXPECT_EQ(ReadSetting(s, "Count"), "1");
             EXPECT_EQ(ReadSetting(s, "InstDt"), "2612");
             EXPECT_EQ(f.MonthStampNow(), 0);
             EXPECT_EQ(f.MonthStampInstalled(), 0);
             EXPECT_TRUE(f.ClipWarningShown());
         }},
        {"[Settings]\nCount=1\n",
         [](windows::MainWindow& f, settings::SettingsFile& s) {
             // Count=1 becomes 2 with no clip warning. Compare Count=2, which becomes 3 and does
             // show the warning.
             EXPECT_EQ(ReadSetting(s, "Count"), "2");
             EXPECT_FALSE(f.ClipWarningShown());
         }},
        {"[Settings]\nCount=2\nInstDt=0x5DC\n",
         [](windows::MainWindow& f, settings::SettingsFile& s) {
             EXPECT_EQ(ReadSetting(s, "Count"), "3");
             EXPECT_TRUE(f.ClipWarningShown());
             // InstDt is read as a hex number: 0x5DC = 5·256 + 13·16 + 12 = 1500.
             EXPECT_EQ(f.MonthStampInstalled(), 1500);
         }},
        {"[settings]\ncount=2147483647\n",
         [](windows::MainWindow&, settings::SettingsFile& s) {
             // The section and key match despite lower case. The largest int is read back
             // unchanged rather than wrapping after the increment.
             EXPECT_EQ(ReadSetting(s, "Count"), "2147483647");
         }},
        {"[Settings]\nType=e\nSupplemental=none\nFormat=BMP\nResolution=1200 "
         "dpi\nLabelSize=0\nHR=yes\n"
         "FontSize=b\nPointSize=4x\nDataSupplemental=5-4\nLabelExplain=0\n",
         [](windows::MainWindow& f, settings::SettingsFile&) {
             // Values that are not in their stored form still load, and this case fixes what each
             // one maps to. Lower-case e selects UPC-E, and FontSize=b selects SizeE.
             EXPECT_TRUE(Child<QRadioButton>(f, "UPCEButton")->isChecked());
             EXPECT_EQ(Child<QLabel>(f, "StaticText3")->text(),
                       "Enter the 7 or 11 digit UPC code here:");
             // Under UPC-E the human-readable box is hidden, but HR=yes still leaves it checked.
             EXPECT_FALSE(Child<QCheckBox>(f, "HumanReadable")->isVisible());
             EXPECT_TRUE(Child<QCheckBox>(f, "HumanReadable")->isChecked());
             // Supplemental=none in lower case does not select NoSupButton; the five-digit button
             // ends up checked.
             EXPECT_TRUE(Child<QRadioButton>(f, "Sup5DigButton")->isChecked());
             EXPECT_TRUE(Child<QLineEdit>(f, "BarSupInput")->isVisible());
             EXPECT_EQ(Child<QLineEdit>(f, "BarSupInput")->text(), "5-4");
             // Across these tests bmp, gif and jpg give filter indexes 1, 2 and 3. BMP in capitals
             // gives 4.
             EXPECT_EQ(f.Export().filterIndex, 4);
             // "1200 dpi" with a unit is not read as 1200; the window ends at Dpi300.
             EXPECT_EQ(f.Export().resolution, formats::ExportResolution::Dpi300);
             // LabelSize=0 gives 9, as does LabelSize=12 in the next case, while 7 is kept in the
             // close-and-restore test.
             EXPECT_EQ(f.Labels().labelSize, 9);
             EXPECT_FALSE(f.Labels().explainPaste);
             EXPECT_TRUE(Child<QRadioButton>(f, "SizeE")->isChecked());
             EXPECT_EQ(Child<QComboBox>(f, "PointSize")->currentText(), "4x");
         }},
        {"[Settings]\nType=A\nSupplemental=2 "
         "digit\nHR=0\nFontSize=A\nResolution=900\nFormat=jpg\nLabelSize=12\n"
         "Left=-5000\nTop=40\nHintsOff=1\n",
         [](windows::MainWindow& f, settings::SettingsFile&) {
             EXPECT_TRUE(Child<QRadioButton>(f, "UPCAButton")->isChecked());
             EXPECT_EQ(Child<QLabel>(f, "StaticText3")->text(),
                       "Enter your 11 or 12 digit UPC code:");
             EXPECT_TRUE(Child<QRadioButton>(f, "Sup2DigButton")->isChecked());
             EXPECT_FALSE(Child<QCheckBox>(f, "HumanReadable")->isChecked());
             EXPECT_TRUE(Child<QRadioButton>(f, "SizeA")->isChecked());
             EXPECT_EQ(f.Export().resolution, formats::ExportResolution::Dpi900);
             EXPECT_EQ(f.Export().filterIndex, 3);
             EXPECT_EQ(f.Labels().labelSize, 9);
             // A place off every screen moves the window whole onto the nearest one; the
             // offscreen platform's screen starts at (0, 0).
             EXPECT_EQ(f.pos(), QPoint(0, 40));
             EXPECT_TRUE(
                 QGuiApplication::primaryScreen()->availableGeometry().contains(f.frameGeometry()));
             EXPECT_TRUE(f.HintsOff());
         }},
        {"[Settings]\nSimple=2\nType=E\nSupplemental=5 digit\n[TipoftheDay]\nEnabled=1\n",
         [](windows::MainWindow& f, settings::SettingsFile& s) {
             // Simple=2 checks the Simple box. In Simple mode Type=E and the five-digit supplement
             // are overridden by UPC-A with no supplement, and GroupBox1 is hidden.
             EXPECT_TRUE(Child<QCheckBox>(f, "Simple")->isChecked());
             EXPECT_TRUE(Child<QRadioButton>(f, "UPCAButton")->isChecked());
             EXPECT_TRUE(Child<QRadioButton>(f, "NoSupButton")->isChecked());
             EXPECT_FALSE(Child<QGroupBox>(f, "GroupBox1")->isVisible());
             // The stored tip choice is applied after Simple mode and decides alone.
             EXPECT_TRUE(Child<QCheckBox>(f, "TipCheckBox")->isChecked());
             // Applying the stored tip choice leaves Enabled=1 in the file.
             EXPECT_EQ(s.ReadString("TipoftheDay", "Enabled", "?"), "1");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The previous start rewrote the file, at least its Count, so it is removed before each
        // case's text is set.
        files.RemoveFile(SettingsPath());
        // Warnings are never cleared here, so a warning raised by any case also fails the check
        // for every later case.
        desktop.errors.clear();
        SetSettingsFile(c.file);
        Start();
        auto settings = Settings();
        c.check(*form, settings);
        EXPECT_TRUE(desktop.errors.empty());
        EXPECT_TRUE(desktop.warnings.empty());
        // Destroying the window without closing it keeps the close's save out of the next case's
        // file.
        form.reset(); // no close: only the start-up is under test
    }
}

// The documents folder is gone and every write is refused, so making the Tallon folder fails when
// writing the settings file, and the window starts on its defaults.
TEST_F(Startup, AFolderThatCannotBeSetUpWarnsAndNothingIsWritten) {
    QDir(desktop.documents).removeRecursively();
    files.RefuseWrites();
    Start();
    EXPECT_FALSE(form->DocumentsFolderFound());
    ASSERT_EQ(desktop.warnings.size(), 1u);
    const QString folder = desktop.documents + "/Tallon/";
    EXPECT_EQ(desktop.warnings[0].text, "The folder " + folder +
                                            " cannot be made: unable to write to " + folder +
                                            "stripewelltips.ini: Read-only file system. Your "
                                            "settings will not be kept.");
    EXPECT_EQ(desktop.warnings[0].topLeft, form->pos() + QPoint(100, 100));
    EXPECT_TRUE(Child<QRadioButton>(*form, "UPCAButton")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(*form, "NoSupButton")->isChecked());
    EXPECT_FALSE(Child<QLineEdit>(*form, "BarSupInput")->isVisible());
    EXPECT_TRUE(Child<QRadioButton>(*form, "SizeD")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(*form, "HumanReadable")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(*form, "Simple")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(*form, "TipCheckBox")->isChecked());

    // With no usable folder, the close neither writes nor reads the file, even after the tip box
    // has changed.
    const int readsAtStart = files.Reads();
    Child<QCheckBox>(*form, "TipCheckBox")->setChecked(true);
    CloseWindow();
    EXPECT_TRUE(files.Writes().empty());
    EXPECT_EQ(files.Reads(), readsAtStart);
}

// An empty documents path with a reported problem counts as a missing folder. The problem's text
// gets a capital first letter and a full stop, followed by the sentence about the settings.
TEST_F(Startup, NoDocumentsLocationCountsAsAMissingFolder) {
    desktop.documents.clear();
    desktop.documentsProblem = QStringLiteral("no documents folder: the system reports none");
    Start();
    EXPECT_FALSE(form->DocumentsFolderFound());
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_EQ(desktop.warnings[0].text,
              "No documents folder: the system reports none. Your settings will not be kept.");
    CloseWindow();
    EXPECT_TRUE(files.Writes().empty());
}

// Sets an environment variable, or unsets it for a null value, until the end of the scope.
class ScopedVariable {
public:
    // The old value is taken with qgetenv, which gives a null array for an unset variable. This
    // lets the destructor tell unset apart from set-but-empty.
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name)
        , m_old(qgetenv(name)) {
        value.isNull() ? qunsetenv(name) : qputenv(name, value);
    }
    // Restores the variable exactly as it was before, unsetting it again if it was unset.
    ~ScopedVariable() { m_old.isNull() ? qunsetenv(m_name) : qputenv(m_name, m_old); }
    // Copying is deleted so the restore runs once per scope.
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // The name is not copied, so it must outlive the object; here it is always a string literal.
    const char* m_name;
    QByteArray m_old;
};

// The real desktop without a home folder, or with one whose documents folder cannot hold ours:
// the warning says what is wrong and that the settings will not be kept, and the window starts
// as without a documents folder, writing nothing anywhere. Without HOME the toolkit's documents
// folder would be /Documents.
TEST_F(Startup, NoHomeFolderOrOneThatCannotHoldOursIsSaidSo) {
    // Records whether /Documents existed already, so the check at the end only counts folders this
    // test made.
    const std::filesystem::path atRoot = "/Documents";
    const bool rootHadDocuments = std::filesystem::exists(atRoot);
    const QString missing = home.filePath(QStringLiteral("gone"));
    const QString blocked = home.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    // A plain file takes the place of the Documents folder, so nothing can be made under it.
    QFile documentsFile(blocked + QStringLiteral("/Documents"));
    ASSERT_TRUE(documentsFile.open(QIODevice::WriteOnly)); // a file where the folder goes
    documentsFile.close();
    const struct {
        QByteArray home; // null: not set
        QString warning;
    } cases[] = {
        {QByteArray(), "No home folder: HOME is not set. Your settings will not be kept."},
        {QFile::encodeName(missing), "No home folder: HOME ('" + missing +
                                         "') is not a folder. Your settings will not be kept."},
        {QFile::encodeName(blocked), "The folder " + blocked +
                                         "/Documents/Tallon/ cannot be made: a file is in the "
                                         "way. Your settings will not be kept."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.warning.toStdString());
        QString warning;
        // The real desktop shows its warning in a QMessageBox. Its text is caught here before the
        // fixture closes the box.
        answerModal = [&](QWidget& modal) {
            if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
                warning = box->text();
            }
        };
        {
            // Both variables are restored at the end of this block, after CloseWindow, so the
            // window's whole life runs under this case's environment.
            const ScopedVariable homeVariable("HOME", c.home);
            const ScopedVariable config("XDG_CONFIG_HOME",
                                        QFile::encodeName(home.filePath(QStringLiteral("config"))));
            platform::QtDesktop real;
            Start(real);
            EXPECT_FALSE(form->DocumentsFolderFound());
            CloseWindow();
        }
        // The warning is compared after the block, once the modal has been answered and closed.
        EXPECT_EQ(warning, c.warning);
        EXPECT_TRUE(files.Writes().empty());
    }
    // The HOME given as missing must not be created by the start.
    EXPECT_FALSE(QFileInfo::exists(missing));
    if (rootHadDocuments) {
        GTEST_LOG_(INFO) << atRoot << " was there before the test: not checked";
    } else {
        EXPECT_FALSE(std::filesystem::exists(atRoot));
        // A failed check may have left /Documents behind, so it is removed.
        std::filesystem::remove_all(atRoot); // what a failure made
    }
}

// The file exists but cannot be written. The load's first write, the new count, fails with an
// error, and the rest of the file is never applied: Type=E and Data=999 are not loaded, and the
// file is unchanged.
TEST_F(Startup, AReadOnlyFileStopsTheLoadAtTheFirstWrite) {
    const std::string content = "[Settings]\nCount=4\nType=E\nData=999\n";
    SetSettingsFile(content);
    files.RefuseWrites();
    Start();
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0].caption, "Build Stripewell");
    EXPECT_EQ(desktop.errors[0].text,
              "Unable to write to " + desktop.documents + "/Tallon/stripewelltips.ini.");
    EXPECT_TRUE(Child<QRadioButton>(*form, "UPCAButton")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextInput")->text(), "");
    EXPECT_EQ(SettingsText(), content);

    // The close fails the same way, and the window still closes.
    EXPECT_TRUE(form->close());
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(desktop.errors.size(), 2u);
    EXPECT_EQ(SettingsText(), content);
}

TEST_F(Startup, CloseSavesTheWindowStateAndTheNextStartRestoresIt) {
    // Count=3 makes this a normal start. The Resolution, Format and LabelSize values are expected
    // back unchanged after the close.
    SetSettingsFile("[Settings]\nCount=3\nResolution=900\nFormat=gif\nLabelSize=7\n"
                    "[TipoftheDay]\nEnabled=1\nPosition=4\n");
    Start();
    // The new count, and the tip box's handler as the box takes its stored choice.
    EXPECT_EQ(files.Writes().size(), 2u);
    Click("UPCEButton");
    Click("Sup2DigButton");
    Click("SizeB");
    Child<QComboBox>(*form, "PointSize")
        ->setEditText(QStringLiteral("5x")); // as typed: reported, and kept
    ASSERT_EQ(desktop.errors.size(), 1u);
    desktop.errors.clear();
    Child<QLineEdit>(*form, "BarTextInput")->setText(QStringLiteral("4252614"));
    Child<QLineEdit>(*form, "BarSupInput")->setText(QStringLiteral("05"));
    Child<QCheckBox>(*form, "TipCheckBox")->setChecked(false);
    form->move(120, 80);
    const std::size_t writesBefore = files.Writes().size();
    CloseWindow();
    EXPECT_EQ(files.Writes().size(), writesBefore + 1); // every key of the close in one write

    auto settings = Settings();
    // Count is 4: the start added one to 3, and the close does not add another.
    const std::pair<const char*, const char*> expected[] = {
        {"Left", "120"},
        {"Top", "80"},
        {"Type", "E"},
        {"HR", "1"},
        {"Supplemental", "2 digit"},
        {"FontSize", "B"},
        {"PointSize", "5x"},
        {"Resolution", "900"},
        {"Data", "4252614"},
        {"DataSupplemental", "05"},
        {"Simple", "0"},
        {"Format", "gif"},
        {"LabelSize", "7"},
        {"LabelExplain", "1"},
        {"Count", "4"},
    };
    for (const auto& [key, value] : expected) {
        EXPECT_EQ(ReadSetting(settings, key), value) << key;
    }
    EXPECT_EQ(settings.ReadString("TipoftheDay", "Enabled", "?"), "0");
    // The close changes Enabled but leaves Position as it was.
    EXPECT_EQ(settings.ReadString("TipoftheDay", "Position", "?"), "4");

    // The earlier CloseWindow destroyed the first window, so this builds a new one over the file
    // the close wrote.
    Start();
    EXPECT_TRUE(Child<QRadioButton>(*form, "UPCEButton")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(*form, "Sup2DigButton")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(*form, "SizeB")->isChecked());
    EXPECT_EQ(Child<QComboBox>(*form, "PointSize")->currentText(), "5x");
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextInput")->text(), "4252614");
    EXPECT_EQ(Child<QLineEdit>(*form, "BarSupInput")->text(), "05");
    EXPECT_EQ(form->Export().resolution, formats::ExportResolution::Dpi900);
    // gif gives filter index 2.
    EXPECT_EQ(form->Export().filterIndex, 2);
    EXPECT_EQ(form->Labels().labelSize, 7);
    EXPECT_EQ(form->pos(), QPoint(120, 80));
    EXPECT_TRUE(desktop.errors.empty());
}

} // namespace
} // namespace stripewell::testing

namespace stripewell::testing {
namespace {

// Any tip already shown is hidden first, so one left over from an earlier call cannot count. A
// tooltip help event is then sent two pixels inside the widget, and the result is true only if a
// tip is shown with the widget's own tooltip text.
bool HintShownFor(QWidget* widget) {
    QToolTip::hideText();
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), widget->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() && QToolTip::text() == widget->toolTip();
}

TEST_F(Startup, HintsOffSwitchesEveryHintOff) {
    // Count=3 avoids a first start and its tip warning, so only the hint behaviour differs between
    // the two starts.
    SetSettingsFile("[Settings]\nCount=3\n");
    Start();
    EXPECT_TRUE(HintShownFor(Child<QPushButton>(*form, "MakeButtonClick")));
    CloseWindow();

    // The close before this wrote the file, so it is replaced to set HintsOff=1.
    SetSettingsFile("[Settings]\nCount=3\nHintsOff=1\n");
    Start();
    EXPECT_FALSE(HintShownFor(Child<QPushButton>(*form, "MakeButtonClick")));
    // A second kind of control is checked too, since the switch is meant to cover every hint.
    EXPECT_FALSE(HintShownFor(Child<QLineEdit>(*form, "BarTextInput")));
}

} // namespace
} // namespace stripewell::testing
