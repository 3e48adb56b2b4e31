// SPDX-License-Identifier: MIT
#include "platform/PdfPagesModule.h"

#include <QPainter>
#include <QRect>
#include <poppler-qt6.h>

namespace stripewell::platform {

namespace {

// Casts the opaque handle back; it must be one that Open returned and Close has not yet freed.
Poppler::Document& Of(void* document) {
    return *static_cast<Poppler::Document*>(document);
}

// A password-locked document is refused in the same way as an unreadable one.
void* Open(const QString& path) {
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked()) {
        return nullptr;
    }
    // Ownership passes to the caller as a bare pointer, which Close frees later.
    return document.release();
}

void Close(void* document) {
    delete static_cast<Poppler::Document*>(document);
}

int Count(void* document) {
    return Of(document).numPages();
}

// Poppler gives no page for an index outside 0 to Count() - 1, which yields a null image here.
QImage Picture(void* document, int page, double dotsPerInch) {
    const std::unique_ptr<Poppler::Page> found = Of(document).page(page);
    if (!found) {
        return {};
    }
    // The backend is set on every call because Paint switches the same document to the QPainter
    // backend.
    Of(document).setRenderBackend(Poppler::Document::SplashBackend);
    Of(document).setRenderHint(Poppler::Document::Antialiasing, true);
    return found->renderToImage(dotsPerInch, dotsPerInch);
}

bool Paint(void* document, int page, QPainter& painter, double dotsPerInchX, double dotsPerInchY,
           QPoint corner) {
    const std::unique_ptr<Poppler::Page> found = Of(document).page(page);
    if (!found) {
        return false;
    }
    // The page's own paths, so a printer prints the bars' edges at its own resolution. Poppler
    // sets the painter's world transformation itself, so the corner moves the view.
    Of(document).setRenderBackend(Poppler::Document::QPainterBackend);
    // The window and viewport are saved so the painter is returned unchanged after the shifted
    // render.
    const QRect window = painter.window();
    const QRect viewport = painter.viewport();
    // With corner (50, 30), the page's point 50, 30 device pixels in lands on the painter's
    // origin.
    painter.setViewport(viewport.translated(-corner));
    const bool drawn = found->renderToPainter(&painter, dotsPerInchX, dotsPerInchY);
    painter.setWindow(window);
    painter.setViewport(viewport);
    return drawn;
}

// The functions are listed in the same order as the fields of PdfPagesCalls.
constexpr PdfPagesCalls Calls = {Open, Close, Count, Picture, Paint};

} // namespace

} // namespace stripewell::platform

// extern "C" keeps the name unmangled so that it matches PdfPagesEntry; the table is static, so
// the pointer stays valid while the module is loaded.
extern "C" Q_DECL_EXPORT const stripewell::platform::PdfPagesCalls* StripewellPdfPagesCalls() {
    return &stripewell::platform::Calls;
}
