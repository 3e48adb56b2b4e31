// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <memory>

class QPainter;

namespace stripewell::platform {

struct PdfPagesCalls;

// The pages of a PDF file as poppler draws them: a picture for the screen, or the page's own
// paths on a painter, such as a printer's. Poppler is loaded from the helper folder at the first
// file opened.
class PdfPages {
public:
    // Nothing when the file cannot be read as a PDF or poppler cannot be loaded; problem says
    // why.
    static std::unique_ptr<PdfPages> Open(const QString& path, QString* problem = nullptr);
    ~PdfPages();
    PdfPages(const PdfPages&) = delete;
    PdfPages& operator=(const PdfPages&) = delete;

    int Count() const;
    // The page, from 0, at a resolution; a null picture when it cannot be drawn.
    QImage Picture(int page, double dotsPerInch) const;
    // The page drawn at the device's resolution, the point corner device pixels in from its
    // top-left corner at the painter's origin, as a printer's painter starts at the printable
    // area's corner; false when it cannot be drawn.
    bool Paint(int page, QPainter& painter, double dotsPerInchX, double dotsPerInchY,
               QPoint corner) const;

private:
    PdfPages(const PdfPagesCalls& calls, void* document);

    const PdfPagesCalls& m_calls;
    void* m_document;
};

} // namespace stripewell::platform
