// SPDX-License-Identifier: MIT
#include "manual/ManualBuilder.h"

#include <QAbstractTextDocumentLayout>
#include <QMarginsF>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace stripewell::manual {

namespace {

// The text layout's unit: rich text sizes pictures in pixels of this many per inch.
constexpr double LayoutDpi = 96.0;

// The margin around each page's text, in inches; the page number stands in the bottom one.
constexpr double MarginInches = 0.75;

QString TitlePictureHtml(const TitlePicture& picture) {
    if (picture.image.isNull()) {
        return {};
    }
    const double dpm = picture.image.dotsPerMeterX();
    const double dpi = dpm > 0 ? dpm * 0.0254 : LayoutDpi;
    const int width = static_cast<int>(std::lround(picture.image.width() * LayoutDpi / dpi));
    const int height = static_cast<int>(std::lround(picture.image.height() * LayoutDpi / dpi));
    return QStringLiteral("<p class=\"title\"><img src=\"%1\" width=\"%2\" height=\"%3\"/></p>"
                          "<p class=\"title small\">%4</p>")
        .arg(TitlePictureName)
        .arg(width)
        .arg(height)
        .arg(picture.caption.toHtmlEscaped());
}

std::vector<QTextTable*> TopLevelTables(const QTextDocument& document) {
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            tables.push_back(table);
        }
    }
    return tables;
}

struct RowSpan {
    qreal top;
    qreal bottom;
};

// The extent of a row's text, from the top of its first line to the bottom of its last, in the
// document's coordinates (pages stacked one under the other).
RowSpan RowExtent(QTextDocument& document, QTextTable* table, int row) {
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    RowSpan span{std::numeric_limits<qreal>::max(), std::numeric_limits<qreal>::lowest()};
    for (int column = 0; column < table->columns(); ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        const QRectF first = layout->blockBoundingRect(cell.firstCursorPosition().block());
        const QRectF last = layout->blockBoundingRect(cell.lastCursorPosition().block());
        span.top = std::min(span.top, first.top());
        span.bottom = std::max(span.bottom, last.bottom());
    }
    return span;
}

// The page margin in the layout's coordinates, which are the paint device's; the document keeps
// it in layout pixels.
qreal MarginOnPage(const QTextDocument& document) {
    const QPaintDevice* device = document.documentLayout()->paintDevice();
    return document.documentMargin() * (device != nullptr ? device->logicalDpiY() / LayoutDpi : 1);
}

int PageAt(const QTextDocument& document, qreal y) {
    return static_cast<int>(std::floor(y / document.pageSize().height()));
}

// The page of the last line of text before the table.
int LastTextBefore(QTextDocument& document, const QTextTable* table) {
    QTextBlock block = document.findBlock(table->firstPosition()).previous();
    while (block.isValid() && block.text().trimmed().isEmpty()) {
        block = block.previous();
    }
    if (!block.isValid()) {
        return -1;
    }
    return PageAt(document, document.documentLayout()->blockBoundingRect(block).bottom() - 1);
}

// Where each <table> of the HTML opens.
std::vector<qsizetype> TableOpenings(const QString& html) {
    static const QRegularExpression opening(QStringLiteral("<table[\\s>]"));
    std::vector<qsizetype> at;
    for (auto match = opening.globalMatch(html); match.hasNext();) {
        at.push_back(match.next().capturedStart());
    }
    return at;
}

// Where each <tr> of the table that opens at `open` starts.
std::vector<qsizetype> RowOpenings(const QString& html, qsizetype open) {
    static const QRegularExpression row(QStringLiteral("<tr[\\s>]"));
    const qsizetype close = html.indexOf(QStringLiteral("</table>"), open);
    std::vector<qsizetype> at;
    for (auto match = row.globalMatch(html.left(close), open); match.hasNext();) {
        at.push_back(match.next().capturedStart());
    }
    return at;
}

