#include "manual/ManualBuilder.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <gtest/gtest.h>

namespace stripewell::manual {
namespace {

QString ReadText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// A document laid out on the manual's pages, as the build prints it.
class ManualLayout : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        SetUpPages(document, writer, ReadText(STRIPEWELL_HELP_FOLDER "/style.css"), QImage());
    }

    std::vector<QTextTable*> Tables() {
        std::vector<QTextTable*> tables;
        for (QTextFrame* frame : document.rootFrame()->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(frame)) {
                tables.push_back(table);
            }
        }
        return tables;
    }

    static QString CellText(QTextTable* table, int row) {
        return table->cellAt(row, 0).firstCursorPosition().block().text();
    }

    int PageOf(const QTextBlock& block) {
        const QRectF rect = document.documentLayout()->blockBoundingRect(block);
        return static_cast<int>(rect.bottom() / document.pageSize().height());
    }

    QBuffer buffer;
    QPdfWriter writer{&buffer};
    QTextDocument document;
};

// Some lines of text, to push what follows down the page.
QString Filler(int lines) {
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < lines; ++i) {
        html += QStringLiteral("A line of text to fill the page.<br/>");
    }
    return html + QStringLiteral("</p>");
}

QString Table(const QString& name, int rows) {
    QString html = QStringLiteral("<table><tr><th>%1 key</th><th>Meaning</th></tr>").arg(name);
    for (int row = 0; row < rows; ++row) {
        html += QStringLiteral("<tr><td>%1 %2</td><td>what it means</td></tr>").arg(name).arg(row);
    }
    return html + QStringLiteral("</table>");
}

TEST_F(ManualLayout, EveryTableOfTheManualLiesOnOnePage) {
    QStringList mains;
    qsizetype sourceRows = 0;
    for (const QString& page : QStringLiteral(STRIPEWELL_HELP_PAGES).split(QLatin1Char(','))) {
        mains << PageMain(ReadText(QStringLiteral(STRIPEWELL_HELP_FOLDER "/") + page));
        sourceRows += mains.back().count(QStringLiteral("<tr>"));
    }
    const QString html = ManualHtml(QStringLiteral("8.0"), mains);
    const qsizetype sourceTables = html.count(QStringLiteral("<table>"));
    ASSERT_GT(sourceTables, 5);

    KeepTablesOnPages(document, html);
    const std::vector<TablePlace> places = TablePlaces(document);
    ASSERT_GE(places.size(), static_cast<std::size_t>(sourceTables));
    int rows = 0;
    for (std::size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(CellText(Tables()[i], 0).toStdString());
        EXPECT_EQ(places[i].firstPage, places[i].lastPage);
        rows += places[i].rows;
    }
    // Nothing lost: each part of a split table repeats just the header row.
    EXPECT_EQ(rows, sourceRows + static_cast<qsizetype>(places.size()) - sourceTables);
}

TEST_F(ManualLayout, ATableThatWouldBreakStartsANewPageWithItsHeadingAndIntroduction) {
    const QString html = QStringLiteral("<h1>Page</h1>") + Filler(42) +
                         QStringLiteral("<h2>The stocks</h2><p>They are:</p>") +
                         Table(QStringLiteral("stock"), 10) + QStringLiteral("<p>After.</p>");
    document.setHtml(html);
    const std::vector<TablePlace> before = TablePlaces(document);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_NE(before[0].firstPage, before[0].lastPage) << "the fixture no longer breaks the table";

    KeepTablesOnPages(document, html);
    const std::vector<TablePlace> after = TablePlaces(document);
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0].rows, 11);
    EXPECT_EQ(after[0].firstPage, 1);
    EXPECT_EQ(after[0].lastPage, 1);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text() == QStringLiteral("The stocks") ||
            block.text() == QStringLiteral("They are:")) {
            EXPECT_EQ(PageOf(block), 1) << block.text().toStdString();
        }
    }
}

TEST_F(ManualLayout, ATableLongerThanAPageIsSplitBetweenRowsUnderItsHeaderRow) {
    const QString html = QStringLiteral("<h1>Page</h1>") + Filler(20) +
                         Table(QStringLiteral("key"), 120) + Filler(3);
    document.setHtml(html);
    const std::vector<TablePlace> before = TablePlaces(document);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_GE(before[0].lastPage - before[0].firstPage, 2);

    KeepTablesOnPages(document, html);
    const std::vector<TablePlace> after = TablePlaces(document);
    const std::vector<QTextTable*> parts = Tables();
    ASSERT_GE(parts.size(), 3u);
    QStringList body;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(after[i].firstPage, after[i].lastPage);
        if (i > 0) {
            EXPECT_EQ(after[i].firstPage, after[i - 1].lastPage + 1);
        }
        EXPECT_EQ(CellText(parts[i], 0), QStringLiteral("key key"));
        for (int row = 1; row < parts[i]->rows(); ++row) {
            body << CellText(parts[i], row);
        }
    }
    ASSERT_EQ(body.size(), 120);
    for (int row = 0; row < 120; ++row) {
        EXPECT_EQ(body[row], QStringLiteral("key %1").arg(row));
    }
}

} // namespace
} // namespace stripewell::manual
