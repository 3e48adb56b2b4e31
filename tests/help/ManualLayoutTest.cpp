// SPDX-License-Identifier: MIT
#include "manual/ManualBuilder.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <gtest/gtest.h>

namespace stripewell::manual {
namespace {

// Reads the whole file as UTF-8. A file that will not open fails the check, and the test goes on
// with what readAll gives.
QString ReadText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

// A document laid out on the manual's pages, as the build prints it.
class ManualLayout : public ::testing::Test {
protected:
    // The buffer is opened for writing first, since the writer built on it sends its output there.
    // The pages then take the help's own style sheet and a null image.
    void SetUp() override {
        ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
        SetUpPages(document, writer, ReadText(STRIPEWELL_HELP_FOLDER "/style.css"), QImage());
    }

    // Only the root frame's direct children are taken, in document order. The tests pair them by
    // index with TablePlaces, and a table inside another frame is not found.
    std::vector<QTextTable*> Tables() {
        std::vector<QTextTable*> tables;
        for (QTextFrame* frame : document.rootFrame()->childFrames()) {
            if (auto* table = qobject_cast<QTextTable*>(frame)) {
                tables.push_back(table);
            }
        }
        return tables;
    }

    // Only the first block of the row's first cell, which for the tables built here is the key
    // text.
    static QString CellText(QTextTable* table, int row) {
        return table->cellAt(row, 0).firstCursorPosition().block().text();
    }

    // The page of the block's first line: a line that does not fit on a page moves to the next
    // within its block, whose bounding box stays where it began.
    int PageOf(const QTextBlock& block) {
        const QRectF rect = document.documentLayout()->blockBoundingRect(block);
        const qreal top = rect.top() + block.layout()->lineAt(0).y();
        // Pages count from 0 at the page height: a top at 2.5 page heights is on page 2.
        return static_cast<int>(top / document.pageSize().height());
    }

    // Declared before the writer, which is built on it, so the buffer exists first and is
    // destroyed last.
    QBuffer buffer;
    QPdfWriter writer{&buffer};
    QTextDocument document;
};

// Some lines of text, to push what follows down the page.
QString Filler(int lines) {
    // The lines are joined by line breaks in one paragraph, so the filler is a single block.
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < lines; ++i) {
        html += QStringLiteral("A line of text to fill the page.<br/>");
    }
    return html + QStringLiteral("</p>");
}

// A header row, then rows whose first cells read the name and the index, from "stock 0" to "stock
// 9" for ten rows. The split test checks these for order and loss.
QString Table(const QString& name, int rows) {
    QString html = QStringLiteral("<table><tr><th>%1 key</th><th>Meaning</th></tr>").arg(name);
    for (int row = 0; row < rows; ++row) {
        html += QStringLiteral("<tr><td>%1 %2</td><td>what it means</td></tr>").arg(name).arg(row);
    }
    return html + QStringLiteral("</table>");
}

TEST_F(ManualLayout, EveryTableOfTheManualLiesOnOnePage) {
    QStringList mains;
    // The rows of every page's main part are counted before the manual is built, so that no lost
    // row goes unnoticed below.
    qsizetype sourceRows = 0;
    for (const QString& page : QStringLiteral(STRIPEWELL_HELP_PAGES).split(QLatin1Char(','))) {
        mains << PageMain(ReadText(QStringLiteral(STRIPEWELL_HELP_FOLDER "/") + page));
        sourceRows += mains.back().count(QStringLiteral("<tr>"));
    }
    const QString html = ManualHtml(QStringLiteral("8.0"), mains);
    const qsizetype sourceTables = html.count(QStringLiteral("<table>"));
    ASSERT_GT(sourceTables, 5);

    LayOutPages(document, html);
    const std::vector<TablePlace> places = TablePlaces(document);
    // A split table lays out as several tables, so there may be more places than source tables,
    // but not fewer.
    ASSERT_GE(places.size(), static_cast<std::size_t>(sourceTables));
    // Worked: one source table of a header and 120 rows, split in three, lays out 3 × 1 + 120 =
    // 123 rows, which is 121 + 3 − 1.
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
    // 42 filler lines leave too little of the first page for the heading, the introduction and an
    // 11-row table, so the plain layout breaks the table.
    const QString html = QStringLiteral("<h1>Page</h1>") + Filler(42) +
                         QStringLiteral("<h2>The stocks</h2><p>They are:</p>") +
                         Table(QStringLiteral("stock"), 10) + QStringLiteral("<p>After.</p>");
    document.setHtml(html);
    const std::vector<TablePlace> before = TablePlaces(document);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_NE(before[0].firstPage, before[0].lastPage) << "the fixture no longer breaks the table";

    LayOutPages(document, html);
    const std::vector<TablePlace> after = TablePlaces(document);
    ASSERT_EQ(after.size(), 1u);
    // 11 rows are the header and the ten stock rows: the table was moved whole, not split.
    EXPECT_EQ(after[0].rows, 11);
    EXPECT_EQ(after[0].firstPage, 1);
    EXPECT_EQ(after[0].lastPage, 1);
    // The heading and the introduction must move with the table rather than stay at the foot of
    // page 0.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.text() == QStringLiteral("The stocks") ||
            block.text() == QStringLiteral("They are:")) {
            EXPECT_EQ(PageOf(block), 1) << block.text().toStdString();
        }
    }
}

