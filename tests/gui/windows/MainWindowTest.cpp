// SPDX-License-Identifier: MIT
#include "install/InstallPaths.h"
#include "tests/gui/windows/WindowFixture.h"

#include <QFontInfo>
#include <QMenuBar>

namespace stripewell::testing {
namespace {

// Fixture for the main window. The settings turn the tip of the day off, and SimpleModeOnAndOff
// reads that key back after changing it.
class MainWindow : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The settings also carry an InstDt key, whose value this file never checks.
        SetSettingsFile("[Settings]\nCount=5\nInstDt=2612\nFontSize=D\n[TipoftheDay]\nEnabled=0\n");
        Start();
    }
};

TEST_F(MainWindow, InitialLayoutAndStates) {
    EXPECT_EQ(form->windowTitle(), "Stripewell");
    EXPECT_TRUE(Child<QRadioButton>(*form, "UPCAButton")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(*form, "NoSupButton")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(*form, "SizeD")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(*form, "HumanReadable")->isChecked());
    EXPECT_EQ(Child<QComboBox>(*form, "PointSize")->currentText(), "48");
    EXPECT_FALSE(Child<QLineEdit>(*form, "BarSupInput")->isVisible());
    EXPECT_FALSE(Child<QLabel>(*form, "StaticText7")->isVisible());
    EXPECT_EQ(Focused(), Child<QLineEdit>(*form, "BarTextInput"));
    EXPECT_FALSE(form->BarCodeMade());

    // A client area of 445 x 379 inside a 5-pixel border, which the user cannot resize, with the
    // menu bar above it. The controls' places in it are checked by
    // WindowLayout.EveryWindowShowsItsControlsWholeAndApart.
    const int menuBar = Child<QMenuBar>(*form, "MenuBar")->height();
    EXPECT_GT(menuBar, 0);
    EXPECT_EQ(Child<QWidget>(*form, "ClientArea")->geometry(), QRect(5, menuBar + 5, 445, 379));
    // 445 plus 5 pixels on each side gives 455. 379 plus 5 on each side gives 389, with the menu
    // bar added on top.
    EXPECT_EQ(form->size(), QSize(455, 389 + menuBar));
    // Equal minimum and maximum sizes are what make the window impossible to resize.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // Click focus only keeps the data output box out of the Tab chain checked in the next test.
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextOut")->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(Child<QPushButton>(*form, "MakeButtonClick")->toolTip(),
              "Create a bar code from the data you entered above");
    // The tooltip stays up for 6000 milliseconds.
    EXPECT_EQ(Child<QPushButton>(*form, "MakeButtonClick")->toolTipDuration(), 6000);
    EXPECT_FALSE(Child<QPushButton>(*form, "MakeButtonClick")->isDefault());
}

TEST_F(MainWindow, TabOrderFollowsTheWindowsReadingOrder) {
    const char* order[] = {"BarTextInput",    "BarCodeOut",      "PrintButtonClick",
                           "CopytoClipBoard", "MakeButtonClick", "UPCAButton"};
    Child<QLineEdit>(*form, "BarTextInput")->setFocus();
    // The loop starts at 1 because the first entry gets the focus directly. WaitFor is used
    // because a focus change may arrive only after events are processed. On failure, the message
    // names the previous widget and the one that actually got the focus.
    for (std::size_t i = 1; i < std::size(order); ++i) {
        QTest::keyClick(Focused(), Qt::Key_Tab);
        ASSERT_TRUE(WaitFor([&] {
            return Focused() && Focused()->objectName() == QLatin1String(order[i]);
        })) << "after "
            << order[i - 1] << " came " << (Focused() ? Focused()->objectName().toStdString() : "");
    }
}

