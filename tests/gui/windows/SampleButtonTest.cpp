// SPDX-License-Identifier: MIT
#include "tests/gui/windows/WindowFixture.h"

namespace stripewell::testing {
namespace {

class SampleButton : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        SetSettingsFile("[Settings]\nCount=5\n[TipoftheDay]\nEnabled=0\n");
        Start();
    }

    // What was printed at a position of the 600 dots per inch page, in lines and tenths.
    std::vector<RecordingCanvas::Output> PrintedAt(int line, int tenths) const {
        std::vector<RecordingCanvas::Output> found;
        for (const auto& o : desktop.printed) {
            if (o.y == line * 119 && o.x == tenths * 60) {
                found.push_back(o);
            }
        }
        return found;
    }
};

TEST_F(SampleButton, RefusedBeforeMakeWithoutAPrintDialog) {
    Child<QLineEdit>(*form, "BarTextOut")->setText(QStringLiteral("left over"));
    desktop.printerDpi = 600;
    Click("PrintButtonClick");
    EXPECT_EQ(desktop.printDialogs, 0);
    EXPECT_TRUE(desktop.printed.empty());
    EXPECT_EQ(Child<QTextEdit>(*form, "BarCodeOut")->toPlainText(),
              "You must click the \"Make\" button before printing");
    EXPECT_EQ(SampleFamily(), "Arial");
    EXPECT_TRUE(Child<QLineEdit>(*form, "BarTextOut")->text().isEmpty());
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_EQ(Focused(), Child<QLineEdit>(*form, "BarTextInput"));
}

TEST_F(SampleButton, CancelledPrintDialogPrintsNothing) {
    Make(QStringLiteral("71234567890"));
    ASSERT_TRUE(form->BarCodeMade());
    desktop.printerDpi = 0;
    Click("PrintButtonClick");
    EXPECT_EQ(desktop.printDialogs, 1);
    EXPECT_EQ(desktop.printedDocuments, 0);
    EXPECT_TRUE(desktop.printed.empty());
    EXPECT_TRUE(desktop.errors.empty());
    EXPECT_EQ(Focused(), Child<QLineEdit>(*form, "BarTextInput"));
}

// The page describes what the window shows, and sets the rows in the family that the choices
// select at the time of printing.
TEST_F(SampleButton, PrintsWhatTheWindowShows) {
    Click("UPCEButton");
    Click("Sup5DigButton");
    Make(QStringLiteral("425-2614"), QStringLiteral("54 495"));
    ASSERT_TRUE(form->BarCodeMade());
    Click("SizeB"); // restyles the made bar code
    desktop.printerDpi = 600;
    Click("PrintButtonClick");

    EXPECT_EQ(desktop.printDialogs, 1);
    EXPECT_EQ(desktop.printedDocuments, 1);
    EXPECT_TRUE(desktop.errors.empty());
    const std::string data = Child<QLineEdit>(*form, "BarTextOut")->text().toStdString();
    ASSERT_FALSE(data.empty());
    const auto text = [this](int line, int tenths) {
        const auto found = PrintedAt(line, tenths);
        return found.size() == 1 ? found.front().text : std::string("<none or several>");
    };
    EXPECT_EQ(text(18, 5), "Font name:       UPCE b Ferrule");
    EXPECT_EQ(text(19, 17), "4252614"); // as the number box shows it after Make
    EXPECT_EQ(text(19, 45), "54495");
    EXPECT_EQ(text(20, 17), data);
    EXPECT_EQ(text(21, 17), "UPC-E with 5 digit supplemental code");
    const int rowLines[] = {23, 27, 31, 36, 41};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const auto barCode = PrintedAt(rowLines[row], 15);
        ASSERT_EQ(barCode.size(), 1U);
        EXPECT_EQ(barCode.front().family, "UPCE b Ferrule");
        EXPECT_EQ(barCode.front().pointSize, 36 + 4 * row);
        EXPECT_EQ(barCode.front().text, data);
    }
    EXPECT_EQ(Focused(), Child<QLineEdit>(*form, "BarTextInput"));
    EXPECT_TRUE(form->BarCodeMade());
}

// A printer that fails to take the page is reported in the general error box, never as done.
TEST_F(SampleButton, FailedPrintGoesToTheErrorBox) {
    Make(QStringLiteral("71234567890"));
    desktop.printerDpi = 300;
    desktop.printerFails = true;
    Click("PrintButtonClick");
    ASSERT_EQ(desktop.errors.size(), 1U);
    EXPECT_EQ(desktop.errors.front().caption, "Build Stripewell");
    EXPECT_EQ(desktop.errors.front().text, "The sample page could not be printed.");
    EXPECT_TRUE(form->BarCodeMade());
}

} // namespace
} // namespace stripewell::testing