// The leading rows that hold header cells.
int HeaderRows(const QString& html, const std::vector<qsizetype>& rows) {
    int count = 0;
    while (count + 1 < static_cast<int>(rows.size()) &&
           html.mid(rows[count], rows[count + 1] - rows[count]).contains(QStringLiteral("<th"))) {
        ++count;
    }
    return count;
}

// Puts a page break before the element whose tag opens at `tag`; false when it has one.
bool BreakBefore(QString& html, qsizetype tag) {
    const qsizetype end = html.indexOf(QLatin1Char('>'), tag);
    const QString opening = html.mid(tag, end - tag);
    if (opening.contains(QStringLiteral("page-break-before"))) {
        return false;
    }
    const qsizetype style = opening.indexOf(QStringLiteral("style=\""));
    if (style >= 0) {
        html.insert(tag + style + 7, QStringLiteral("page-break-before: always; "));
    } else {
        const qsizetype name = html.indexOf(QRegularExpression(QStringLiteral("[\\s>/]")), tag + 1);
        html.insert(name, QStringLiteral(" style=\"page-break-before: always\""));
    }
    return true;
}

// The element a table takes with it to a new page: the heading right above it, or a line that
// introduces it (ending in a colon) with the heading above that. Returns where its tag opens.
qsizetype LeadIn(const QString& html, qsizetype table) {
    static const QRegularExpression closing(QStringLiteral("</(h[1-6]|p)>\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    qsizetype start = table;
    for (int step = 0; step < 2; ++step) {
        const QRegularExpressionMatch match = closing.match(html.left(start));
        if (!match.hasMatch()) {
            break;
        }
        const QString name = match.captured(1).toLower();
        const qsizetype open = html.lastIndexOf(QStringLiteral("<") + name, match.capturedStart());
        if (open < 0) {
            break;
        }
        if (name == QStringLiteral("p")) {
            static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
            const QString text =
                html.mid(open, match.capturedStart() - open).remove(tags).trimmed();
            if (step > 0 || !text.endsWith(QLatin1Char(':'))) {
                break;
            }
        }
        start = open;
        if (name != QStringLiteral("p")) {
            break;
        }
    }
    return start;
}

// Where each heading (<h1> to <h6>) of the HTML opens.
std::vector<qsizetype> HeadingOpenings(const QString& html) {
    static const QRegularExpression opening(QStringLiteral("<h[1-6][\\s>]"),
                                            QRegularExpression::CaseInsensitiveOption);
    std::vector<qsizetype> at;
    for (auto match = opening.globalMatch(html); match.hasNext();) {
        at.push_back(match.next().capturedStart());
    }
    return at;
}

// A line that does not fit on a page moves to the next within its block, whose bounding box
// stays where it began: a line's place is the block's and its own.
qreal LineTop(QTextDocument& document, const QTextBlock& block, int line) {
    const qreal top = document.documentLayout()->blockBoundingRect(block).top();
    return top + block.layout()->lineAt(line).y();
}

qreal LineBottom(QTextDocument& document, const QTextBlock& block, int line) {
    const qreal top = document.documentLayout()->blockBoundingRect(block).top();
    const QTextLine text = block.layout()->lineAt(line);
    return top + text.y() + text.height();
}

// Whether the heading's lines and the first line after it share a page.
bool HeadingKeptWithNext(QTextDocument& document, const QTextBlock& heading) {
    QTextBlock next = heading.next();
    while (next.isValid() && (next.text().trimmed().isEmpty() || next.layout()->lineCount() == 0)) {
        next = next.next();
    }
    const int lines = heading.layout()->lineCount();
    if (!next.isValid() || lines == 0) {
        return true;
    }
    const int page = PageAt(document, LineTop(document, heading, 0));
    return PageAt(document, LineBottom(document, heading, lines - 1) - 1) == page &&
           PageAt(document, LineTop(document, next, 0)) == page;
}

// Puts a page break before the first heading that would end a page; false when none would.
bool KeepHeadingsWithText(QTextDocument& document, QString& html) {
    // The layout is made as it is asked for; the blocks' lines are there only once it is done.
    document.pageCount();
    const std::vector<qsizetype> openings = HeadingOpenings(html);
    std::vector<QTextBlock> headings;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block.blockFormat().headingLevel() > 0) {
            headings.push_back(block);
        }
    }
    if (headings.size() != openings.size()) {
        return false;
    }
    for (std::size_t i = 0; i < headings.size(); ++i) {
        if (!HeadingKeptWithNext(document, headings[i]) && BreakBefore(html, openings[i])) {
            return true;
        }
    }
    return false;
}

