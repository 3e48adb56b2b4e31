// SPDX-License-Identifier: MIT
#include "windows/BatchWindow.h"

#include "tests/support/FakeDesktop.h"
#include "tests/support/TempDir.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

// The batch pictures window, driven through its controls' names.
namespace stripewell {
namespace {

namespace fs = std::filesystem;

// The window as it is drawn, into the folder STRIPEWELL_SCREENSHOTS names, when it names one.
void SaveScreenshot(QWidget& window, const char* name) {
    // Nothing is saved when the variable is unset or empty; otherwise the grab must save into that
    // folder under the given name.
    const QString folder = qEnvironmentVariable("STRIPEWELL_SCREENSHOTS");
    if (!folder.isEmpty()) {
        EXPECT_TRUE(window.grab().save(folder + QLatin1Char('/') + QLatin1String(name)));
    }
}

// Finds a descendant by its object name. Every test reaches the controls this way, so renaming a
// control breaks them, and a missing one is reported as a failure with its name.
template <typename Widget> Widget* Child(QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QLatin1String(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

// Pumps events in slices of up to 20 ms while the window reports work, and gives up with false
// after 60 seconds instead of hanging. The last processEvents delivers what was queued as the work
// ended.
bool WorkOver(const windows::BatchWindow& window) {
    QElapsedTimer timer;
    timer.start();
    while (window.Busy()) {
        if (timer.elapsed() > 60000) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    QCoreApplication::processEvents();
    return true;
}

class BatchWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        // HOME points into a temporary folder before the window is made, so any use of the home
        // folder by the window stays there.
        setenv("HOME", home.path().c_str(), 1);
        // The window is built on the fake desktop; desktop is declared before window, so it is
        // destroyed after it.
        window = std::make_unique<windows::BatchWindow>(desktop);
        window->show();
    }

    // The report table's rows: each row's cells.
    std::vector<std::vector<std::string>> Table() {
        // Reads every cell's text, row by row and column by column.
        auto* table = Child<QTableWidget>(*window, "Report");
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < table->rowCount(); ++row) {
            std::vector<std::string> cells;
            for (int column = 0; column < table->columnCount(); ++column) {
                cells.push_back(table->item(row, column)->text().toStdString());
            }
            rows.push_back(std::move(cells));
        }
        return rows;
    }
    void Make(const fs::path& input, bool numbers, const fs::path& outDir) {
        // The fake desktop answers each dialog from its queue, so the answer is pushed before the
        // click that opens the dialog.
        desktop.openAnswers.push_back(QString::fromStdString(input.string()));
        QTest::mouseClick(Child<QPushButton>(*window, "ChooseInput"), Qt::LeftButton);
        // Picks how the input is read: as a plain list of numbers or as CSV rows.
        Child<QRadioButton>(*window, numbers ? "InputNumbers" : "InputCsv")->setChecked(true);
        desktop.folderAnswers.push_back(QString::fromStdString(outDir.string()));
        QTest::mouseClick(Child<QPushButton>(*window, "ChooseOutDir"), Qt::LeftButton);
        // WorkOver then waits for the work this click starts, failing the test if it does not end
        // within a minute.
        QTest::mouseClick(Child<QPushButton>(*window, "MakePictures"), Qt::LeftButton);
        ASSERT_TRUE(WorkOver(*window));
    }
    // The status line, and the messages below it.
    QString Status() { return Child<QLabel>(*window, "Status")->text(); }
    // The status line comes first, then each message on a line of its own, so failure output shows
    // everything the window said.
    std::string Said() {
        std::string said = Status().toStdString();
        auto* messages = Child<QListWidget>(*window, "Messages");
        for (int i = 0; i < messages->count(); ++i) {
            said += "\n" + messages->item(i)->text().toStdString();
        }
        return said;
    }

    testing::TempDir home;
    testing::TempDir files;
    testing::FakeDesktop desktop;
    std::unique_ptr<windows::BatchWindow> window;
};

// The report comes back as a table, the rows that failed first with their reasons in the
// window's words, then the rows made, each in the order of the input; a picture for each row made.
TEST_F(BatchWindowTest, ReportTableShowsTheFailedRowsFirst) {
    // Rows 2 and 4 fail: 12345 is too short, and 712345678900 has twelve digits with a wrong
    // check; rows 1, 3 and 5 are made.
    const fs::path csv = files.path() / "rows.csv";
    std::ofstream(csv) << "number,name\n"
                          "71234567890,first\n"
                          "12345,short\n"
                          "03600029145,second\n"
                          "712345678900,wrong check\n"
                          "04210000526,third\n";
    const fs::path out = files.path() / "pictures";
    Make(csv, false, out);
    const auto table = Table();
    ASSERT_EQ(table.size(), 5U) << Said();
    // The first cell is the input row number, counted from 1 after the header; the last cell is
    // the reason, empty for a row that was made.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"2", "Error, UPC-A must be 11 or 12 digits long"},
        {"4", "The checksum you entered is not correct"},
        {"1", ""},
        {"3", ""},
        {"5", ""},
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(table[i].front(), expected[i].first);
        EXPECT_EQ(table[i].back(), expected[i].second);
    }
    EXPECT_EQ(Status(), QStringLiteral("2 of 5 rows failed; they come first in the report"));
    SaveScreenshot(*window, "batch-pictures.png");
    // Each made row's picture is named from its name column; only the stem is compared, so the
    // file extension does not matter.
    for (const char* name : {"first", "second", "third"}) {
        bool found = false;
        for (const auto& entry : fs::directory_iterator(out)) {
            found = found || entry.path().stem() == name;
        }
        EXPECT_TRUE(found) << name;
    }
}

// Cancel pressed as the first progress shows stops the batch before its last row; the report
// says where, first in the table.
TEST_F(BatchWindowTest, CancelStopsTheBatchAndTheReportSaysWhere) {
    // Ten thousand identical valid numbers make the batch long enough to be stopped before its
    // last row.
    const fs::path list = files.path() / "numbers.txt";
    {
        std::ofstream out(list);
        for (int i = 0; i < 10000; ++i) {
            out << "71234567890\n";
        }
    }
    auto* cancel = Child<QPushButton>(*window, "CancelWork");
    int shown = 0;
    // The handler runs with cancel as its context object, so it goes when the button does. It
    // clicks Cancel on the first progress only and after that just counts.
    QObject::connect(Child<QProgressBar>(*window, "Progress"), &QProgressBar::valueChanged, cancel,
                     [&shown, cancel](int) {
                         if (shown++ == 0) {
                             QTest::mouseClick(cancel, Qt::LeftButton);
                         }
                     });
    Make(list, true, files.path() / "pictures");
    EXPECT_GE(shown, 1);
    // The stop is reported in the status line and by an "incomplete" row first in the table; fewer
    // rows than the input's 10000 shows the batch ended early.
    EXPECT_TRUE(Status().startsWith(QStringLiteral("Stopped after "))) << Status().toStdString();
    const auto table = Table();
    ASSERT_FALSE(table.empty());
    EXPECT_EQ(table.front().front(), "incomplete");
    EXPECT_LT(table.size(), 10000U);
}

} // namespace
} // namespace stripewell
