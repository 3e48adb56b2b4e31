// SPDX-License-Identifier: MIT
#include "install/InstallPaths.h"
#include "tests/gui/windows/WindowFixture.h"
#include "windows/ProductInfo.h"

#include <QFileInfo>
#include <QTextEdit>

namespace stripewell::testing {
namespace {

QString DataFolder() {
    // The install data folder converted with QFile::decodeName, so it compares equal to the paths
    // the window reports.
    return QFile::decodeName(QByteArray::fromStdString(install::DataFolder().string()));
}

// Builds a settings file with tips 0 to 11, each with the text "tip i". The given text goes in the
// [TipoftheDay] section and must end with a newline, because [Tips] follows straight after it.
std::string TwelveTips(std::string_view tipoftheDay) {
    std::string file =
        "[Settings]\nCount=5\nInstDt=2612\n[TipoftheDay]\n" + std::string(tipoftheDay) + "[Tips]\n";
    for (int i = 0; i < 12; ++i) {
        file += std::to_string(i) + "=tip " + std::to_string(i) + "\n";
    }
    return file;
}

// One look at the tip window. The defaulted == lets whole sequences of looks be compared with
// EXPECT_EQ.
struct TipView {
    QString label;
    QString memo;
    bool operator==(const TipView&) const = default;
};
// Lets googletest print a TipView in failure messages as "label / memo".
void PrintTo(const TipView& view, std::ostream* out) {
    *out << view.label.toStdString() << " / " << view.memo.toStdString();
}

// Reads the tip window's label and the plain text of its memo.
TipView Look(QWidget& tipWindow) {
    return {Child<QLabel>(tipWindow, "TipLabel")->text(),
            Child<QTextEdit>(tipWindow, "Memo1")->toPlainText()};
}

void Press(QWidget& window, const char* name) {
    QTest::mouseClick(Child<QAbstractButton>(window, name), Qt::LeftButton);
}

using HelpWindows = WindowFixture;

TEST_F(HelpWindows, TipsButtonStepsForwardAndBackAcrossTheEnds) {
    // Position=11 with Maximum=11 opens on the last tip: index 11, shown as "Tip 12 of 12".
    SetSettingsFile(TwelveTips("Enabled=0\nPosition=11\nMaximum=11\n"));
    Start();
    std::vector<TipView> seen;
    QPoint place;
    // The fixture's answer for modal windows. Here it steps forward past the end, which wraps to
    // tip 0, then back, which wraps to tip 11, then exits.
    answerModal = [&](QWidget& tips) {
        place = tips.pos();
        seen.push_back(Look(tips));
        Press(tips, "NextTip");
        seen.push_back(Look(tips));
        Press(tips, "SpeedButton1");
        seen.push_back(Look(tips));
        Press(tips, "ExitTips");
    };
    Click("SpeedButton1");
    EXPECT_EQ(modals, std::vector<QString>{"TTip"});
    EXPECT_EQ(seen, (std::vector<TipView>{{"Tip 12 of 12", "tip 11"},
                                          {"Tip 1 of 12", "tip 0"},
                                          {"Tip 12 of 12", "tip 11"}}));
    EXPECT_EQ(place, form->pos() + QPoint(80, 100));
    // The window closed on tip 11 and the stored Position is 12. The next opening then shows tip
    // 0.
    EXPECT_EQ(Settings().ReadString("TipoftheDay", "Position", "?"), "12");
    EXPECT_EQ(form->focusWidget(), Child<QLineEdit>(*form, "BarTextInput"));

    // The next opening goes on where the last one ended.
    Click("SpeedButton1");
    // The answer is the same on the second opening. Only its first look is checked here, because
    // that is where the stored position shows.
    EXPECT_EQ(seen.at(3), (TipView{"Tip 1 of 12", "tip 0"}));
    EXPECT_TRUE(desktop.warnings.empty());
}

TEST_F(HelpWindows, AFailedStepWarnsAndKeepsTheTipNumber) {
    // Without a Position, the window opens on tip 0.
    SetSettingsFile(TwelveTips("Enabled=0\nMaximum=11\n"));
    Start();
    std::vector<TipView> seen;
    answerModal = [&](QWidget& tips) {
        seen.push_back(Look(tips));
        // The file now has a Position but no [Tips], so the step forward warns that the tips file
        // is bad. The memo is emptied and the label keeps "Tip 1 of 12".
        SetSettingsFile("[TipoftheDay]\nPosition=3\n"); // the tips are gone
        Press(tips, "NextTip");
        seen.push_back(Look(tips));
        // Now the [TipoftheDay] section is gone too, so the step back warns that the tips file
        // could not be found.
        SetSettingsFile("[Settings]\nCount=5\n"); // and the store with them
        Press(tips, "SpeedButton1");
        seen.push_back(Look(tips));
    };
    Click("SpeedButton1");
    EXPECT_EQ(seen, (std::vector<TipView>{
                        {"Tip 1 of 12", "tip 0"}, {"Tip 1 of 12", ""}, {"Tip 1 of 12", ""}}));
    ASSERT_EQ(desktop.warnings.size(), 2u);
    EXPECT_EQ(desktop.warnings[0].text,
              "The Tip-of-the-Day file is bad! Please re-install this product.");
    EXPECT_EQ(desktop.warnings[1].text,
              "The Tip-of-the-Day file could not be found! Please re-install this product.");
    for (const auto& warning : desktop.warnings) {
        EXPECT_EQ(warning.topLeft, form->pos() + QPoint(100, 100));
    }
    // The failed steps write nothing, so the file still holds exactly what the answer last wrote.
    EXPECT_EQ(SettingsText(), "[Settings]\nCount=5\n");
}

TEST_F(HelpWindows, TheTipWindowBeforeAnyTipAndWithARefusedWrite) {
    SetSettingsFile(TwelveTips("Enabled=0\n"));
    Start();
    // Every write to the settings store fails from here on, including the write of the new tip
    // position when the window opens.
    files.RefuseWrites();
    std::vector<TipView> seen;
    answerModal = [&](QWidget& tips) { seen.push_back(Look(tips)); };
    Click("SpeedButton1");
    // The write of the new position fails: the step ends in the error box, nothing shown.
    EXPECT_EQ(seen, (std::vector<TipView>{{"", "A helpfull hint goes here."}}));
    // Exactly one error box is raised, and its text names the file that could not be written.
    ASSERT_EQ(desktop.errors.size(), 1u);
    EXPECT_TRUE(desktop.errors[0].text.startsWith("Unable to write to "))
        << desktop.errors[0].text.toStdString();
}

// The last step of the start-up: the reminder when due, else the tip of the day.
TEST_F(HelpWindows, StartUpShowsTheReminderOrTheTipOfTheDay) {
    // Turns the tip of the day on, with a single tip.
    const std::string tips = "[TipoftheDay]\nEnabled=1\n[Tips]\n0=first\n";
    const struct {
        // The source line, used only to trace which case failed.
        int line;
        std::string file;
        QDate today;
        // A null answer means the reminder is not expected to appear.
        const char* answer; // the reminder's button pressed, if it shows
        std::vector<QString> shown;
        const char* instDt; // afterwards
        bool tipBox;
    } cases[] = {
        {__LINE__,
         "[Settings]\nCount=5\nInstDt=1504\n" + tips,
         {2016, 3, 9},
         nullptr,
         {"TTip"},
         "1504",
         true},
        {__LINE__,
         "[Settings]\nCount=5\nInstDt=1504\n" + tips,
         {2016, 5, 9},
         "NoUpdate",
         {"TForm4"},
         "1504",
         true},
        {__LINE__,
         "[Settings]\nCount=5\nInstDt=1504\n" + tips,
         {2016, 5, 9},
         "CheckUpdate",
         {"TForm4"},
         "1504",
         true},
        {__LINE__,
         "[Settings]\nCount=5\nInstDt=1504\n" + tips,
         {2016, 5, 9},
         "StopUpdateCheck",
         {"TForm4"},
         "1605",
         true},
        {__LINE__,
         "[Settings]\nCount=5\nInstDt=1504\n[TipoftheDay]\nEnabled=0\n",
         {2016, 5, 9},
         "NoUpdate",
         {"TForm4"},
         "1504",
         false},
        // A missing stamp reads as 1001; a first start and a count of 0 never remind.
        {__LINE__,
         "[Settings]\nCount=5\n" + tips,
         {2011, 2, 1},
         "NoUpdate",
         {"TForm4"},
         "<missing>",
         true},
        {__LINE__,
         "[Settings]\nCount=5\n" + tips,
         {2011, 1, 1},
         nullptr,
         {"TTip"},
         "<missing>",
         true},
        {__LINE__, tips, {2016, 5, 9}, nullptr, {"TTip"}, "1605", true},
        {__LINE__,
         "[Settings]\nCount=0\nInstDt=1001\n" + tips,
         {2016, 5, 9},
         nullptr,
         {"TTip"},
         "1605",
         true},
    };
    // Each case starts from a removed settings file and cleared records, then destroys the window
    // at the end so the next Start builds a new one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        files.RemoveFile(SettingsPath());
        desktop.opened.clear();
        modals.clear();
        SetSettingsFile(c.file);
        desktop.today = c.today;
        QPoint reminderPlace;
        QWidget* reminderFocus = nullptr;
        // Only the reminder, TForm4, is answered. Other modals such as TTip get no action here.
        answerModal = [&](QWidget& modal) {
            if (modal.objectName() == "TForm4") {
                reminderPlace = modal.pos();
                reminderFocus = modal.focusWidget();
                Press(modal, c.answer);
            }
        };
        Start();
        EXPECT_EQ(modals, c.shown);
        EXPECT_EQ(Settings().ReadString("Settings", "InstDt", "<missing>"), c.instDt);
        // The tip box follows Enabled in [TipoftheDay], whether or not the reminder took the place
        // of the tip window.
        EXPECT_EQ(Child<QCheckBox>(*form, "TipCheckBox")->isChecked(), c.tipBox);
        if (c.answer != nullptr) {
            // The reminder opens at 80 across and 65 down from the window, with focus on
            // CheckUpdate.
            EXPECT_EQ(reminderPlace, form->pos() + QPoint(80, 65));
            ASSERT_NE(reminderFocus, nullptr);
            EXPECT_EQ(reminderFocus->objectName(), "CheckUpdate");
        }
        // Only CheckUpdate asks to open the update page. The other answers open nothing.
        const bool yes = c.answer != nullptr && std::string_view(c.answer) == "CheckUpdate";
        ASSERT_EQ(desktop.opened.size(), yes ? 1u : 0u);
        if (yes) {
            EXPECT_EQ(desktop.opened[0].target, "https://www.stripewell.example/updates/");
        }
        EXPECT_TRUE(desktop.warnings.empty());
        EXPECT_TRUE(desktop.errors.empty());
        form.reset();
    }
}

// The reminder's Yes without a web browser names the page it could not open.
TEST_F(HelpWindows, TheUpdatePageThatCannotBeOpenedIsNamed) {
    SetSettingsFile(
        "[Settings]\nCount=5\nInstDt=1504\n[TipoftheDay]\nEnabled=1\n[Tips]\n0=first\n");
    desktop.today = {2016, 5, 9};
    // Opening any target now fails, but the attempt is still recorded in desktop.opened.
    desktop.opens = false;
    answerModal = [&](QWidget& reminder) { Press(reminder, "CheckUpdate"); };
    Start();
    EXPECT_EQ(modals, std::vector<QString>{"TForm4"});
    ASSERT_EQ(desktop.opened.size(), 1u);
    ASSERT_EQ(desktop.warnings.size(), 1u);
    EXPECT_EQ(desktop.warnings[0].text,
              "Cannot open https://www.stripewell.example/updates/: no web browser could be "
              "started to open it. Open the address in a web browser yourself.");
    // The warning is placed 100 across and 100 down from the main window.
    EXPECT_EQ(desktop.warnings[0].topLeft, form->pos() + QPoint(100, 100));
}

// The reminder answered from the keyboard on three starts in a row, each window closed as soon
// as its start-up is over: Enter takes the default Yes, Alt+N is No and Alt+S is Stop Showing
// This Message, whose press lasts until a later event.
TEST_F(HelpWindows, TheReminderAnswersItsKeysOnStartsInARow) {
    SetSettingsFile(
        "[Settings]\nCount=5\nInstDt=1504\n[TipoftheDay]\nEnabled=1\n[Tips]\n0=first\n");
    desktop.today = {2016, 5, 9};
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* instDt; // afterwards
        std::size_t opened;
    } starts[] = {
        {Qt::Key_Return, Qt::NoModifier, "1504", 1},
        {Qt::Key_N, Qt::AltModifier, "1504", 1},
        {Qt::Key_S, Qt::AltModifier, "1605", 1},
    };
    // Tracks the expected Count: each start and close raises the stored value by one, from 5 to 6,
    // 7 and 8.
    int count = 5;
    for (const auto& start : starts) {
        SCOPED_TRACE(QKeySequence(start.key | start.modifiers).toString().toStdString());
        modals.clear();
        bool closedByKey = false;
        answerModal = [&](QWidget& reminder) {
            // Keys go to the active window, and shortcuts are looked up in it.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&reminder));
            // The key goes to the reminder's focused widget. Per the earlier test, that is
            // CheckUpdate, so Enter presses it as the default.
            QTest::keyClick(reminder.focusWidget(), start.key, start.modifiers);
            // The wait of up to 2000 ms gives a press that finishes on a later event time to close
            // the window.
            closedByKey = QTest::qWaitFor([&] { return !reminder.isVisible(); }, 2000);
        };
        Start();
        // Closing right after the start writes the settings that the checks below read.
        CloseWindow();
        EXPECT_TRUE(closedByKey);
        EXPECT_EQ(modals, std::vector<QString>{"TForm4"});
        EXPECT_EQ(Settings().ReadString("Settings", "Count", "?"), std::to_string(++count));
        // Only Alt+S, Stop Showing, replaces the stamp. Enter and Alt+N leave it at 1504.
        EXPECT_EQ(Settings().ReadString("Settings", "InstDt", "?"), start.instDt);
        // desktop.opened is never cleared between starts, so a count of 1 after every start means
        // only the first start's Enter opened the page.
        EXPECT_EQ(desktop.opened.size(), start.opened);
    }
    EXPECT_TRUE(desktop.errors.empty());
    EXPECT_TRUE(desktop.warnings.empty());
}