// Breaks one example line as WrapExamples says.
QStringList WrapExampleLine(const QString& line, int columns) {
    const QString indent = QStringLiteral("    ");
    const QString continued = QStringLiteral(" \\");
    if (line.size() <= columns) {
        return {line};
    }
    // The spaces a shell reads as separators, up to a comment, where a backslash would be the
    // comment's own.
    std::vector<qsizetype> spaces;
    bool single = false;
    bool dbl = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (single) {
            single = c != QLatin1Char('\'');
        } else if (c == QLatin1Char('\\')) {
            ++i;
        } else if (dbl) {
            dbl = c != QLatin1Char('"');
        } else if (c == QLatin1Char('\'')) {
            single = true;
        } else if (c == QLatin1Char('"')) {
            dbl = true;
        } else if (c == QLatin1Char('#') && (i == 0 || line[i - 1] == QLatin1Char(' '))) {
            break;
        } else if (c == QLatin1Char(' ')) {
            spaces.push_back(i);
        }
    }
    QStringList lines;
    qsizetype start = 0;
    QString prefix;
    while (prefix.size() + line.size() - start > columns) {
        qsizetype chosen = -1;
        for (const qsizetype space : spaces) {
            if (space <= start) {
                continue;
            }
            const bool fits = prefix.size() + space - start + continued.size() <= columns;
            if (fits || chosen < 0) {
                chosen = space;
            }
            if (!fits) {
                break;
            }
        }
        if (chosen < 0) {
            break;
        }
        lines << prefix + line.mid(start, chosen - start) + continued;
        start = chosen + 1;
        prefix = indent;
    }
    lines << prefix + line.mid(start);
    return lines;
}

QString UnescapeHtml(QString text) {
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
        .replace(QStringLiteral("&#39;"), QStringLiteral("'"))
        .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text;
}

// Escapes what would be read as markup, and nothing more, so that quotes stay as they were.
QString EscapeHtml(QString text) {
    text.replace(QStringLiteral("&"), QStringLiteral("&amp;"))
        .replace(QStringLiteral("<"), QStringLiteral("&lt;"))
        .replace(QStringLiteral(">"), QStringLiteral("&gt;"));
    return text;
}

} // namespace

QString PageMain(const QString& html) {
    const QString open = QStringLiteral("<main>");
    const qsizetype start = html.indexOf(open);
    const qsizetype end = html.indexOf(QStringLiteral("</main>"));
    if (start < 0 || end < start) {
        return {};
    }
    return html.mid(start + open.size(), end - start - open.size());
}

QString ManualHtml(const QString& version, const QStringList& pageMains,
                   const TitlePicture& picture) {
    QString html = QStringLiteral("<html><body><h1 class=\"title\">Stripewell</h1>"
                                  "<p class=\"title\">User manual, version %1</p>")
                       .arg(version.toHtmlEscaped());
    html += TitlePictureHtml(picture);
    for (const QString& main : pageMains) {
        // Qt's rich text honours a page break on a block, not on a wrapping element.
        html += QStringLiteral("<p style=\"page-break-before: always\"></p>");
        html += main;
    }
    html += QStringLiteral("</body></html>");
    return html;
}

