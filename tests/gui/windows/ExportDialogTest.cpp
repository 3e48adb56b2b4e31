// SPDX-License-Identifier: MIT
#include "tests/gui/windows/WindowFixture.h"
#include "tests/support/Decoders.h"
#include "tests/support/PictureFile.h"

#include <QImage>
#include <QTimer>
#include <fstream>

namespace stripewell::testing {
namespace {

// What happened while the export dialog was open.
struct DialogRun {
    // Set once the "Convert" dialog has been found modal. It stays false when the export is
    // refused.
    bool shown = false;
    // The dialog's position when it was first found, before any actions could move it.
    QPoint topLeft;
    // Whether the actions left the dialog open, recorded before Export presses Exit.
    bool openAfterActions = false;
};

class ExportDialog : public WindowFixture {
protected:
    // The tip of the day is turned off so that no tip window takes the modal slot at start, and a
    // Pictures folder is created so save dialogs have somewhere real to open.
    void SetUp() override {
        WindowFixture::SetUp();
        // Save requests are compared with this path to check which folder the dialog opened in.
        desktop.pictures = home.filePath(QStringLiteral("Pictures"));
        ASSERT_TRUE(QDir().mkpath(desktop.pictures));
        SetSettingsFile("[Settings]\nCount=5\n[TipoftheDay]\nEnabled=0\n");
        Start();
        ASSERT_TRUE(out.isValid());
    }

    // Presses "&Export" and, once the dialog is shown modally, runs the actions in it; then
    // presses "Exit" if the dialog is still open, so the press returns.
    DialogRun Export(const std::function<void(QDialog&)>& actions) {
        DialogRun run;
        // The watcher stays alive until Export returns, which covers the dialog's whole modal run.
        const ModalWatcher answeredHere([](QWidget&) {}); // the fixture's answerer stands aside
        // Click blocks inside the dialog's modal loop. A 10 ms timer keeps firing inside that
        // loop, and that is what lets the actions run while the dialog is open.
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // run.shown stops the actions from running a second time. Any other modal, such as an
            // error box, is skipped because its object name is not "Convert".
            if (run.shown || dialog == nullptr || dialog->objectName() != "Convert") {
                return;
            }
            run.shown = true;
            run.topLeft = dialog->pos();
            actions(*dialog);
            run.openAfterActions = dialog->isVisible();
            if (dialog->isVisible()) {
                // BitBtn1 closes the dialog, which ends its modal loop so the Click in Export can
                // return.
                ClickIn(*dialog, "BitBtn1");
            }
        });
        poll.start();
        // If the export is refused, no dialog appears, Click returns at once, and the timer never
        // finds "Convert".
        Click("BuildGraphic");
        poll.stop();
        return run;
    }

    // Clicks 4 pixels in from the left edge at half height, a point that stays inside the button
    // whatever its width.
    static void ClickIn(QDialog& dialog, const char* name) {
        auto* button = Child<QAbstractButton>(dialog, name);
        // An ASSERT inside a void helper stops only the helper. The test goes on, with the failure
        // recorded.
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
    }

    QString OutFile(const char* name) const { return out.filePath(QString::fromUtf8(name)); }
    QStringList OutFiles() const { return QDir(out.path()).entryList(QDir::Files); }

    QTemporaryDir out;
};

// Without a Make, the dialog never opens and the refusal goes to the sample box with one beep.
TEST_F(ExportDialog, RefusedBeforeMake) {
    const DialogRun run = Export([](QDialog&) {});
    EXPECT_FALSE(run.shown);
    EXPECT_EQ(Child<QTextEdit>(*form, "BarCodeOut")->toPlainText(),
              "Click \"Make\" before trying to export your bar code");
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_TRUE(desktop.saveRequests.empty());
}