TEST_F(MainWindow, MakeShowsEveryKindOfBarCodeInItsFamily) {
    // Each case selects a type, a supplement and a height, sets human-readable, types a number and
    // a supplement, then expects a data string and a font family. The expected families combine
    // type and height letter, with Plain when human-readable is off.
    const struct {
        const char* type;
        const char* supplement;
        const char* height;
        bool hr;
        const char* number;
        const char* supplementText;
        const char* data;
        const char* family;
    } cases[] = {
        {"UPCAButton", "NoSupButton", "SizeD", true, "7 12345-67890", "", " (BCDEF|67890U",
         "UPCA d Ferrule"},
        {"UPCAButton", "Sup5DigButton", "SizeA", false, "71234567890", "54 495",
         " (BCDEF|67890U /f.e.u.j.v", "UPCA a Plain Ferrule"},
        {"UPCAButton", "Sup2DigButton", "SizeE", true, "712345678904", "12", " (BCDEF|67890U /b.c",
         "UPCA e Ferrule"},
        {"UPCEButton", "Sup2DigButton", "SizeC", true, "4252614", "05", " 0[UCVSGB] /a.v",
         "UPCE c Ferrule"},
        {"UPCEButton", "NoSupButton", "SizeB", true, "04210000526", "", " [UCVSGB]4",
         "UPCE b Ferrule"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Click(c.type);
        Click(c.supplement);
        Click(c.height);
        // The human-readable box is clicked only when it is shown and differs from the case. For
        // UPC-E it is hidden, as HandlersAndTheMadeState shows, so those cases skip it.
        if (Child<QCheckBox>(*form, "HumanReadable")->isVisible() &&
            Child<QCheckBox>(*form, "HumanReadable")->isChecked() != c.hr) {
            Click("HumanReadable");
        }
        // Set before Make so the sample must be styled at 52 points, not at the default 48.
        Child<QComboBox>(*form, "PointSize")->setEditText(QStringLiteral("52"));
        Make(QString::fromUtf8(c.number), QString::fromUtf8(c.supplementText));
        EXPECT_TRUE(form->BarCodeMade());
        EXPECT_EQ(Child<QLineEdit>(*form, "BarTextOut")->text(), QString::fromUtf8(c.data));
        EXPECT_EQ(Child<QTextEdit>(*form, "BarCodeOut")->toPlainText(), QString::fromUtf8(c.data));
        EXPECT_EQ(SampleFamily(), QString::fromUtf8(c.family));
        // Drawn with our own font, not a stand-in.
        EXPECT_EQ(QFontInfo(SampleFormat().font()).family(), QString::fromUtf8(c.family));
        EXPECT_EQ(SampleFormat().fontPointSize(), 52);
        // The number box is left holding only the digits. For example, "7 12345-67890" becomes
        // 71234567890.
        EXPECT_EQ(Child<QLineEdit>(*form, "BarTextInput")->text(),
                  QString::fromUtf8(c.number).remove(QRegularExpression(QStringLiteral("\\D"))));
        EXPECT_EQ(Focused(), Child<QLineEdit>(*form, "BarTextInput"));
    }
    // No valid case beeps, across all five makes.
    EXPECT_EQ(desktop.beeps, 0);
}

TEST_F(MainWindow, InputErrorsShowInTheSampleBox) {
    Make(QStringLiteral("71234567890"));
    ASSERT_TRUE(form->BarCodeMade());

    Click("Sup5DigButton");
    // Both boxes are cleaned of non-digits, which leaves the supplement 5449, one digit short of
    // five. The error text replaces the sample in Arial 12, the made state is cleared and the
    // output box is emptied.
    Make(QStringLiteral("7123-4567890"), QStringLiteral("54-49"));
    EXPECT_FALSE(form->BarCodeMade());
    EXPECT_EQ(Child<QTextEdit>(*form, "BarCodeOut")->toPlainText(),
              "This supplemental code must be 5 digits long");
    EXPECT_EQ(SampleFamily(), "Arial");
    EXPECT_EQ(SampleFormat().fontPointSize(), 12);
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextOut")->text(), "");
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextInput")->text(), "71234567890");
    EXPECT_EQ(Child<QLineEdit>(*form, "BarSupInput")->text(), "5449");
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_EQ(Focused(), Child<QLineEdit>(*form, "BarTextInput"));

    // With no digits, the number box is emptied. The supplement keeps its text, and errors go only
    // to the sample box, never to the error dialog.
    Make(QStringLiteral("no digits"), QStringLiteral("1"));
    EXPECT_EQ(Child<QTextEdit>(*form, "BarCodeOut")->toPlainText(), "Error, no number to bar code");
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextInput")->text(), "");
    EXPECT_EQ(Child<QLineEdit>(*form, "BarSupInput")->text(), "1"); // the supplement was never read
    EXPECT_EQ(desktop.beeps, 2);
    EXPECT_TRUE(desktop.errors.empty());
}

// A point size that is not a number raises the error dialog once during Make.
TEST_F(MainWindow, PointSizeThatIsNoNumberGoesToTheErrorBoxAndKeepsTheSample) {
    Make(QStringLiteral("71234567890"));
    Child<QComboBox>(*form, "PointSize")->setEditText(QStringLiteral("4x"));
    desktop.errors.clear();
    Make(QStringLiteral("0-4210000526"));
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0].caption, "Build Stripewell");
    EXPECT_EQ(desktop.errors[0].text, "''4x'' is not a valid integer value.");
    // The number box is still cleaned, but the made state and both result boxes keep the previous
    // code's data. No beep is given.
    EXPECT_TRUE(form->BarCodeMade());
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextOut")->text(), " (BCDEF|67890U");
    EXPECT_EQ(Child<QTextEdit>(*form, "BarCodeOut")->toPlainText(), " (BCDEF|67890U");
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextInput")->text(), "04210000526");
    EXPECT_EQ(desktop.beeps, 0);
}

