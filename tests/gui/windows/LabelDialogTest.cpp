// SPDX-License-Identifier: MIT
#include "tests/gui/windows/ModalWatcher.h"
#include "tests/gui/windows/WindowFixture.h"

#include <QFile>

namespace stripewell::testing {
namespace {

const QString Explanation =
    QStringLiteral("To add your bar code to a label, place\nthe cursor in any label on the form,\n"
                   "then on the menu bar click on Edit, Paste\nor just enter a Ctrl-V.");

class LabelDialog : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The settings are written before Start, so the window starts with a count of 5, height D
        // and no stored label choice.
        SetSettingsFile("[Settings]\nCount=5\nFontSize=D\n");
        Start();
    }

    // Templates live in a Tallon folder under the fake desktop's documents folder. The tests build
    // expected paths, warning texts and working folders from this.
    QString Folder() const { return desktop.documents + QStringLiteral("/Tallon"); }

    // Writes a minimal RTF body under the given name so that template counts as present. A failed
    // ASSERT_TRUE here returns only from this helper, not from the calling test.
    void PutTemplate(const char* name) {
        QFile file(Folder() + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\\rtf1 }");
    }

    // Opens the dialog, picks the size and the explanation, and presses the button.
    void UseDialog(const char* size, bool explain, const char* button) {
        // The callback runs on the modal dialog while it is up. The place is read before anything
        // is changed, and visibility is read after the click, so false means the button closed the
        // dialog.
        ModalWatcher watcher([&](QWidget& dialog) {
            dialogPlace = dialog.pos();
            Child<QRadioButton>(dialog, size)->setChecked(true);
            Child<QCheckBox>(dialog, "ExplainPaste")->setChecked(explain);
            QTest::mouseClick(Child<QPushButton>(dialog, button), Qt::LeftButton);
            dialogOpenAfter = dialog.isVisible();
        });
        // The dialog is opened the way a user would, from the main window's PrintLabels button.
        Click("PrintLabels");
        // Copied out because the watcher ends with this helper. It holds the object names of the
        // dialogs the watcher met.
        seen = watcher.seen;
    }

    QPoint dialogPlace;
    // Starts true, so a dialog that never appeared does not pass as closed.
    bool dialogOpenAfter = true;
    std::vector<QString> seen;
};

// With no bar code made, the dialog must not open. The refusal goes to the sample box with one
// beep, and nothing is copied.
TEST_F(LabelDialog, LabelsBeforeMakeIsRefused) {
    // A watcher without a callback, used only to record whether any dialog appeared.
    ModalWatcher watcher;
    Click("PrintLabels");
    EXPECT_TRUE(watcher.seen.empty());
    EXPECT_EQ(Child<QTextEdit>(*form, "BarCodeOut")->toPlainText(),
              "Make a bar code before printing labels");
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_EQ(desktop.clipboardSets, 0);
}