// A name typed as ".png" with the GIF filter chosen is saved as ".gif", in GIF, and scans.
TEST_F(ExportDialog, SavesInTheChosenFilterFormatAndStaysOpen) {
    Make(QStringLiteral("71234567890"));
    // Filter indexes count from 1 in the order of the filter list checked below: 1 is BMP, 2 is
    // GIF, 3 is JPG, 4 is PNG, 5 is SVG, 6 is PDF. So 2 picks GIF.
    desktop.saveAnswers.push_back({OutFile("label.png"), 2});
    const DialogRun run = Export([&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Convert to bmp, gif, jpg, or png");
        // 1200 is the resolution already chosen when the dialog opens with default settings.
        EXPECT_TRUE(Child<QRadioButton>(dialog, "RB1200")->isChecked());
        ClickIn(dialog, "RB300");
        ClickIn(dialog, "MakeGraphic");
    });
    ASSERT_TRUE(run.shown);
    // The dialog opens at a fixed offset from the main window's top-left corner, 70 across and 106
    // down.
    EXPECT_EQ(run.topLeft, form->pos() + QPoint(70, 106));
    // A successful save leaves the dialog open for further saves.
    EXPECT_TRUE(run.openAfterActions);
    EXPECT_TRUE(desktop.errors.empty());

    ASSERT_EQ(desktop.saveRequests.size(), 1U);
    const platform::SaveFileRequest& asked = desktop.saveRequests.front();
    EXPECT_EQ(asked.title, "Save your bar code as a graphic");
    EXPECT_EQ(asked.folder, desktop.pictures);
    EXPECT_EQ(asked.filters, QStringList({"Windows BMP file (*.bmp)", "Windows GIF file (*.gif)",
                                          "Windows JPG file (*.jpg)", "Windows PNG file (*.png)",
                                          "SVG vector file (*.svg)", "PDF vector file (*.pdf)"}));
    // The default suffix follows the chosen filter, not the ".png" in the typed name.
    EXPECT_EQ(asked.defaultSuffix, "gif");

    EXPECT_EQ(OutFiles(), QStringList{"label.gif"});
    std::ifstream file(QFile::encodeName(OutFile("label.gif")).toStdString(), std::ios::binary);
    char magic[4] = {};
    file.read(magic, 4);
    // A GIF file starts with the bytes "GIF8", so the data really is GIF and not just renamed.
    EXPECT_EQ(std::string(magic, 4), "GIF8");
    // The 11 digits get check digit 4: the odd places 7+2+4+6+8+0=27, times 3 is 81; the even
    // places 1+3+5+7+9=25; 81+25=106, and (10-6)%10=4.
    EXPECT_TRUE(BothDecodersRead(ReadPictureFile(OutFile("label.gif").toStdString()), "UPC-A",
                                 "712345678904", ""));
}

// The two filters after the picture types save the outlines: SVG and PDF, kept as "Format".
TEST_F(ExportDialog, SavesVectorFilesFromTheLastTwoFilters) {
    Make(QStringLiteral("71234567890"));
    // Filter 5 saves SVG and filter 6 saves PDF, both from the same typed ".png" name.
    desktop.saveAnswers.push_back({OutFile("label.png"), 5});
    desktop.saveAnswers.push_back({OutFile("label.png"), 6});
    Export([&](QDialog& dialog) {
        ClickIn(dialog, "MakeGraphic");
        ClickIn(dialog, "MakeGraphic");
    });
    EXPECT_TRUE(desktop.errors.empty());
    EXPECT_EQ(OutFiles(), QStringList({"label.pdf", "label.svg"}));
    // Each file must open with its format's header: the XML declaration for SVG and "%PDF-" for
    // PDF.
    for (const auto& [name, start] : {std::pair{"label.svg", std::string("<?xml")},
                                      std::pair{"label.pdf", std::string("%PDF-")}}) {
        std::ifstream file(QFile::encodeName(OutFile(name)).toStdString(), std::ios::binary);
        std::string read(start.size(), '\0');
        file.read(read.data(), static_cast<std::streamsize>(read.size()));
        EXPECT_EQ(read, start) << name;
    }
    CloseWindow();
    // Closing writes Format. The last save used the PDF filter, so the stored format is pdf.
    EXPECT_NE(SettingsText().find("Format=pdf"), std::string::npos) << SettingsText();
}