TEST_F(ManualLayout, ATableLongerThanAPageIsSplitBetweenRowsUnderItsHeaderRow) {
    // 20 filler lines, then 120 rows: enough that the plain layout spreads the table over three
    // pages or more, as checked next.
    const QString html = QStringLiteral("<h1>Page</h1>") + Filler(20) +
                         Table(QStringLiteral("key"), 120) + Filler(3);
    document.setHtml(html);
    const std::vector<TablePlace> before = TablePlaces(document);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_GE(before[0].lastPage - before[0].firstPage, 2);

    LayOutPages(document, html);
    const std::vector<TablePlace> after = TablePlaces(document);
    const std::vector<QTextTable*> parts = Tables();
    ASSERT_GE(parts.size(), 3u);
    QStringList body;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        // Each part lies on one page, the page after the previous part's, so no page is left
        // between parts.
        EXPECT_EQ(after[i].firstPage, after[i].lastPage);
        if (i > 0) {
            EXPECT_EQ(after[i].firstPage, after[i - 1].lastPage + 1);
        }
        // Every part repeats the header, whose first cell reads "key key" from Table's "%1 key"
        // with the name "key".
        EXPECT_EQ(CellText(parts[i], 0), QStringLiteral("key key"));
        for (int row = 1; row < parts[i]->rows(); ++row) {
            body << CellText(parts[i], row);
        }
    }
    // 120 body rows reading "key 0" to "key 119" in order show that no row was lost, doubled or
    // moved at a split.
    ASSERT_EQ(body.size(), 120);
    for (int row = 0; row < 120; ++row) {
        EXPECT_EQ(body[row], QStringLiteral("key %1").arg(row));
    }
}

// A heading pushed to the foot of the first page by filler, its text just over on the next.
TEST_F(ManualLayout, AHeadingAtTheFootOfAPageStartsTheNextWithItsText) {
    struct Case {
        QString heading;
        QString words;
    };
    // The second heading wraps onto two lines, so blocks are matched by their first words only.
    const Case cases[] = {
        {QStringLiteral("The stocks"), QStringLiteral("The stocks")},
        {QStringLiteral("A heading long enough to take two lines of the page, as some commands' "
                        "headings do, and then a few words more"),
         QStringLiteral("A heading long")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heading.toStdString());
        // Filler, then a spacer a few pixels at a time taller.
        const auto html = [&](int spacer) {
            return QStringLiteral("<h1>Page</h1>") + Filler(40) +
                   QStringLiteral("<p style=\"margin-top: %1px\">Spacer.</p>").arg(spacer) +
                   QStringLiteral("<h2>%1</h2><p>Its text.</p>").arg(c.heading);
        };
        // The pages of the heading and of its text, each -1 if its block is not found.
        const auto pages = [&] {
            int heading = -1;
            int text = -1;
            for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
                if (block.text().startsWith(c.words)) {
                    heading = PageOf(block);
                }
                if (block.text() == QStringLiteral("Its text.")) {
                    text = PageOf(block);
                }
            }
            return std::pair{heading, text};
        };
        // Grows the spacer 2 pixels at a time, up to 398, until the heading is on page 0 and its
        // text on page 1.
        int spacer = 0;
        for (; spacer < 400; spacer += 2) {
            document.setHtml(html(spacer));
            if (pages() == std::pair(0, 1)) {
                break;
            }
        }
        ASSERT_LT(spacer, 400) << "no spacer leaves the heading alone at the foot of the page";

        LayOutPages(document, html(spacer));
        EXPECT_EQ(pages(), std::pair(1, 1));
    }
}

