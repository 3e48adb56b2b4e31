// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <vector>

class QPdfWriter;
class QTextDocument;

namespace stripewell::manual {

// The part of a help page that belongs in the manual: what stands between <main> and </main>,
// without the page's navigation. Empty when the page has no such element.
QString PageMain(const QString& html);

// A picture for the title sheet, printed at the size its resolution gives it.
struct TitlePicture {
    QImage image;
    QString caption;
};

// The name under which the title sheet's picture is a resource of the document.
inline const QString TitlePictureName = QStringLiteral("title-picture.png");

// One document of the help pages' main parts, each page starting on a new sheet, after a title
// sheet that names the product and version and shows the picture (when it has one).
QString ManualHtml(const QString& version, const QStringList& pageMains,
                   const TitlePicture& picture = {});

// US Letter, as the label stocks and the sample page are.
QPageLayout ManualPageLayout();

// Makes the document lay out its pages as the writer prints them: its printable area, less a line
// for the page number, with the style sheet and the title picture.
void SetUpPages(QTextDocument& document, QPdfWriter& writer, const QString& styleSheet,
                const QImage& titlePicture);

// Where one table of a laid-out document lies: the first and last page it touches (from 0) and
// its rows, the header rows among them.
struct TablePlace {
    int firstPage = 0;
    int lastPage = 0;
    int rows = 0;
    int headerRows = 0;
};

// Every table of the document's top level, in reading order.
std::vector<TablePlace> TablePlaces(QTextDocument& document);

// How many characters of an example (a line of a <pre>, in its monospaced font) fit on a line of
// the document's pages, its layout already set to a paint device and page size.
int ExampleColumns(const QTextDocument& document);

// The HTML with every line of its <pre> elements that is longer than `columns` characters broken
// as a shell reads it unchanged: at a space outside quotes and before any comment, the line
// ending in " \" and going on, indented, on the next. A word longer than a line stays whole.
QString WrapExamples(const QString& html, int columns);

// Fills the document with the HTML, its layout already set to a paint device and page size,
// wraps the examples that would run past the page's edge, and changes the HTML until no table
// breaks across a page where it need not and no heading ends a page: a table that fits on one
// page but would break starts a new page (with the heading or the introducing line just before
// it); a longer one is split between rows, each part on a page of its own under the header row
// again; a heading whose lines or the line after it would be on the next page starts it.
// Returns the HTML the document now holds.
QString LayOutPages(QTextDocument& document, QString html);

// Prints the HTML with the style sheet and the title picture to a US Letter PDF file, with page
// numbers; on failure returns the reason.
QString PrintPdf(const QString& html, const QString& styleSheet, const QImage& titlePicture,
                 const QString& version, const QString& pdfFile);

} // namespace stripewell::manual