// A desktop without a web browser or PDF viewer: each way into the help says in a warning which
// file or address it could not open, over the main window, and the window goes on as before.
TEST_F(HelpWindows, EveryHelpActionThatCannotOpenItsTargetSaysWhich) {
    SetSettingsFile("[Settings]\nCount=5\nInstDt=2612\n[TipoftheDay]\nEnabled=0\n");
    desktop.opens = false;
    Start();
    const QString data = DataFolder();
    // Builds an action that opens the About box with SpeedButton2, presses the given control
    // inside it, then closes it with BitBtn1.
    const auto inAbout = [&](const char* button) {
        return [this, button] {
            // The button name is copied into each lambda because the action runs after inAbout has
            // returned.
            answerModal = [&, button](QWidget& about) {
                if (std::string_view(button) == "CurVersion") {
                    // CurVersion is a label rather than a button, so it gets a mouse click instead
                    // of Press.
                    QTest::mouseClick(Child<QLabel>(about, button), Qt::LeftButton);
                } else {
                    Press(about, button);
                }
                Press(about, "BitBtn1");
            };
            Click("SpeedButton2");
        };
    };
    const struct {
        const char* way;
        std::function<void()> act;
        QString text;
    } cases[] = {
        {"Help", [&] { Click("HelpButtonClick"); },
         "Cannot open " + data +
             "/help/index.html: no program could be started to open it. Open the file in a web "
             "browser yourself."},
        {"F1", [&] { QTest::keyClick(Child<QLineEdit>(*form, "BarTextInput"), Qt::Key_F1); },
         "Cannot open " + data +
             "/help/index.html: no program could be started to open it. Open the file in a web "
             "browser yourself."},
        {"the controls list", [&] { Click("SpeedButton3"); },
         "Cannot open " + data +
             "/tallonhlp/tallon.htm: no program could be started to open it. Open the file in a "
             "web browser yourself."},
        {"the web link",
         [&] { QTest::mouseClick(Child<QLabel>(*form, "StaticText2"), Qt::LeftButton); },
         "Cannot open https://www.stripewell.example/: no web browser could be started to open "
         "it. Open the address in a web browser yourself."},
        {"Manual", inAbout("BitBtn2"),
         "Cannot open " + data +
             "/UPCs.pdf: no program could be started to open it. Open the file in a PDF viewer "
             "yourself."},
        {"the version check", inAbout("CurVersion"),
         "Cannot open https://www.stripewell.example/version?current=8.0: no web browser could "
         "be started to open it. Open the address in a web browser yourself."},
    };
    // Each way into the help must try to open exactly one target and give exactly one warning that
    // names that target.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        desktop.opened.clear();
        desktop.warnings.clear();
        c.act();
        ASSERT_EQ(desktop.opened.size(), 1u);
        ASSERT_EQ(desktop.warnings.size(), 1u);
        EXPECT_EQ(desktop.warnings[0].text, c.text);
        EXPECT_EQ(desktop.warnings[0].topLeft, form->pos() + QPoint(100, 100));
        EXPECT_TRUE(desktop.warnings[0].text.contains(desktop.opened[0].target));
        EXPECT_TRUE(form->isVisible());
        // After the warning, focus is back on the text input.
        EXPECT_EQ(form->focusWidget(), Child<QLineEdit>(*form, "BarTextInput"));
    }
    EXPECT_TRUE(desktop.errors.empty());
}