TEST(WrapExamples, BreaksLongLinesWhereAShellReadsThemUnchanged) {
    struct Case {
        const char* example;
        const char* wrapped;
    };
    // Each case wraps at 30 columns. The second line is exactly 30 characters long and stays
    // whole.
    const Case cases[] = {
        // fits: unchanged, as is a line of exactly the width
        {"stripewell-cli encode 1", "stripewell-cli encode 1"},
        {"a234567890 234567890 234567890", "a234567890 234567890 234567890"},
        // the last space that leaves room for the backslash, and again on the continued line
        {"stripewell-cli sheet --stock kv161 --copies 4 -o widget.pdf 71234567890",
         "stripewell-cli sheet --stock \\\n    kv161 --copies 4 -o \\\n"
         "    widget.pdf 71234567890"},
        // never inside quotes, nor after an escaped quote
        {"printf 'a b c d e f g h i j k' | cat -n", "printf \\\n    'a b c d e f g h i j k' \\\n"
                                                    "    | cat -n"},
        {"echo \"say \\\" a b c d e f g\" x y", "echo \"say \\\" a b c d e f g\" \\\n"
                                                "    x y"},
        {"echo don\\'t break the quote here ok", "echo don\\'t break the quote \\\n    here ok"},
        // a comment keeps its words on its line
        {"ls -l # a comment that is long here", "ls -l \\\n    # a comment that is long here"},
        // a word longer than a line stays whole
        {"cat a-file-name-longer-than-any-line.txt x",
         "cat \\\n    a-file-name-longer-than-any-line.txt \\\n    x"},
        // a character the HTML escapes counts as one
        {"stripewell-cli encode 1 &gt; b.txt", "stripewell-cli encode 1 &gt; \\\n    b.txt"},
    };
    // Worked: "stripewell-cli sheet --stock " is 29 characters, so the backslash takes column 30.
    // The continued line's four spaces count too, so "widget.pdf" would carry that line past 30
    // and moves on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.example);
        EXPECT_EQ(
            WrapExamples(QStringLiteral("<p>x</p><pre>%1</pre>").arg(QLatin1String(c.example)), 30)
                .toStdString(),
            std::string("<p>x</p><pre>") + c.wrapped + "</pre>");
    }
    // Each line of an example on its own, and the text around it, marked-up ones left alone.
    EXPECT_EQ(WrapExamples(QStringLiteral("<pre class=\"a\">one two three four five six seven\n"
                                          "short</pre>tail that is long enough to wrap <pre>"
                                          "<b>one two three four five six seven</b></pre>"),
                           30)
                  .toStdString(),
              "<pre class=\"a\">one two three four five six \\\n    seven\n"
              "short</pre>tail that is long enough to wrap <pre>"
              "<b>one two three four five six seven</b></pre>");
}

TEST_F(ManualLayout, ExampleColumnsFillTheLineWithoutRunningPastIt) {
    // 7 inches is 504 points, room for 84 characters of 6 points, so 70 is a floor well below the
    // full line.
    const int columns = ExampleColumns(document);
    // The page's text is 7 inches wide; a 10 point monospaced character 6 points.
    EXPECT_GT(columns, 70);
    // Where a line of that many x's ends in the example block, and the right edge of the first
    // paragraph's line, the width the text may fill.
    const auto width = [&](int characters) {
        document.setHtml(QStringLiteral("<p>x</p><pre>%1</pre>").arg(QString(characters, u'x')));
        const QTextBlock paragraph = document.begin();
        const QTextBlock example = paragraph.next();
        const QTextLine text = paragraph.layout()->lineAt(0);
        const QTextLine line = example.layout()->lineAt(0);
        return std::pair{line.x() + line.naturalTextWidth(), text.x() + text.width()};
    };
    // With this many characters the line ends within the text width, and one more runs past it, so
    // the count is the largest that fits.
    EXPECT_LE(width(columns).first, width(columns).second);
    EXPECT_GT(width(columns + 1).first, width(columns + 1).second);
}

} // namespace
} // namespace stripewell::manual