QPageLayout ManualPageLayout() {
    // The document keeps its own margins on every page (SetUpPages).
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF());
}

std::vector<TablePlace> TablePlaces(QTextDocument& document) {
    std::vector<TablePlace> places;
    for (QTextTable* table : TopLevelTables(document)) {
        TablePlace place;
        place.rows = table->rows();
        place.headerRows = table->format().headerRowCount();
        place.firstPage = PageAt(document, RowExtent(document, table, 0).top);
        place.lastPage = PageAt(document, RowExtent(document, table, table->rows() - 1).bottom);
        places.push_back(place);
    }
    return places;
}

int ExampleColumns(const QTextDocument& document) {
    // A probe laid out as the document is: a paragraph's line shows how wide the text may run,
    // a monospaced example line how wide a character is.
    constexpr int probeColumns = 100;
    QTextDocument probe;
    probe.documentLayout()->setPaintDevice(document.documentLayout()->paintDevice());
    probe.setDocumentMargin(document.documentMargin());
    probe.setDefaultStyleSheet(document.defaultStyleSheet());
    probe.setPageSize(document.pageSize());
    probe.setHtml(QStringLiteral("<p>x</p><pre>%1</pre>").arg(QString(probeColumns, u'x')));
    const QTextBlock paragraph = probe.begin();
    const QTextBlock example = paragraph.next();
    QAbstractTextDocumentLayout* layout = probe.documentLayout();
    const QTextLine text = paragraph.layout()->lineAt(0);
    const qreal right = layout->blockBoundingRect(paragraph).left() + text.x() + text.width();
    const QTextLine line = example.layout()->lineAt(0);
    const qreal left = layout->blockBoundingRect(example).left() + line.x();
    return static_cast<int>(std::floor((right - left) * probeColumns / line.naturalTextWidth()));
}

QString WrapExamples(const QString& html, int columns) {
    static const QRegularExpression pre(QStringLiteral("(<pre[^>]*>)(.*?)(</pre>)"),
                                        QRegularExpression::DotMatchesEverythingOption |
                                            QRegularExpression::CaseInsensitiveOption);
    QString wrapped;
    qsizetype done = 0;
    for (auto match = pre.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch example = match.next();
        const QString body = example.captured(2);
        if (body.contains(QLatin1Char('<'))) {
            continue; // marked-up examples are left as they are
        }
        QStringList lines;
        for (const QString& line : UnescapeHtml(body).split(QLatin1Char('\n'))) {
            lines << WrapExampleLine(line, columns);
        }
        wrapped += html.mid(done, example.capturedStart(2) - done);
        wrapped += EscapeHtml(lines.join(QLatin1Char('\n')));
        done = example.capturedEnd(2);
    }
    return wrapped + html.mid(done);
}

