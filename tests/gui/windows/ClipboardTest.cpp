// SPDX-License-Identifier: MIT
#include "clipboard/ClipboardForms.h"
#include "tests/gui/windows/ModalWatcher.h"
#include "tests/gui/windows/WindowFixture.h"

#include <QScreen>

namespace stripewell::testing {
namespace {

const QString Refusal =
    QStringLiteral("You must click the \"Make\" button before copying to clip board");

// Fixture for the clipboard tests: it adds a helper that answers the copy note and a record of how
// many clipboard sets had happened each time the note appeared.
class Clipboard : public WindowFixture {
protected:
    // The sample box "BarCodeOut" is where a refused copy shows its message, so the tests compare
    // its plain text with Refusal.
    QString SampleText() { return Child<QTextEdit>(*form, "BarCodeOut")->toPlainText(); }

    // The note's answer: tick "Don't show this warning box again" or not, then close the note
    // by its OK button or by its window's close box. It also notes how many copies came first.
    ModalWatcher::Answer AnswerNote(bool tick, bool byOk) {
        // The returned answer runs while the note is modal. It first records
        // desktop.clipboardSets, so a test can tell whether the copy came before or after the
        // note.
        return [this, tick, byOk](QWidget& note) {
            copiesBeforeNote.push_back(desktop.clipboardSets);
            Child<QCheckBox>(note, "NoWarningBox")->setChecked(tick);
            if (byOk) {
                QTest::mouseClick(Child<QPushButton>(note, "OKBtn"), Qt::LeftButton);
            } else {
                // Closing the window directly takes the close-box path instead of OK, so the tests
                // can check that the tick is honoured either way.
                note.close();
            }
        };
    }