TEST_F(LabelDialog, PrintLabelsCopiesChecksTheTemplateAndOpensIt) {
    // No kv570.rtf is written, so the L2 case meets a missing template. No custom.rtf is written,
    // so L9 meets the custom-template message.
    for (const char* name : {"kv167.rtf", "kv060.rtf", "kv161.rtf", "kv162.rtf", "kv197.rtf",
                             "kv163.rtf", "kv164.rtf"}) {
        PutTemplate(name); // every supplied template but kv570.rtf
    }
    const QString folder = Folder();
    // One row per radio button. message is the single expected warning, and opened is the bare
    // file name expected to be opened, or nullptr when nothing may open.
    const struct {
        const char* size;
        bool explain;
        QString message; // empty: the template opens
        const char* opened;
    } cases[] = {
        {"L4", true, Explanation, "kv161.rtf"},
        {"L4", false, {}, "kv161.rtf"},
        {"L8", true, Explanation, "kv164.rtf"},
        {"L9", true,
         "You have not yet defined a custom template. Make your\nown label template, name the "
         "file custom.rtf, and place\nthis file in the:\n" +
             folder + " folder.",
         nullptr},
        {"L2", true,
         "The label template kv570.rtf is missing from the folder\n" + folder +
             "\nPlease re-install this product.",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // Each case makes the bar code again and clears the fake desktop's records, so it checks
        // only its own effects.
        Make(QStringLiteral("71234567890"));
        desktop.warnings.clear();
        desktop.opened.clear();
        desktop.clipboard.clear();
        std::vector<int> copiesAtWarning;
        std::vector<std::size_t> opensAtWarning;
        // Records the copy count and the open count at the moment a warning appears. Cases with a
        // warning use this to prove the order of the steps.
        desktop.onWarning = [&] {
            copiesAtWarning.push_back(desktop.clipboardSets);
            opensAtWarning.push_back(desktop.opened.size());
        };
        // The baseline copy count. The expectation below requires exactly one more copy per print.
        const int copies = desktop.clipboardSets;

        UseDialog(c.size, c.explain, "PrintLabels");

        EXPECT_EQ(seen, std::vector<QString>{QStringLiteral("Form3")});
        EXPECT_FALSE(dialogOpenAfter);
        // The dialog is placed at a fixed offset from the main window's position.
        EXPECT_EQ(dialogPlace, form->pos() + QPoint(86, 25));
        EXPECT_EQ(desktop.clipboardSets, copies + 1);
        // Every case copies the same data string, the one made from 71234567890, whatever the size
        // or the outcome.
        EXPECT_EQ(desktop.ClipboardData("text/plain"), " (BCDEF|67890U");
        if (c.message.isEmpty()) {
            EXPECT_TRUE(desktop.warnings.empty());
        } else {
            ASSERT_EQ(desktop.warnings.size(), 1U);
            EXPECT_EQ(desktop.warnings[0].text, c.message);
            // Warnings are placed at a fixed offset of 100, 100 from the main window.
            EXPECT_EQ(desktop.warnings[0].topLeft, form->pos() + QPoint(100, 100));
            EXPECT_EQ(copiesAtWarning, std::vector<int>{copies + 1}); // the copy came first
            EXPECT_EQ(opensAtWarning, std::vector<std::size_t>{0});   // the template after
        }
        if (c.opened != nullptr) {
            ASSERT_EQ(desktop.opened.size(), 1U);
            EXPECT_EQ(desktop.opened[0].target, QLatin1String(c.opened));
            // The target is only the file name. It resolves because the template folder is given
            // as the working folder.
            EXPECT_EQ(desktop.opened[0].workingFolder, folder);
        } else {
            EXPECT_TRUE(desktop.opened.empty());
        }
        // After the dialog, whatever the outcome, the focus is back in the number box.
        EXPECT_EQ(form->focusWidget(), Child<QLineEdit>(*form, "BarTextInput"));
        // The note of the copy button is not the label action's.
        EXPECT_TRUE(form->ClipWarningShown());
    }
}

// Without a word processor the bar code is still copied, and a warning names the template.
TEST_F(LabelDialog, ATemplateThatCannotBeOpenedIsNamed) {
    PutTemplate("kv161.rtf");
    // The fake desktop now fails every open. The open is still attempted, so one entry is
    // recorded, and the copy still happens.
    desktop.opens = false;
    Make(QStringLiteral("71234567890"));
    UseDialog("L4", false, "PrintLabels");
    EXPECT_EQ(desktop.ClipboardData("text/plain"), " (BCDEF|67890U");
    ASSERT_EQ(desktop.opened.size(), 1U);
    ASSERT_EQ(desktop.warnings.size(), 1U);
    EXPECT_EQ(desktop.warnings[0].text,
              "Cannot open " + Folder() +
                  "/kv161.rtf: no program could be started to open it. Open the file in your "
                  "word processor yourself.");
    // This warning uses the same fixed place as the label warnings.
    EXPECT_EQ(desktop.warnings[0].topLeft, form->pos() + QPoint(100, 100));
}

// ExitLabels copies and opens nothing, yet it keeps the size and explanation chosen in the dialog.
TEST_F(LabelDialog, ReturnClosesWithoutCopyingAndTheChoiceIsKept) {
    PutTemplate("kv163.rtf");
    Make(QStringLiteral("71234567890"));
    UseDialog("L7", false, "ExitLabels");
    // Exactly one dialog appeared, and the button closed it.
    EXPECT_EQ(seen.size(), 1U);
    EXPECT_FALSE(dialogOpenAfter);
    EXPECT_EQ(desktop.clipboardSets, 0);
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_TRUE(desktop.warnings.empty());

    // The choice stays for the run and goes into the settings file at close; the next run's
    // dialog shows it again.
    EXPECT_EQ(form->Labels().labelSize, 7);
    EXPECT_FALSE(form->Labels().explainPaste);
    // Closing the window writes the choice, as LabelSize 7 and LabelExplain 0, into the settings
    // file.
    CloseWindow();
    EXPECT_EQ(Settings().ReadString("Settings", "LabelSize", ""), "7");
    EXPECT_EQ(Settings().ReadString("Settings", "LabelExplain", ""), "0");
    // A fresh start reads the settings back. Make is repeated because a bar code must exist before
    // the dialog opens.
    Start();
    Make(QStringLiteral("71234567890"));
    bool l7 = false;
    bool explain = true;
    // Reads the dialog's initial state before pressing PrintLabels. The file opened must then be
    // the L7 template named in the table below.
    ModalWatcher watcher([&](QWidget& dialog) {
        l7 = Child<QRadioButton>(dialog, "L7")->isChecked();
        explain = Child<QCheckBox>(dialog, "ExplainPaste")->isChecked();
        QTest::mouseClick(Child<QPushButton>(dialog, "PrintLabels"), Qt::LeftButton);
    });
    Click("PrintLabels");
    EXPECT_TRUE(l7);
    EXPECT_FALSE(explain);
    ASSERT_EQ(desktop.opened.size(), 1U);
    EXPECT_EQ(desktop.opened[0].target, "kv163.rtf");
}

// Checks, row by row, the size text, the count per sheet and the label number beside each of the
// nine radio buttons, then the dialog title.
TEST_F(LabelDialog, ShowsTheThreeColumnsOfTheLabelTable) {
    Make(QStringLiteral("71234567890"));
    QStringList rows;
    ModalWatcher watcher([&](QWidget& dialog) {
        // The controls are found by name: L1 to L9, PerSheet1 to PerSheet9 and LabelNumber1 to
        // LabelNumber9.
        for (int i = 1; i <= 9; ++i) {
            const auto* radio =
                Child<QRadioButton>(dialog, qPrintable(QStringLiteral("L%1").arg(i)));
            const auto* perSheet =
                Child<QLabel>(dialog, qPrintable(QStringLiteral("PerSheet%1").arg(i)));
            const auto* number =
                Child<QLabel>(dialog, qPrintable(QStringLiteral("LabelNumber%1").arg(i)));
            // Each row's texts stand level with its radio button.
            const int middle = radio->geometry().center().y();
            // The label's centre is mapped into dialog coordinates, because the radio button's
            // geometry is already relative to the dialog. A row may differ by at most 2 pixels.
            EXPECT_LE(std::abs(perSheet->mapTo(&dialog, perSheet->rect().center()).y() - middle),
                      2);
            EXPECT_LE(std::abs(number->mapTo(&dialog, number->rect().center()).y() - middle), 2);
            rows << radio->text() + " | " + perSheet->text() + " | " + number->text();
        }
        rows << dialog.windowTitle();
        // Closing through ExitLabels leaves the clipboard and the opened list untouched, so the
        // click blocks nothing after the check.
        Child<QPushButton>(dialog, "ExitLabels")->click();
    });
    Click("PrintLabels");
    EXPECT_EQ(rows, QStringList({"1.75 x 0.50 | 80 | 5167", "1.75 x 1.25 | 32 | 6570",
                                 "2.625 x 1.00 | 30 | 5160", "4.00 x 1.00 | 20 | 5161",
                                 "4.00 x 1.33 | 14 | 5162", "4.00 x 1.50 | 12 | 5197",
                                 "4.00 x 2.00 | 10 | 5163", "4.00 x 3.33 | 6 | 5164",
                                 "Custom | User defined | ---", "Label Printing"}));
}

} // namespace
} // namespace stripewell::testing
