// SPDX-License-Identifier: MIT
#include "windows/SheetWindow.h"

#include "labels/LabelStocks.h"
#include "platform/BarCodeFonts.h"
#include "tests/core/sheet/SheetFixtures.h"
#include "tests/support/Decoders.h"
#include "tests/support/FakeDesktop.h"
#include "tests/support/HeldFifo.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

// The label sheets window, driven through its controls' names.
namespace stripewell {
namespace {

namespace fs = std::filesystem;
using testing::FakeDesktop;
using testing::Upc;

// The window as it is drawn, into the folder STRIPEWELL_SCREENSHOTS names, when it names one.
void SaveScreenshot(QWidget& window, const char* name) {
    const QString folder = qEnvironmentVariable("STRIPEWELL_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(window.grab().save(folder + QLatin1Char('/') + QLatin1String(name)));
    }
}

template <typename Widget> Widget* Child(QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Handles events until the window's work is over; false when it is not over in a minute.
bool WorkOver(const windows::SheetWindow& window) {
    QElapsedTimer timer;
    timer.start();
    while (window.Busy()) {
        if (timer.elapsed() > 60000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // What the work's end tells is shown after it.
    QCoreApplication::processEvents();
    return true;
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string ListOf(const std::vector<Upc>& numbers) {
    std::string list;
    for (const Upc& number : numbers) {
        list += number.number + '\n';
    }
    return list;
}

// The main window's choices as the sheet takes them, and the command line's options that say
// the same.
MakeInputs Current(const std::string& number = "71234567890") {
    MakeInputs inputs;
    inputs.NumberText = number;
    inputs.Height = BarHeight::A;
    inputs.PointSizeText = "24";
    return inputs;
}
const std::vector<std::string> CurrentOptions = {"--height", "A", "--point-size", "24"};

class SheetWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const int loaded = platform::LoadBarCodeFonts();
        ASSERT_EQ(loaded, 25);
    }
    void SetUp() override {
        setenv("HOME", home.path().c_str(), 1);
        window = std::make_unique<windows::SheetWindow>(desktop, [this] { return current; });
        window->show();
        // The check a moment after the window's first choices is not waited for.
        window->Refresh();
        ASSERT_TRUE(WorkOver(*window));
    }
    void TearDown() override { window.reset(); }

    void Paste(const std::string& list) {
        Child<QRadioButton>(*window, "FromList")->setChecked(true);
        Child<QPlainTextEdit>(*window, "PastedList")->setPlainText(QString::fromStdString(list));
    }
    void Type(const char* field, const std::string& text) {
        Child<QLineEdit>(*window, field)->setText(QString::fromStdString(text));
    }
    void SaveAs(const fs::path& file) {
        desktop.saveAnswers.push_back({QString::fromStdString(file.string()), 1});
        QTest::mouseClick(Child<QPushButton>(*window, "SavePdf"), Qt::LeftButton);
        ASSERT_TRUE(WorkOver(*window));
    }
    QString Status() { return Child<QLabel>(*window, "Status")->text(); }
    QStringList BlankRows() {
        QStringList lines;
        auto* list = Child<QListWidget>(*window, "BlankRows");
        for (int i = 0; i < list->count(); ++i) {
            lines.push_back(list->item(i)->text());
        }
        return lines;
    }

    testing::TempDir home;
    testing::TempDir files;
    FakeDesktop desktop;
    MakeInputs current = Current();
    std::unique_ptr<windows::SheetWindow> window;
};

// Each label of the first page, rendered as a printer prints it, reads as its number with both
// decoders.
::testing::AssertionResult LabelsDecode(const fs::path& pdf, const std::string& stock,
                                        const std::vector<std::string>& reads, int firstLabel = 0,
                                        sheet::PageOffset offset = {}) {
    constexpr int Dpi = 600;
    const testing::GreyPage page = testing::RenderPage(pdf, 1, Dpi);
    if (!page.error.empty()) {
        return ::testing::AssertionFailure() << page.error;
    }
    const labels::LabelSheetLayout& layout = *labels::FindLabelStock(stock)->layout;
    for (std::size_t i = 0; i < reads.size(); ++i) {
        const int position = firstLabel + static_cast<int>(i);
        const formats::Bitmap label =
            testing::Crop(page, testing::LabelPixels(layout, position, Dpi, offset));
        if (const auto read = testing::BothDecodersRead(label, "UPC-A", reads[i], ""); !read) {
            return ::testing::AssertionFailure()
                   << "label " << position + 1 << ": " << read.message();
        }
    }
    return ::testing::AssertionSuccess();
}

std::string Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The window's sheet is the command line's, byte for byte, for the same numbers and choices, and
// its first page's labels decode where the stock puts them.
TEST_F(SheetWindowTest, SavedSheetIsTheCommandLinesAndItsLabelsDecode) {
    struct Case {
        const char* name;
        windows::SheetNumbers numbers;
        std::string stock; // as typed
        std::string copies;
        std::string startAt;
        bool outline;
        std::string offset;
        std::vector<std::string> options; // the command line's for the same choices
        int firstLabel;                   // where the first number's labels start, from 0
        int copiesEach;
    };
    const std::vector<Upc> numbers = testing::UpcANumbers(4, 7);
    const fs::path csv = files.path() / "labels.csv";
    std::string table = "number,name\n";
    for (const Upc& number : numbers) {
        table += number.number + ",Shelf " + number.number.substr(8) + '\n';
    }
    WriteText(csv, table);
    const fs::path list = files.path() / "list.txt";
    WriteText(list, ListOf(numbers));
    const std::vector<Case> cases = {
        {"a pasted list",
         windows::SheetNumbers::List,
         "5160",
         "",
         "1",
         false,
         "",
         {"--numbers", list.string()},
         0,
         1},
        {"copies, start, outline and offset on a template's name",
         windows::SheetNumbers::List,
         "kv161",
         "2",
         "3",
         true,
         "1.5,-0.5",
         {"--numbers", list.string(), "--copies", "2", "--start-at", "3", "--outline", "--offset",
          "1.5,-0.5"},
         2,
         2},
        {"a CSV file with a text column",
         windows::SheetNumbers::File,
         "5163",
         "",
         "1",
         false,
         "",
         {"--csv", csv.string(), "--text", "name"},
         0,
         1},
        {"the current number, a sheet of it",
         windows::SheetNumbers::Current,
         "5161",
         "",
         "1",
         false,
         "",
         {current.NumberText},
         0,
         20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows::SheetChoices choices;
        choices.stock = c.stock;
        choices.numbers = c.numbers;
        choices.file = csv.string();
        choices.textColumn = c.numbers == windows::SheetNumbers::File ? "name" : "";
        choices.outline = c.outline;
        choices.offset = c.offset;
        window->SetChoices(choices);
        if (c.numbers == windows::SheetNumbers::List) {
            Paste(ListOf(numbers));
        }
        Type("Copies", c.copies);
        Type("StartAt", c.startAt);
        const fs::path saved = files.path() / (std::string("window-") + c.stock + ".pdf");
        SaveAs(saved);
        ASSERT_TRUE(fs::exists(saved)) << Status().toStdString();

        const fs::path cli = files.path() / (std::string("cli-") + c.stock + ".pdf");
        std::vector<std::string> args = {"sheet",
                                         "--stock",
                                         c.stock,
                                         "-o",
                                         cli.string(),
                                         "--report",
                                         (files.path() / "report.csv").string()};
        args.insert(args.end(), CurrentOptions.begin(), CurrentOptions.end());
        args.insert(args.end(), c.options.begin(), c.options.end());
        const testing::ProcessResult run = testing::RunProcess(STRIPEWELL_CLI, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(Bytes(saved), Bytes(cli));

        std::vector<std::string> reads;
        if (c.numbers == windows::SheetNumbers::Current) {
            reads.assign(static_cast<std::size_t>(c.copiesEach), "712345678904");
        } else {
            for (const Upc& number : numbers) {
                reads.insert(reads.end(), static_cast<std::size_t>(c.copiesEach), number.read);
            }
        }
        const sheet::PageOffset offset =
            c.offset.empty() ? sheet::PageOffset{} : *sheet::ParseOffset(c.offset);
        EXPECT_TRUE(LabelsDecode(saved, c.stock, reads, c.firstLabel, offset));
    }
}

// The rows that cannot be printed are listed, each with its reason in the window's words, by the
// check that follows an edit, before anything is saved; the status counts them.
TEST_F(SheetWindowTest, RowsLeftBlankAreListedWithTheirReasonsBeforeSaving) {
    const std::vector<Upc> good = testing::UpcANumbers(2, 3);
    Paste(good[0].number + "\n12345\n\n" + good[1].number + "\n712345678900\n71234567890+123\n");
    window->Refresh();
    ASSERT_TRUE(WorkOver(*window));
    EXPECT_EQ(
        BlankRows(),
        (QStringList{
            QStringLiteral("Row 2 (12345): Error, UPC-A must be 11 or 12 digits long"),
            QStringLiteral("Row 4 (712345678900): The checksum you entered is not correct"),
            QStringLiteral("Row 5 (71234567890): This supplemental code must be 5 digits long")}));
    EXPECT_EQ(Status(), QStringLiteral("2 labels on 1 sheet; 3 rows left blank"));
    EXPECT_TRUE(desktop.saveRequests.empty());
    EXPECT_EQ(desktop.printDialogs, 0);
    SaveScreenshot(*window, "label-sheets.png");
}

// Choices the sheet cannot take are said before any work, and an output never replaces the file
// it is made from.
TEST_F(SheetWindowTest, RefusedChoicesAreSaidAndWriteNothing) {
    const fs::path csv = files.path() / "labels.csv";
    WriteText(csv, "number\n71234567890\n");
    struct Case {
        const char* field;
        std::string text;
        QString said;
    };
    const std::vector<Case> cases = {
        {"Copies", "0", QStringLiteral("Copies must be a whole number from 1")},
        {"StartAt", "31",
         QStringLiteral("Cannot start at label 31: a sheet of Avery 5160 has labels 1 to 30")},
        {"Offset", "2",
         QStringLiteral("The offset is millimetres right and down, such as 1.5,-0.5")},
        {"CsvFile", "",
         QStringLiteral("The PDF file would replace \"") + QString::fromStdString(csv.string()) +
             QStringLiteral("\", which it is made from")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        window->SetChoices({});
        Child<QRadioButton>(*window, "FromFile")->setChecked(true);
        Type("CsvFile", csv.string());
        Type("Copies", "");
        Type("StartAt", "1");
        if (c.text.empty()) {
            SaveAs(csv);
        } else {
            Type(c.field, c.text);
            SaveAs(files.path() / "out.pdf");
        }
        EXPECT_EQ(Status(), c.said);
        EXPECT_FALSE(fs::exists(files.path() / "out.pdf"));
        EXPECT_EQ(Bytes(csv), "number\n71234567890\n");
    }
}

// Cancel pressed as the first progress of a 10,000-row list shows stops the run, with no PDF and
// no temporary file left in the folder.
TEST_F(SheetWindowTest, CancelDuringALargeListLeavesNoFileAndNoTemporary) {
    std::string list;
    for (const Upc& number : testing::UpcANumbers(10000, 5)) {
        list += number.number + '\n';
    }
    Paste(list);
    auto* cancel = Child<QPushButton>(*window, "CancelWork");
    int shown = 0;
    QObject::connect(Child<QProgressBar>(*window, "Progress"), &QProgressBar::valueChanged, cancel,
                     [&shown, cancel](int) {
                         if (shown++ == 0) {
                             QTest::mouseClick(cancel, Qt::LeftButton);
                         }
                     });
    const fs::path folder = files.path() / "out";
    fs::create_directory(folder);
    SaveAs(folder / "labels.pdf");
    EXPECT_GE(shown, 1);
    EXPECT_EQ(Status(), QStringLiteral("Cancelled: nothing was written"));
    EXPECT_TRUE(fs::is_empty(folder));
}

// A file of numbers that never ends, such as a pipe, is read until Cancel; the window never
// waits on it for anything else, such as a count of its rows for the progress bar.
TEST_F(SheetWindowTest, CancelEndsTheReadOfAFileThatNeverEnds) {
    const fs::path pipe = files.path() / "labels.csv";
    const testing::HeldFifo held(pipe, "number\n71234567890\n03600029145\n");
    window->SetChoices({});
    Child<QRadioButton>(*window, "FromFile")->setChecked(true);
    Type("CsvFile", pipe.string());
    auto* cancel = Child<QPushButton>(*window, "CancelWork");
    int shown = 0;
    QObject::connect(Child<QProgressBar>(*window, "Progress"), &QProgressBar::valueChanged, cancel,
                     [&shown, cancel](int) {
                         if (shown++ == 0) {
                             QTest::mouseClick(cancel, Qt::LeftButton);
                         }
                     });
    window->Refresh();
    ASSERT_TRUE(WorkOver(*window));
    EXPECT_GE(shown, 1);
    EXPECT_EQ(Status(), QStringLiteral("Cancelled"));
}

// The first page is drawn as the sheet writes it: a label before the start label stays white,
// the start label has ink.
TEST_F(SheetWindowTest, PreviewDrawsTheFirstPageFromTheStartLabel) {
    Paste(ListOf(testing::UpcANumbers(2, 9)));
    window->SetChoices({});
    Child<QRadioButton>(*window, "FromList")->setChecked(true);
    Type("StartAt", "5");
    window->Refresh();
    ASSERT_TRUE(WorkOver(*window));
    const QImage page = Child<QLabel>(*window, "Preview")->pixmap().toImage();
    ASSERT_FALSE(page.isNull());
    const labels::LabelSheetLayout& layout = *labels::FindLabelStock("5160")->layout;
    const auto inkIn = [&](int position) {
        const double perTwip = page.width() / (8.5 * 1440);
        const int column = position % layout.columns;
        const int row = position / layout.columns;
        const int left =
            static_cast<int>((layout.sideMargin + column * layout.columnPitch) * perTwip);
        const int top = static_cast<int>((layout.topMargin + row * layout.rowPitch) * perTwip);
        int dark = 0;
        for (int y = top; y < top + static_cast<int>(layout.labelHeight * perTwip); ++y) {
            for (int x = left; x < left + static_cast<int>(layout.labelWidth * perTwip); ++x) {
                dark += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        return dark;
    };
    EXPECT_NEAR(page.width() * 11.0 / 8.5, page.height(), 2);
    EXPECT_EQ(inkIn(0), 0);
    EXPECT_EQ(inkIn(3), 0);
    EXPECT_GT(inkIn(4), 20);
    EXPECT_GT(inkIn(5), 20);
    EXPECT_EQ(inkIn(6), 0);
}

// The box of a label's ink on the rendered page, in the page's pixels.
testing::PixelRect InkBox(const testing::GreyPage& page, const testing::PixelRect& label) {
    testing::PixelRect box{label.right, label.bottom, label.left, label.top};
    for (int y = label.top; y < label.bottom; ++y) {
        for (int x = label.left; x < label.right; ++x) {
            if (page.at(x, y) < 128) {
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
            }
        }
    }
    return box;
}

// Print draws the sheets through the printer canvas; printed into a PDF file with margins, its
// first page's labels decode label by label, each bar code where the saved sheet has it, the
// printer's margins taken away.
TEST_F(SheetWindowTest, PrintedFirstPageDecodesLabelByLabelWhereTheSheetPutsIt) {
    const std::vector<Upc> numbers = testing::UpcANumbers(6, 11);
    Paste(ListOf(numbers));
    window->SetChoices({});
    Child<QRadioButton>(*window, "FromList")->setChecked(true);
    const fs::path printed = files.path() / "printed.pdf";
    desktop.printerPdf = QString::fromStdString(printed.string());
    desktop.printerDpi = 600;
    QTest::mouseClick(Child<QPushButton>(*window, "PrintSheets"), Qt::LeftButton);
    ASSERT_TRUE(WorkOver(*window));
    EXPECT_EQ(Status(), QStringLiteral("Printed 6 labels on 1 sheet"));
    std::vector<std::string> reads;
    for (const Upc& number : numbers) {
        reads.push_back(number.read);
    }
    EXPECT_TRUE(LabelsDecode(printed, "5160", reads));

    const fs::path saved = files.path() / "saved.pdf";
    SaveAs(saved);
    constexpr int Dpi = 300;
    const testing::GreyPage onPaper = testing::RenderPage(printed, 1, Dpi);
    const testing::GreyPage inFile = testing::RenderPage(saved, 1, Dpi);
    ASSERT_EQ(onPaper.error, "");
    ASSERT_EQ(inFile.error, "");
    const labels::LabelSheetLayout& layout = *labels::FindLabelStock("5160")->layout;
    for (int position = 0; position < 6; ++position) {
        SCOPED_TRACE(position + 1);
        const testing::PixelRect label = testing::LabelPixels(layout, position, Dpi);
        const testing::PixelRect printedInk = InkBox(onPaper, label);
        const testing::PixelRect savedInk = InkBox(inFile, label);
        ASSERT_LT(savedInk.left, savedInk.right);
        EXPECT_NEAR(printedInk.left, savedInk.left, 1);
        EXPECT_NEAR(printedInk.top, savedInk.top, 1);
        EXPECT_NEAR(printedInk.right, savedInk.right, 1);
        EXPECT_NEAR(printedInk.bottom, savedInk.bottom, 1);
    }
}

} // namespace
} // namespace stripewell