// Save As opens in the user's pictures folder, never in the program's own, which a user may not
// write; then where the last picture went, also at the next start. A failed save moves nothing;
// a folder gone since sends it back to the pictures folder.
TEST_F(ExportDialog, SaveAsOpensInThePicturesFolderThenWhereTheLastPictureWent) {
    // Collects the folder of every save request so far, then clears them, so each phase of the
    // test checks only its own requests.
    const auto folders = [this] {
        QStringList asked;
        for (const platform::SaveFileRequest& request : desktop.saveRequests) {
            asked.push_back(request.folder);
        }
        desktop.saveRequests.clear();
        return asked;
    };
    const auto pressSaveAs = [](int times) {
        return [times](QDialog& dialog) {
            for (int i = 0; i < times; ++i) {
                ClickIn(dialog, "MakeGraphic");
            }
        };
    };
    Make(QStringLiteral("71234567890"));
    // Three answers in order: a save into a folder that does not exist, which fails with one
    // error; a good save into out; and a cancel.
    desktop.saveAnswers.push_back({OutFile("no such folder") + "/label.png", 4});
    desktop.saveAnswers.push_back({OutFile("first.png"), 4});
    desktop.saveAnswers.push_back({QString(), 4}); // cancelled
    Export(pressSaveAs(3));
    ASSERT_EQ(desktop.errors.size(), 1u);
    // Trace: the first request opens in Pictures. After the failed save it is still Pictures.
    // After the save to out, the cancelled third request opens in out.
    EXPECT_EQ(folders(), QStringList({desktop.pictures, desktop.pictures, out.path()}));
    CloseWindow();
    // The newlines on both sides make the search match the whole ExportFolder line, not a longer
    // path that starts with the same text.
    EXPECT_NE(
        SettingsText().find("\nExportFolder=" + QFile::encodeName(out.path()).toStdString() + "\n"),
        std::string::npos)
        << SettingsText();

    // After a restart, the folder read back from ExportFolder is offered again.
    Start();
    Make(QStringLiteral("71234567890"));
    desktop.saveAnswers.push_back({QString(), 4});
    Export(pressSaveAs(1));
    EXPECT_EQ(folders(), QStringList{out.path()});
    CloseWindow();

    // Removing out makes the stored folder vanish, so the next Save As falls back to Pictures.
    ASSERT_TRUE(QDir(out.path()).removeRecursively());
    Start();
    Make(QStringLiteral("71234567890"));
    desktop.saveAnswers.push_back({QString(), 4});
    Export(pressSaveAs(1));
    EXPECT_EQ(folders(), QStringList{desktop.pictures});
}

TEST_F(ExportDialog, CancelledSaveWritesNothingAndFailedWriteIsReported) {
    Make(QStringLiteral("71234567890"));
    const QString missingFolder = OutFile("no such folder");
    // The cancelled answer carries filter 3. The last check shows the next request still offers
    // the first request's filter.
    desktop.saveAnswers.push_back({QString(), 3}); // cancelled
    desktop.saveAnswers.push_back({missingFolder + "/label.png", 4});
    bool openAfterCancel = false;
    const DialogRun run = Export([&](QDialog& dialog) {
        ClickIn(dialog, "MakeGraphic");
        // Read between the two presses, to show that a cancel leaves the dialog open and reports
        // no error.
        openAfterCancel = dialog.isVisible();
        EXPECT_TRUE(desktop.errors.empty());
        ClickIn(dialog, "MakeGraphic");
    });
    EXPECT_TRUE(openAfterCancel);
    EXPECT_TRUE(run.openAfterActions);
    ASSERT_EQ(desktop.errors.size(), 1U);
    EXPECT_EQ(desktop.errors.front().caption, "Build Stripewell");
    EXPECT_TRUE(desktop.errors.front().text.startsWith("Cannot write the picture to \"" +
                                                       missingFolder + "/label.png\""))
        << desktop.errors.front().text.toStdString();
    // The failed write leaves no file behind and does not create the missing folder.
    EXPECT_TRUE(OutFiles().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(missingFolder));
    // A cancelled dialog does not change the filter for the next save.
    EXPECT_EQ(desktop.saveRequests.at(1).filterIndex, desktop.saveRequests.at(0).filterIndex);
}

