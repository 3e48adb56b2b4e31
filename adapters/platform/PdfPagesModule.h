// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPoint>

class QPainter;
class QString;

namespace stripewell::platform {

// What the PDF pages module gives: poppler's calls behind plain functions, loaded by PdfPages on
// first use so that the program starts without poppler and its libraries.
struct PdfPagesCalls {
    void* (*open)(const QString& path); // null when the file is no PDF it can read
    void (*close)(void* document);
    int (*count)(void* document);
    QImage (*picture)(void* document, int page, double dotsPerInch);
    bool (*paint)(void* document, int page, QPainter& painter, double dotsPerInchX,
                  double dotsPerInchY, QPoint corner);
};

// The module's file in the helper folder, and the function that gives its calls.
inline constexpr const char* PdfPagesModuleName = "stripewell-pdf-pages.so";
inline constexpr const char* PdfPagesEntry = "StripewellPdfPagesCalls";

} // namespace stripewell::platform