TEST_F(HelpWindows, EveryHelpActionOpensItsTargetWhateverTheCurrentDirectory) {
    SetSettingsFile("[Settings]\nCount=5\nInstDt=2612\n[TipoftheDay]\nEnabled=0\n");
    const QTemporaryDir elsewhere;
    const QString before = QDir::currentPath();
    // The current directory is moved to an empty temporary folder, so a target resolved against
    // the current directory would not be found.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    desktop.currentDirectory = elsewhere.path();
    Start();

    QPoint aboutPlace;
    QString version;
    QString notice;
    // Reads the About box, then clicks the version label and the manual button, which open the
    // last two expected targets in that order.
    answerModal = [&](QWidget& about) {
        aboutPlace = about.pos();
        version = Child<QLabel>(about, "CurVersion")->text();
        notice = Child<QLabel>(about, "StaticText6")->text();
        QTest::mouseClick(Child<QLabel>(about, "CurVersion"), Qt::LeftButton);
        Press(about, "BitBtn2");
        EXPECT_TRUE(about.isVisible()); // both leave the box open
        Press(about, "BitBtn1");
    };
    Click("HelpButtonClick");
    QTest::keyClick(Child<QLineEdit>(*form, "BarTextInput"), Qt::Key_F1);
    Click("SpeedButton3");
    QTest::mouseClick(Child<QLabel>(*form, "StaticText2"), Qt::LeftButton);
    Click("SpeedButton2");
    // The current directory is restored before the checks, so the existence test below does not
    // depend on it.
    QDir::setCurrent(before);

    const QString data = DataFolder();
    // The expected order follows the actions: Help, F1, the controls list, the web link, then the
    // About box's version link and manual.
    const std::vector<QString> expected = {
        data + "/help/index.html",
        data + "/help/index.html",
        data + "/tallonhlp/tallon.htm",
        "https://www.stripewell.example/",
        "https://www.stripewell.example/version?current=8.0",
        data + "/UPCs.pdf",
    };
    std::vector<QString> opened;
    for (const auto& o : desktop.opened) {
        opened.push_back(o.target);
    }
    EXPECT_EQ(opened, expected);
    EXPECT_TRUE(desktop.warnings.empty());
    // Targets starting with '/' are files, and each must exist at its absolute path in the data
    // folder.
    for (const QString& target : expected) {
        if (target.startsWith('/')) {
            EXPECT_TRUE(QFileInfo::exists(target)) << target.toStdString();
        }
    }
    // Of all these actions, only the About box opens as a modal window.
    EXPECT_EQ(modals, std::vector<QString>{"TForm2"});
    // The About box opens 144 across and 109 down from the main window.
    EXPECT_EQ(aboutPlace, form->pos() + QPoint(144, 109));
    EXPECT_EQ(version, "V8.0");
    EXPECT_EQ(notice, QString::fromUtf8("\u00a9 2026 The Stripewell developers"));
    EXPECT_EQ(form->focusWidget(), Child<QLineEdit>(*form, "BarTextInput"));
    EXPECT_EQ(Child<QLabel>(*form, "StaticText2")->text(), windows::ProductSite());
}