TEST_F(ExportDialog, ExitWritesNothing) {
    Make(QStringLiteral("71234567890"));
    // Snapshots of the settings text and the form's export choices, to show that pressing Exit
    // changes neither.
    const std::string before = SettingsText();
    const windows::ExportChoices choices = form->Export();
    // Exit is pressed inside the actions, so openAfterActions is false and Export's own Exit press
    // is skipped.
    const DialogRun run = Export([](QDialog& dialog) { ClickIn(dialog, "BitBtn1"); });
    EXPECT_TRUE(run.shown);
    EXPECT_FALSE(run.openAfterActions);
    EXPECT_TRUE(desktop.saveRequests.empty());
    EXPECT_TRUE(OutFiles().isEmpty());
    EXPECT_EQ(SettingsText(), before);
    EXPECT_EQ(form->Export(), choices);
}

// The filter chosen in the save dialog is offered at the next save, in this run and, through
// "Format", the next; the resolution likewise through "Resolution".
TEST_F(ExportDialog, ChoicesLastForTheRunAndAcrossARestart) {
    Make(QStringLiteral("71234567890"));
    // A name without a suffix saved with filter 3 gets ".jpg" added, as the file list below shows.
    desktop.saveAnswers.push_back({OutFile("first"), 3});
    // The second answer cancels. It is there only to record which filter the second request
    // offers.
    desktop.saveAnswers.push_back({QString(), 1});
    Export([&](QDialog& dialog) {
        // 600 is chosen before the save, so it is the resolution that should last.
        ClickIn(dialog, "RB600");
        ClickIn(dialog, "MakeGraphic");
        ClickIn(dialog, "MakeGraphic");
    });
    EXPECT_EQ(OutFiles(), QStringList{"first.jpg"});
    ASSERT_EQ(desktop.saveRequests.size(), 2U);
    EXPECT_EQ(desktop.saveRequests[1].filterIndex, 3);

    desktop.saveAnswers.push_back({QString(), 1});
    // A second export in the same run: the dialog opens with 600 still chosen and filter 3 still
    // offered.
    Export([&](QDialog& dialog) {
        EXPECT_TRUE(Child<QRadioButton>(dialog, "RB600")->isChecked());
        ClickIn(dialog, "MakeGraphic");
    });
    ASSERT_EQ(desktop.saveRequests.size(), 3U);
    EXPECT_EQ(desktop.saveRequests[2].filterIndex, 3);

    CloseWindow();
    // Closing writes both choices: the format from the last completed save's filter, and the
    // chosen resolution.
    EXPECT_NE(SettingsText().find("Format=jpg"), std::string::npos) << SettingsText();
    EXPECT_NE(SettingsText().find("Resolution=600"), std::string::npos) << SettingsText();
    // After a restart, both are read back: 600 is checked again and filter 3 is offered again.
    Start();
    Make(QStringLiteral("71234567890"));
    desktop.saveAnswers.push_back({QString(), 1});
    Export([&](QDialog& dialog) {
        EXPECT_TRUE(Child<QRadioButton>(dialog, "RB600")->isChecked());
        ClickIn(dialog, "MakeGraphic");
    });
    ASSERT_EQ(desktop.saveRequests.size(), 4U);
    EXPECT_EQ(desktop.saveRequests[3].filterIndex, 3);
}

} // namespace
} // namespace stripewell::testing
