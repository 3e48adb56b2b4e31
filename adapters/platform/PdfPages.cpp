#include "platform/PdfPages.h"

#include <QPainter>
#include <QRect>
#include <poppler-qt6.h>

namespace stripewell::platform {

std::unique_ptr<PdfPages> PdfPages::Open(const QString& path) {
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked()) {
        return nullptr;
    }
    return std::unique_ptr<PdfPages>(new PdfPages(std::move(document)));
}

PdfPages::PdfPages(std::unique_ptr<Poppler::Document> document)
    : m_document(std::move(document)) {}

PdfPages::~PdfPages() = default;

int PdfPages::Count() const {
    return m_document->numPages();
}

QSizeF PdfPages::PageSize(int page) const {
    const std::unique_ptr<Poppler::Page> found = m_document->page(page);
    return found ? found->pageSizeF() : QSizeF();
}

QImage PdfPages::Picture(int page, double dotsPerInch) const {
    const std::unique_ptr<Poppler::Page> found = m_document->page(page);
    if (!found) {
        return {};
    }
    m_document->setRenderBackend(Poppler::Document::SplashBackend);
    m_document->setRenderHint(Poppler::Document::Antialiasing, true);
    return found->renderToImage(dotsPerInch, dotsPerInch);
}

bool PdfPages::Paint(int page, QPainter& painter, double dotsPerInchX, double dotsPerInchY,
                     QPoint corner) const {
    const std::unique_ptr<Poppler::Page> found = m_document->page(page);
    if (!found) {
        return false;
    }
    // The page's own paths, so a printer prints the bars' edges at its own resolution.
    m_document->setRenderBackend(Poppler::Document::QPainterBackend);
    // Poppler sets the painter's world transformation itself, so the corner moves the view.
    const QRect window = painter.window();
    const QRect viewport = painter.viewport();
    painter.setViewport(viewport.translated(-corner));
    const bool drawn = found->renderToPainter(&painter, dotsPerInchX, dotsPerInchY);
    painter.setWindow(window);
    painter.setViewport(viewport);
    return drawn;
}

} // namespace stripewell::platform