TEST_F(HelpWindows, AFirstStartWithoutTheFolderSetsItUpAndLoadsNormally) {
    // With the documents folder gone, the start has to create it before loading anything.
    QDir(desktop.documents).removeRecursively();
    std::vector<TipView> seen;
    answerModal = [&](QWidget& tips) { seen.push_back(Look(tips)); };
    Start();
    // The start creates a "Tallon" folder inside documents, and the form reports that it was
    // found.
    EXPECT_TRUE(QFileInfo(desktop.documents + "/Tallon").isDir());
    EXPECT_TRUE(form->DocumentsFolderFound());
    EXPECT_TRUE(desktop.warnings.empty());
    // The installation's tips file became the settings file, and the start seeded it.
    EXPECT_EQ(Settings().ReadString("Settings", "Count", "?"), "1");
    EXPECT_EQ(Settings().ReadString("TipoftheDay", "Position", "?"), "1");
    EXPECT_EQ(modals, std::vector<QString>{"TTip"});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_TRUE(seen[0].label.startsWith("Tip 1 of ")) << seen[0].label.toStdString();
    // The tip box is checked, following the tips file that now serves as the settings file.
    EXPECT_TRUE(Child<QCheckBox>(*form, "TipCheckBox")->isChecked());
    int templates = 0;
    // Counts the writes of ".rtf" files during start-up. The first start is expected to write 8 of
    // them.
    for (const auto& write : files.Writes()) {
        templates += write.file.extension() == ".rtf" ? 1 : 0;
    }
    EXPECT_EQ(templates, 8);
}

} // namespace
} // namespace stripewell::testing