TEST_F(MainWindow, HandlersAndTheMadeState) {
    // Each row optionally clicks one control before Make, then clicks another. It then checks the
    // made state, the prompt label and the visibility of the human-readable and supplement
    // controls.
    const struct {
        const char* before; // clicked before Make, or nullptr
        const char* click;
        bool madeAfter;
        const char* prompt; // caption of StaticText3 afterwards, or nullptr when unchanged
        bool hrVisible;
        bool supplementVisible;
    } rows[] = {
        {nullptr, "UPCEButton", false, "Enter the 7 or 11 digit UPC code here:", false, false},
        {"UPCEButton", "UPCAButton", false, "Enter the 11 digit UPC code here:", true, false},
        {nullptr, "UPCAButton", true, nullptr, true, false}, // already selected: nothing runs
        {nullptr, "Sup2DigButton", false, nullptr, true, true},
        {nullptr, "Sup5DigButton", false, nullptr, true, true},
        {"Sup2DigButton", "NoSupButton", false, nullptr, true, false},
        {nullptr, "HumanReadable", false, nullptr, true, false},
        {nullptr, "SizeB", true, nullptr, true, false},
        {nullptr, "SizeD", true, nullptr, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.before ? row.before : "") + " then " + row.click);
        // A fresh window per row, so the rows do not affect one another.
        CloseWindow();
        Start();
        if (row.before != nullptr) {
            Click(row.before);
        }
        // The number suits the selected type: 11 digits for UPC-A and 7 for UPC-E. The supplement
        // 12 is passed in every row.
        Make(Child<QRadioButton>(*form, "UPCAButton")->isChecked() ? QStringLiteral("71234567890")
                                                                   : QStringLiteral("4252614"),
             QStringLiteral("12"));
        ASSERT_TRUE(form->BarCodeMade());
        const QString data = Child<QLineEdit>(*form, "BarTextOut")->text();
        const QString prompt = Child<QLabel>(*form, "StaticText3")->text();
        // The focus is moved away so the later check shows that the handler put it back in the
        // number box.
        Child<QLineEdit>(*form, "BarSupInput")->setFocus();

        Click(row.click);
        EXPECT_EQ(form->BarCodeMade(), row.madeAfter);
        // When the click clears the made state, both result boxes must be empty. Otherwise they
        // must keep the data made before.
        EXPECT_EQ(Child<QLineEdit>(*form, "BarTextOut")->text(), row.madeAfter ? data : QString());
        EXPECT_EQ(Child<QTextEdit>(*form, "BarCodeOut")->toPlainText(),
                  row.madeAfter ? data : QString());
        EXPECT_EQ(Child<QLabel>(*form, "StaticText3")->text(),
                  row.prompt ? QString::fromUtf8(row.prompt) : prompt);
        EXPECT_EQ(Child<QCheckBox>(*form, "HumanReadable")->isVisible(), row.hrVisible);
        EXPECT_EQ(Child<QLineEdit>(*form, "BarSupInput")->isVisible(), row.supplementVisible);
        EXPECT_EQ(Child<QLabel>(*form, "StaticText7")->isVisible(), row.supplementVisible);
        // Skipped for clicking the already checked UPC-A with nothing clicked before, because no
        // handler runs to move the focus.
        if (std::string_view(row.click) != "UPCAButton" || row.before) {
            EXPECT_EQ(Focused(), Child<QLineEdit>(*form, "BarTextInput"));
        }
    }
}

