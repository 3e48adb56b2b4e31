#pragma once

#include <QString>
#include <QStringList>

namespace stripewell::manual {

// The part of a help page that belongs in the manual: what stands between <main> and </main>,
// without the page's navigation. Empty when the page has no such element.
QString PageMain(const QString& html);

// One document of the help pages' main parts, each page starting on a new sheet, after a title
// sheet that names the product and version.
QString ManualHtml(const QString& version, const QStringList& pageMains);

// Prints the HTML with the style sheet to a PDF file; on failure returns the reason.
QString PrintPdf(const QString& html, const QString& styleSheet, const QString& version,
                 const QString& pdfFile);

} // namespace stripewell::manual
