#pragma once

#include <QImage>
#include <QPoint>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;

namespace Poppler {
class Document;
} // namespace Poppler

namespace stripewell::platform {

// The pages of a PDF file as poppler draws them: a picture for the screen, or the page's own
// paths on a painter, such as a printer's.
class PdfPages {
public:
    // Nothing when the file cannot be read as a PDF.
    static std::unique_ptr<PdfPages> Open(const QString& path);
    ~PdfPages();

    int Count() const;
    // In points.
    QSizeF PageSize(int page) const;
    // The page, from 0, at a resolution; a null picture when it cannot be drawn.
    QImage Picture(int page, double dotsPerInch) const;
    // The page drawn at the device's resolution, the point corner device pixels in from its
    // top-left corner at the painter's origin, as a printer's painter starts at the printable
    // area's corner; false when it cannot be drawn.
    bool Paint(int page, QPainter& painter, double dotsPerInchX, double dotsPerInchY,
               QPoint corner) const;

private:
    explicit PdfPages(std::unique_ptr<Poppler::Document> document);

    std::unique_ptr<Poppler::Document> m_document;
};

} // namespace stripewell::platform