TEST_F(MainWindow, HeightChangeRestylesTheSampleInItsNewFamily) {
    Make(QStringLiteral("71234567890"));
    // Changing the height keeps the made code and restyles the sample in the family for height B.
    Click("SizeB");
    EXPECT_EQ(SampleFamily(), "UPCA b Ferrule");
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextOut")->text(), " (BCDEF|67890U");

    // Typed into the sample: the box shows the data string again in the new style.
    Child<QTextEdit>(*form, "BarCodeOut")->setPlainText(QStringLiteral("scribble"));
    // Although the sample was edited, the height change puts the data string back. The point size
    // stays at the default 48.
    Click("SizeE");
    EXPECT_EQ(Child<QTextEdit>(*form, "BarCodeOut")->toPlainText(), " (BCDEF|67890U");
    EXPECT_EQ(SampleFamily(), "UPCA e Ferrule");
    EXPECT_EQ(SampleFormat().fontPointSize(), 48);
    EXPECT_TRUE(form->BarCodeMade());
}

TEST_F(MainWindow, PointSizeTypingRestylesFromEighteenOn) {
    Make(QStringLiteral("71234567890"));
    QLineEdit* edit = Child<QComboBox>(*form, "PointSize")->lineEdit();
    Child<QComboBox>(*form, "PointSize")->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);

    // Sizes below 18 do not restyle while typing: after 1 and after 17 the sample stays at 48. The
    // focus also stays in the point-size box, as the combo or its line edit.
    QTest::keyClicks(edit, QStringLiteral("1"));
    EXPECT_EQ(SampleFormat().fontPointSize(), 48);
    EXPECT_TRUE(Focused() == Child<QComboBox>(*form, "PointSize") || Focused() == edit);
    QTest::keyClicks(edit, QStringLiteral("7"));
    EXPECT_EQ(SampleFormat().fontPointSize(), 48);
    EXPECT_NE(Focused(), Child<QLineEdit>(*form, "BarTextInput"));

    edit->selectAll();
    // At 18 the sample is restyled and the focus jumps to the number box.
    QTest::keyClicks(edit, QStringLiteral("18"));
    EXPECT_EQ(SampleFormat().fontPointSize(), 18);
    EXPECT_EQ(Focused(), Child<QLineEdit>(*form, "BarTextInput"));
    EXPECT_TRUE(desktop.errors.empty());

    Child<QComboBox>(*form, "PointSize")->setFocus();
    edit->selectAll();
    // Typing the x raises the error dialog. The sample keeps 18 and the made state survives.
    QTest::keyClicks(edit, QStringLiteral("4x"));
    ASSERT_FALSE(desktop.errors.empty());
    EXPECT_EQ(desktop.errors.back().text, "''4x'' is not a valid integer value.");
    EXPECT_EQ(SampleFormat().fontPointSize(), 18);
    EXPECT_TRUE(form->BarCodeMade());

    // Leaving the box restyles with whatever integer it holds.
    desktop.errors.clear();
    Child<QComboBox>(*form, "PointSize")->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("5"));
    EXPECT_EQ(SampleFormat().fontPointSize(), 18);
    // The supplement box is hidden with no supplement chosen, so it is shown first; a hidden
    // widget does not take the focus. Moving the focus there leaves the point-size box, which
    // restyles with the 5 it holds, though 5 is below 18.
    Child<QLineEdit>(*form, "BarSupInput")->show();
    Child<QLineEdit>(*form, "BarSupInput")->setFocus();
    EXPECT_EQ(SampleFormat().fontPointSize(), 5);
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(MainWindow, SimpleModeOnAndOff) {
    Click("UPCEButton");
    Click("Sup5DigButton");
    Make(QStringLiteral("4252614"), QStringLiteral("54495"));
    ASSERT_TRUE(form->BarCodeMade());
    // Ticking the tip box writes Enabled=1 to the settings at once.
    Child<QCheckBox>(*form, "TipCheckBox")->setChecked(true);
    ASSERT_EQ(Settings().ReadString("TipoftheDay", "Enabled", "?"), "1");

    // Simple mode forces UPC-A with no supplement, clears the made code and unticks the tip box,
    // which writes Enabled=0.
    Click("Simple");
    EXPECT_EQ(Child<QLabel>(*form, "Label1")->text(),
              "Control the height and width of your UPC-A bar code");
    EXPECT_TRUE(Child<QRadioButton>(*form, "UPCAButton")->isChecked());
    EXPECT_TRUE(Child<QRadioButton>(*form, "NoSupButton")->isChecked());
    EXPECT_FALSE(form->BarCodeMade());
    EXPECT_EQ(Child<QTextEdit>(*form, "BarCodeOut")->toPlainText(), "");
    EXPECT_FALSE(Child<QLineEdit>(*form, "BarSupInput")->isVisible());
    EXPECT_FALSE(Child<QCheckBox>(*form, "TipCheckBox")->isChecked());
    EXPECT_EQ(Settings().ReadString("TipoftheDay", "Enabled", "?"), "0");
    for (const char* hidden : {"GroupBox1", "GroupBox2", "TipCheckBox", "SpeedButton1",
                               "SpeedButton2", "StaticText2", "SpeedButton3", "HumanReadable"}) {
        EXPECT_FALSE(Find<QWidget>(hidden)->isVisible()) << hidden;
    }
    // In simple mode the height and size groups shift left to x 7 and 84. Leaving simple mode puts
    // them back at 137 and 214.
    EXPECT_EQ(Child<QGroupBox>(*form, "GroupBox3")->x(), 7);
    EXPECT_EQ(Child<QGroupBox>(*form, "GroupBox4")->x(), 84);
    EXPECT_EQ(Child<QLabel>(*form, "StaticText3")->text(), "Enter the 11 digit UPC code here:");

    // HR was unticked while hidden: leaving Simple mode ticks it, which empties the results.
    Child<QCheckBox>(*form, "HumanReadable")->setChecked(false);
    Make(QStringLiteral("71234567890"));
    ASSERT_TRUE(form->BarCodeMade());
    Click("Simple");
    EXPECT_EQ(Child<QLabel>(*form, "Label1")->text(),
              "Control the type, height, and width of your bar code");
    EXPECT_TRUE(Child<QCheckBox>(*form, "HumanReadable")->isVisible());
    EXPECT_TRUE(Child<QCheckBox>(*form, "HumanReadable")->isChecked());
    EXPECT_FALSE(form->BarCodeMade());
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextOut")->text(), "");
    EXPECT_EQ(Child<QGroupBox>(*form, "GroupBox3")->x(), 137);
    EXPECT_EQ(Child<QGroupBox>(*form, "GroupBox4")->x(), 214);
    EXPECT_FALSE(Child<QCheckBox>(*form, "TipCheckBox")->isChecked()); // not restored
    EXPECT_TRUE(Child<QRadioButton>(*form, "UPCAButton")->isChecked());
    for (const char* shown :
         {"GroupBox1", "GroupBox2", "TipCheckBox", "SpeedButton1", "StaticText2"}) {
        EXPECT_TRUE(Find<QWidget>(shown)->isVisible()) << shown;
    }
}