    // Gets one entry for each note shown. Tests that reuse the fixture across cases clear it
    // first.
    std::vector<int> copiesBeforeNote;
};

TEST_F(Clipboard, CopyBeforeMakeIsRefusedAndLeavesTheClipboardAlone) {
    SetSettingsFile("[Settings]\nCount=5\nFontSize=D\n");
    Start();
    // A watcher with no answer only records modal windows. Its empty seen list at the end shows
    // that no note appeared in this test.
    ModalWatcher watcher;
    Click("CopytoClipBoard");
    EXPECT_EQ(desktop.clipboardSets, 0);
    EXPECT_EQ(SampleText(), Refusal);
    EXPECT_EQ(desktop.beeps, 1);
    // After a refused copy, focus goes back to the text input, and the beep count shows exactly
    // one beep.
    EXPECT_EQ(Focused(), Child<QLineEdit>(*form, "BarTextInput"));

    // After a change that undoes the Make, the clipboard keeps the earlier copy.
    Make(QStringLiteral("71234567890"));
    Click("CopytoClipBoard");
    // ASSERT so that the later checks compare against a copy that really happened.
    ASSERT_EQ(desktop.clipboardSets, 1);
    // A snapshot of the clipboard entries from the accepted copy, used to show that a refused copy
    // leaves them alone.
    const auto before = desktop.clipboard;
    // Switching to UPC-E counts as a change that undoes the Make: the next copy is refused and
    // BarTextOut is emptied.
    Click("UPCEButton");
    Click("CopytoClipBoard");
    EXPECT_EQ(desktop.clipboardSets, 1);
    EXPECT_EQ(desktop.ClipboardData(QStringLiteral("text/plain")), before.front().data);
    EXPECT_EQ(SampleText(), Refusal);
    EXPECT_EQ(Child<QLineEdit>(*form, "BarTextOut")->text(), "");
    EXPECT_TRUE(watcher.seen.empty());
}

TEST_F(Clipboard, TheNoteComesBeforeTheFirstCopyAfterALoadThatAskedForIt) {
    const struct {
        const char* settings;
        bool noteDue;
    } cases[] = {
        {"[Settings]\nCount=10\n", true},
        {"[Settings]\nCount=1\n", true},
        {"[Settings]\nData=71234567890\n", true}, // no count reads as 10
        {"[Settings]\nCount=2\n", false},
        {"[Settings]\nCount=11\n", false},
        {"", false}, // a first start leaves the note off
    };
    // Each case restarts the window and resets the counters, because the fixture's desktop and
    // records carry over between iterations.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        // The window is closed before the new settings file is written, so the following Start
        // reads this case's file.
        CloseWindow();
        desktop.clipboardSets = 0;
        copiesBeforeNote.clear();
        SetSettingsFile(c.settings);
        Start();
        // ClipWarningShown() being false means the note is still due when the next good copy is
        // made.
        EXPECT_EQ(form->ClipWarningShown(), !c.noteDue);

        // The answer leaves "Don't show this warning box again" unticked and presses OK.
        ModalWatcher watcher(AnswerNote(false, true));
        Click("CopytoClipBoard"); // refused: no note, and the note stays due
        EXPECT_TRUE(watcher.seen.empty());
        EXPECT_EQ(form->ClipWarningShown(), !c.noteDue);

        Make(QStringLiteral("71234567890"));
        Click("CopytoClipBoard");
        Click("CopytoClipBoard");
        // Both copies set the clipboard. The note can appear only before the first, because
        // ClipWarningShown() is true from then on.
        EXPECT_EQ(desktop.clipboardSets, 2);
        EXPECT_TRUE(form->ClipWarningShown());
        if (c.noteDue) {
            EXPECT_EQ(watcher.seen, std::vector<QString>{QStringLiteral("WarningBox")});
            // The single entry 0 shows that no clipboard set had happened yet when the note
            // appeared.
            EXPECT_EQ(copiesBeforeNote, std::vector<int>{0}); // the note came before the copy
        } else {
            EXPECT_TRUE(watcher.seen.empty());
        }
    }
}

TEST_F(Clipboard, TheNoteIsCentredAndSaysWhatToDo) {
    // Count=1 is one of the counts that makes the note due.
    SetSettingsFile("[Settings]\nCount=1\n");
    Start();
    Make(QStringLiteral("71234567890"));
    QRect place;
    QSize clientSize;
    QString caption;
    QStringList lines;
    bool boxTicked = true;
    bool okIsDefault = false;
    // The answer reads everything while the note is still open, then closes it with Enter. The
    // captured locals are checked after the click returns.
    ModalWatcher watcher([&](QWidget& note) {
        place = note.frameGeometry();
        clientSize = note.size();
        caption = note.windowTitle();
        // The note's text is split over Label1 to Label8. Joining them with single spaces must
        // give the whole sentence.
        for (int i = 1; i <= 8; ++i) {
            lines << Child<QLabel>(note, qPrintable(QStringLiteral("Label%1").arg(i)))->text();
        }
        boxTicked = Child<QCheckBox>(note, "NoWarningBox")->isChecked();
        okIsDefault = Child<QPushButton>(note, "OKBtn")->isDefault();
        // Enter reaches OK only because OK is the default button, which okIsDefault confirms.
        QTest::keyClick(&note, Qt::Key_Return); // Enter presses OK
    });
    Click("CopytoClipBoard");
    ASSERT_EQ(watcher.seen.size(), 1U);
    EXPECT_EQ(caption, "Clip Board Warning");
    // The client size is checked on its own. Centring is checked with the frame geometry, which
    // includes the title bar.
    EXPECT_EQ(clientSize, QSize(295, 191));
    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // The centre may be off by one pixel in total, to allow for rounding an odd width or height to
    // a centre point.
    EXPECT_LE((place.center() - centre).manhattanLength(), 1);
    EXPECT_EQ(lines.front(), "Note!");
    EXPECT_EQ(lines.join(QLatin1Char(' ')),
              "Note! We copy both the bar code font and data to the clip board, but not all "
              "Windows applications support pasting font information. Once you paste this bar "
              "code into your application, if you do not see a bar code (you only see the data) "
              "you will need to highlight the bar code data and then select one of our UPC bar "
              "code fonts for it.");
    EXPECT_FALSE(boxTicked);
    EXPECT_TRUE(okIsDefault);
    // A note closed with Enter still lets the copy go through, once.
    EXPECT_EQ(desktop.clipboardSets, 1);
}

TEST_F(Clipboard, DontShowAgainHoldsAcrossARestart) {
    const struct {
        bool tick;
        bool byOk;
    } cases[] = {{false, true}, {true, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "ticked " << c.tick << ", by OK " << c.byOk);
        CloseWindow();
        SetSettingsFile("[Settings]\nCount=10\n");
        Start();
        Make(QStringLiteral("71234567890"));
        {
            // The inner block ends this watcher before the window is closed and a second watcher
            // is installed.
            ModalWatcher watcher(AnswerNote(c.tick, c.byOk));
            const int copies = desktop.clipboardSets;
            Click("CopytoClipBoard");
            EXPECT_EQ(watcher.seen.size(), 1U);
            EXPECT_EQ(desktop.clipboardSets, copies + 1); // the copy happens however it closed
        }
        // ClipWarningOff is written as "1" only when the box was ticked. Unticked, the key is
        // never written, so the default "missing" comes back.
        EXPECT_EQ(Settings().ReadString("Settings", "ClipWarningOff", "missing"),
                  c.tick ? "1" : "missing");
        CloseWindow();

        // A start whose count would ask for the note again.
        const settings::SettingWrite count =
            settings::SettingWrite::Integer("Settings", "Count", 10);
        // Count is set back to 10, which would ask for the note, so only the stored ClipWarningOff
        // can keep it away after the restart.
        Settings().WriteAll({&count, 1});
        Start();
        EXPECT_EQ(form->ClipWarningShown(), c.tick);
        Make(QStringLiteral("71234567890"));
        ModalWatcher watcher([](QWidget& note) { note.close(); });
        Click("CopytoClipBoard");
        // The note comes back after the restart only when the box was left unticked.
        EXPECT_EQ(watcher.seen.size(), c.tick ? 0U : 1U);
    }
}

TEST_F(Clipboard, TheThreeFormsFollowTheSampleAfterItIsRestyled) {
    // FontSize=D gives the "d" family at 48 points as made, as the first case below expects.
    SetSettingsFile("[Settings]\nCount=5\nFontSize=D\n");
    Start();
    Make(QStringLiteral("71234567890"), {});
    // The exact bytes expected on the clipboard as text/plain for the made input, the same in
    // every case.
    const QByteArray data = " (BCDEF|67890U";

    const struct {
        const char* step;
        std::function<void()> restyle;
        const char* family;
        int pointSize;
    } cases[] = {
        {"as made", [] {}, "UPCA d Ferrule", 48},
        {"56 points", [this] { Child<QComboBox>(*form, "PointSize")->setCurrentIndex(6); },
         "UPCA d Ferrule", 56},
        {"height B", [this] { Click("SizeB"); }, "UPCA b Ferrule", 56},
        {"typed 44", [this] { Child<QComboBox>(*form, "PointSize")->setEditText("44"); },
         "UPCA b Ferrule", 44},
    };
    // The restyles build on each other: "typed 44" still has height B from the case before it, so
    // the order of cases matters.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        // The sample is restyled first and copied after, so each copy has to pick up the sample's
        // current style rather than the style at Make.
        c.restyle();
        Click("CopytoClipBoard");
        EXPECT_EQ(SampleFormat().fontPointSize(), c.pointSize);
        EXPECT_EQ(SampleFamily(), QLatin1String(c.family));

        // The expected RTF and HTML come from MakeClipboardForms with the same data, family and
        // size. The test therefore checks that the copy passes the sample's current style to that
        // function.
        const clipboard::ClipboardForms expected =
            clipboard::MakeClipboardForms(data.toStdString(), c.family, c.pointSize);
        // Exactly three formats are set on the clipboard: plain text, RTF and HTML.
        EXPECT_EQ(desktop.clipboard.size(), 3U);
        EXPECT_EQ(desktop.ClipboardData("text/plain"), data);
        EXPECT_EQ(desktop.ClipboardData("text/rtf").toStdString(), expected.rtf);
        EXPECT_EQ(desktop.ClipboardData("text/html").toStdString(), expected.html);
        // RTF gives font size in half-points, so 56 points must show up as "\fs112 ", and 44
        // points as "\fs88 ".
        const QByteArray size = "\\fs" + QByteArray::number(2 * c.pointSize) + ' ';
        EXPECT_TRUE(desktop.ClipboardData("text/rtf").contains(size));
        // In the RTF font table, the family name is followed by a semicolon.
        EXPECT_TRUE(desktop.ClipboardData("text/rtf").contains(QByteArray(c.family) + ';'));
    }
}

} // namespace
} // namespace stripewell::testing
