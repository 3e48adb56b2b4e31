// SPDX-License-Identifier: MIT
#include "tests/gui/windows/WindowFixture.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>

// The label sheets and batch pictures windows as the main window's menu opens them.
namespace stripewell::testing {
namespace {

class MenuWindows : public WindowFixture {
protected:
    void Trigger(const char* action) {
        auto* found = form->findChild<QAction*>(QLatin1String(action));
        ASSERT_NE(found, nullptr) << action;
        found->trigger();
    }
    static bool WorkOver(const windows::SheetWindow& window) {
        return WaitFor([&] { return !window.Busy(); }, 60000);
    }
};

// The windows' choices come from the settings file and go back to it at the close; a file from
// before the windows' keys gives their first choices, and a start that never opens them keeps
// what the file holds.
TEST_F(MenuWindows, TheirChoicesAreKeptInTheSettingsFile) {
    SetSettingsFile("[Settings]\nCount=5\nInstDt=2612\nSheetStock=kv161\nSheetNumbers=file\n"
                    "SheetFile=/srv/labels.csv\nSheetTextColumn=name\nSheetOutline=1\n"
                    "SheetOffset=1.5,-0.5\nBatchInput=/srv/rows.txt\nBatchNumbers=1\n"
                    "BatchDelimiter=semicolon\nBatchFolder=/srv/pictures\n"
                    "BatchBarWidthReduction=2%\n[TipoftheDay]\nEnabled=0\n");
    Start();
    Trigger("LabelSheetsAction");
    ASSERT_NE(form->LabelSheetsWindow(), nullptr);
    windows::SheetWindow& sheets = *form->LabelSheetsWindow();
    EXPECT_TRUE(sheets.isVisible());
    EXPECT_EQ(Child<QComboBox>(sheets, "Stock")->currentText(), "kv161");
    EXPECT_TRUE(Child<QRadioButton>(sheets, "FromFile")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(sheets, "CsvFile")->text(), "/srv/labels.csv");
    EXPECT_EQ(Child<QLineEdit>(sheets, "TextColumn")->text(), "name");
    EXPECT_TRUE(Child<QCheckBox>(sheets, "Outline")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(sheets, "Offset")->text(), "1.5,-0.5");
    Trigger("BatchPicturesAction");
    ASSERT_NE(form->BatchPicturesWindow(), nullptr);
    windows::BatchWindow& batch = *form->BatchPicturesWindow();
    EXPECT_TRUE(batch.isVisible());
    EXPECT_EQ(Child<QLineEdit>(batch, "BatchInput")->text(), "/srv/rows.txt");
    EXPECT_TRUE(Child<QRadioButton>(batch, "InputNumbers")->isChecked());
    EXPECT_EQ(Child<QComboBox>(batch, "Delimiter")->currentText(), "Semicolon");
    EXPECT_EQ(Child<QLineEdit>(batch, "OutDir")->text(), "/srv/pictures");
    EXPECT_EQ(Child<QLineEdit>(batch, "BarWidthReduction")->text(), "2%");

    Child<QComboBox>(sheets, "Stock")->setCurrentIndex(0);
    Child<QRadioButton>(sheets, "FromCurrent")->setChecked(true);
    Child<QCheckBox>(sheets, "Outline")->setChecked(false);
    Child<QComboBox>(batch, "Delimiter")->setCurrentIndex(3);
    Child<QRadioButton>(batch, "InputCsv")->setChecked(true);
    ASSERT_TRUE(WorkOver(sheets));
    CloseWindow();
    auto file = Settings();
    EXPECT_EQ(file.ReadString("Settings", "SheetStock", "?"), "5167");
    EXPECT_EQ(file.ReadString("Settings", "SheetNumbers", "?"), "current");
    EXPECT_EQ(file.ReadString("Settings", "SheetOutline", "?"), "0");
    EXPECT_EQ(file.ReadString("Settings", "SheetFile", "?"), "/srv/labels.csv");
    EXPECT_EQ(file.ReadString("Settings", "BatchDelimiter", "?"), "tab");
    EXPECT_EQ(file.ReadString("Settings", "BatchNumbers", "?"), "0");
    EXPECT_EQ(file.ReadString("Settings", "BatchFolder", "?"), "/srv/pictures");

    SetSettingsFile("[Settings]\nCount=5\nInstDt=2612\n[TipoftheDay]\nEnabled=0\n");
    Start();
    Trigger("LabelSheetsAction");
    windows::SheetWindow& fresh = *form->LabelSheetsWindow();
    EXPECT_TRUE(Child<QComboBox>(fresh, "Stock")->currentText().startsWith(QStringLiteral("5160")));
    EXPECT_TRUE(Child<QRadioButton>(fresh, "FromList")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(fresh, "TextFont")->text(), "Liberation Sans");
    ASSERT_TRUE(WorkOver(fresh));
    CloseWindow();
    SetSettingsFile(
        "[Settings]\nCount=5\nInstDt=2612\nSheetStock=5163\n[TipoftheDay]\nEnabled=0\n");
    Start();
    CloseWindow();
    EXPECT_EQ(Settings().ReadString("Settings", "SheetStock", "?"), "5163");
}

// The current number is the main window's, with its type, add-on, height, digits and point size;
// a number it refuses is said in the main window's words.
TEST_F(MenuWindows, TheCurrentNumberIsTheMainWindows) {
    SetSettingsFile("[Settings]\nCount=5\nInstDt=2612\nPointSize=24\nSheetNumbers=current\n"
                    "[TipoftheDay]\nEnabled=0\n");
    Start();
    const struct {
        const char* number;
        const char* status;
        QStringList blank;
    } cases[] = {
        {"71234567890", "30 labels on 1 sheet", {}},
        {"7123456789",
         "0 labels on 1 sheet; 1 row left blank",
         {QStringLiteral("Row 1 (7123456789): Error, UPC-A must be 11 or 12 digits long")}},
    };
    Trigger("LabelSheetsAction");
    windows::SheetWindow& sheets = *form->LabelSheetsWindow();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        Child<QLineEdit>(*form, "BarTextInput")->setText(QString::fromLatin1(c.number));
        sheets.Refresh();
        ASSERT_TRUE(WorkOver(sheets));
        EXPECT_EQ(Child<QLabel>(sheets, "Status")->text(), QLatin1String(c.status));
        QStringList blank;
        auto* list = Child<QListWidget>(sheets, "BlankRows");
        for (int i = 0; i < list->count(); ++i) {
            blank.push_back(list->item(i)->text());
        }
        EXPECT_EQ(blank, c.blank);
    }
}

} // namespace
} // namespace stripewell::testing