TEST_F(MainWindow, F1InTheNumberBoxOpensTheHelpPages) {
    Make(QStringLiteral("71234567890"));
    // F1 in the supplement box opens nothing.
    QTest::keyClick(Child<QLineEdit>(*form, "BarSupInput"), Qt::Key_F1);
    EXPECT_TRUE(desktop.opened.empty());
    // Shift+Ctrl+F1 in the number box opens the help.
    QTest::keyClick(Child<QLineEdit>(*form, "BarTextInput"), Qt::Key_F1,
                    Qt::ShiftModifier | Qt::ControlModifier);
    ASSERT_EQ(desktop.opened.size(), 1u);
    // The installation's help, whatever the current directory.
    EXPECT_EQ(desktop.opened[0].target,
              QFile::decodeName(QByteArray::fromStdString(install::DataFolder().string())) +
                  "/help/index.html");
    // The help page must exist in the installation, and the made code and the focus are kept.
    EXPECT_TRUE(QFileInfo::exists(desktop.opened[0].target));
    EXPECT_TRUE(form->BarCodeMade());
    EXPECT_EQ(Focused(), Child<QLineEdit>(*form, "BarTextInput"));
}

TEST_F(MainWindow, TabLandsOnTheCheckedButtonOfEachGroup) {
    auto tabFrom = [&](const char* from) {
        // TabFocusReason makes the widget act as if it was reached by Tab. processEvents lets the
        // next focus change settle before its name is read, and an empty name means nothing has
        // the focus.
        Child<QWidget>(*form, from)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(Focused(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        return Focused() ? Focused()->objectName().toStdString() : std::string();
    };
    // As built: D is the checked height, and no height button has had the focus yet.
    EXPECT_EQ(tabFrom("NoSupButton"), "SizeD");
    // Tab enters the type group on its checked button, UPCAButton.
    EXPECT_EQ(tabFrom("MakeButtonClick"), "UPCAButton");
    EXPECT_EQ(tabFrom("UPCAButton"), "NoSupButton");
    // A button that had the focus is no tab stop once another of its group is checked.
    Click("SizeA");
    Click("Sup2DigButton");
    Click("SizeE");
    // After A then E were clicked, only the checked E is a stop in the height group. The same
    // holds for the checked Sup2DigButton in the supplement group.
    EXPECT_EQ(tabFrom("Sup2DigButton"), "SizeE");
    EXPECT_EQ(tabFrom("UPCAButton"), "Sup2DigButton");
}

TEST_F(MainWindow, ARestyleLeavesNoSelectionAndTheNewStyle) {
    Make(QStringLiteral("71234567890"));
    auto* sample = Child<QTextEdit>(*form, "BarCodeOut");
    Click("SizeB");
    EXPECT_FALSE(sample->textCursor().hasSelection());
    EXPECT_EQ(SampleFamily(), "UPCA b Ferrule");
    Child<QComboBox>(*form, "PointSize")->setEditText(QStringLiteral("56"));
    EXPECT_FALSE(sample->textCursor().hasSelection());
    EXPECT_EQ(SampleFormat().fontPointSize(), 56);
    // Made() records the family, point size and height of the last restyle, so later actions use
    // the current style.
    EXPECT_EQ(form->Made().FontFamily, "UPCA b Ferrule");
    EXPECT_EQ(form->Made().PointSizeValue, 56);
    EXPECT_EQ(form->Made().Height, BarHeight::B);
}

// An error inside a handler ends the action that caused it: leaving the point-size box with a
// text that is no number reports once, and the Make that moved the focus does not run.
TEST_F(MainWindow, AnErrorOnLeavingThePointSizeBoxEndsTheMakeThatLeftIt) {
    Make(QStringLiteral("71234567890"));
    ASSERT_TRUE(form->BarCodeMade());
    auto* pointSize = Child<QComboBox>(*form, "PointSize");
    pointSize->setFocus();
    ASSERT_TRUE(WaitFor([&] { return pointSize->hasFocus(); }));
    // End followed by two Backspaces removes the default 48. Typing 4x then raises exactly one
    // error, at the x.
    QTest::keyClick(pointSize->lineEdit(), Qt::Key_End);
    QTest::keyClick(pointSize->lineEdit(), Qt::Key_Backspace);
    QTest::keyClick(pointSize->lineEdit(), Qt::Key_Backspace);
    QTest::keyClicks(pointSize->lineEdit(), QStringLiteral("4x"));
    ASSERT_EQ(pointSize->currentText(), "4x");
    ASSERT_EQ(desktop.errors.size(), 1u) << "typing the x";
    desktop.errors.clear();
    // setText leaves the focus in the point-size box. The space in the number would show whether
    // the Make went on to clean it.
    Child<QLineEdit>(*form, "BarTextInput")->setText(QStringLiteral("7 1234567890"));
    ASSERT_EQ(Focused(), pointSize) << (Focused() ? Focused()->objectName().toStdString() : "");

    // What Alt+M does: the button clicks itself without taking the focus first.
    auto* make = Child<QPushButton>(*form, "MakeButtonClick");
    make->click();
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_EQ(desktop.errors[0].text, "''4x'' is not a valid integer value.");
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextInput")->text(), "7 1234567890"); // not cleaned
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextOut")->text(), " (BCDEF|67890U");
    EXPECT_TRUE(form->BarCodeMade());

    // Pressed again, from the number box: the Make runs and stops at the point size, once.
    make->click();
    // One more error, not two: the box still holds 4x, so this Make also stops at the point size.
    EXPECT_EQ(desktop.errors.size(), 2u);
}

} // namespace
} // namespace stripewell::testing
