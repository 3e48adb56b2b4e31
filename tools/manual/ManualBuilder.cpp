#include "manual/ManualBuilder.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>

namespace stripewell::manual {

QString PageMain(const QString& html) {
    const QString open = QStringLiteral("<main>");
    const qsizetype start = html.indexOf(open);
    const qsizetype end = html.indexOf(QStringLiteral("</main>"));
    if (start < 0 || end < start) {
        return {};
    }
    return html.mid(start + open.size(), end - start - open.size());
}

QString ManualHtml(const QString& version, const QStringList& pageMains) {
    QString html = QStringLiteral("<html><body><h1 class=\"title\">Stripewell</h1>"
                                  "<p class=\"title\">User manual, version %1</p>")
                       .arg(version.toHtmlEscaped());
    for (const QString& main : pageMains) {
        // Qt's rich text honours a page break on a block, not on a wrapping element.
        html += QStringLiteral("<p style=\"page-break-before: always\"></p>");
        html += main;
    }
    html += QStringLiteral("</body></html>");
    return html;
}

QString PrintPdf(const QString& html, const QString& styleSheet, const QString& version,
                 const QString& pdfFile) {
    QSaveFile file(pdfFile);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
        writer.setTitle(QStringLiteral("Stripewell %1 user manual").arg(version));
        writer.setCreator(QStringLiteral("Stripewell"));

        QTextDocument document;
        document.setDefaultStyleSheet(styleSheet);
        document.setHtml(html);
        document.print(&writer);
    }
    if (!file.commit()) {
        return file.errorString();
    }
    return {};
}

} // namespace stripewell::manual