QString LayOutPages(QTextDocument& document, QString html) {
    html = WrapExamples(html, ExampleColumns(document));
    const qreal margin = MarginOnPage(document);
    const qreal textHeight = document.pageSize().height() - 2 * margin;
    // Each pass moves one table, part of one or a heading to a new page; a bound keeps a table
    // that cannot be placed (one row longer than a page) from holding the build.
    for (int pass = 0; pass < 1000; ++pass) {
        document.setHtml(html);
        const std::vector<QTextTable*> tables = TopLevelTables(document);
        const std::vector<qsizetype> openings = TableOpenings(html);
        if (tables.size() != openings.size()) {
            return html; // nested tables: left as they are
        }
        bool changed = false;
        for (std::size_t i = 0; i < tables.size() && !changed; ++i) {
            QTextTable* table = tables[i];
            const RowSpan first = RowExtent(document, table, 0);
            const int page = PageAt(document, first.top);
            // A table whole on the page after its heading or introducing line takes them along.
            const qsizetype leadIn = LeadIn(html, openings[i]);
            if (leadIn != openings[i] && LastTextBefore(document, table) < page) {
                changed = BreakBefore(html, leadIn);
                if (changed) {
                    break;
                }
            }
            if (PageAt(document, RowExtent(document, table, table->rows() - 1).bottom) == page) {
                continue;
            }
            const std::vector<qsizetype> rows = RowOpenings(html, openings[i]);
            if (static_cast<int>(rows.size()) != table->rows()) {
                continue;
            }
            const int headerRows = HeaderRows(html, rows);
            int breakRow = 0;
            while (PageAt(document, RowExtent(document, table, breakRow).bottom) == page) {
                ++breakRow;
            }
            const qreal height = RowExtent(document, table, table->rows() - 1).bottom - first.top;
            // Near the top of its page already, a table gains nothing from a new one.
            const qreal below = first.top - page * document.pageSize().height() - margin;
            const bool nearTop = below < 0.15 * textHeight;
            if (!nearTop && (height < textHeight || breakRow <= headerRows)) {
                changed = BreakBefore(html, LeadIn(html, openings[i]));
            }
            if (!changed && breakRow > headerRows) {
                const qsizetype tagEnd = html.indexOf(QLatin1Char('>'), openings[i]) + 1;
                QString continued = html.mid(openings[i], tagEnd - openings[i]);
                BreakBefore(continued, 0);
                const QString header =
                    html.mid(rows[0], rows[static_cast<std::size_t>(headerRows)] - rows[0]);
                html.insert(rows[static_cast<std::size_t>(breakRow)],
                            QStringLiteral("</table>") + continued + header);
                changed = true;
            }
        }
        if (!changed && !KeepHeadingsWithText(document, html)) {
            return html;
        }
    }
    return html;
}

void SetUpPages(QTextDocument& document, QPdfWriter& writer, const QString& styleSheet,
                const QImage& titlePicture) {
    writer.setPageLayout(ManualPageLayout());
    document.documentLayout()->setPaintDevice(&writer);
    document.setDocumentMargin(MarginInches * LayoutDpi);
    document.setDefaultStyleSheet(styleSheet);
    document.addResource(QTextDocument::ImageResource, QUrl(TitlePictureName), titlePicture);
    document.setPageSize(QSizeF(writer.width(), writer.height()));
}

QString PrintPdf(const QString& html, const QString& styleSheet, const QImage& titlePicture,
                 const QString& version, const QString& pdfFile) {
    QSaveFile file(pdfFile);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    {
        QPdfWriter writer(&file);
        writer.setTitle(QStringLiteral("Stripewell %1 user manual").arg(version));
        writer.setCreator(QStringLiteral("Stripewell"));

        QTextDocument document;
        SetUpPages(document, writer, styleSheet, titlePicture);
        LayOutPages(document, html);

        QPainter painter(&writer);
        // JPEG would blur the edges of the title sheet's bars.
        painter.setRenderHint(QPainter::LosslessImageRendering);
        const QSizeF page = document.pageSize();
        const qreal margin = MarginOnPage(document);
        for (int i = 0; i < document.pageCount(); ++i) {
            if (i > 0) {
                writer.newPage();
            }
            // Drawn at its place on the pages stacked one under the other. The layout also draws
            // the line of a paragraph just above the clip; it lies in the page before's bottom
            // margin, so here it falls above the sheet's edge.
            const QRectF view(0, i * page.height(), page.width(), page.height());
            painter.save();
            painter.translate(0, -view.top());
            painter.setClipRect(view);
            QAbstractTextDocumentLayout::PaintContext context;
            context.clip = view;
            context.palette.setColor(QPalette::Text, Qt::black);
            document.documentLayout()->draw(&painter, context);
            painter.restore();
            painter.setFont(document.defaultFont());
            painter.drawText(
                QRectF(margin, page.height() - margin, page.width() - 2 * margin, margin / 2),
                Qt::AlignRight | Qt::AlignVCenter, QString::number(i + 1));
        }
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

} // namespace stripewell::manual
