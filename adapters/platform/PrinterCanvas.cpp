#include "platform/PrinterCanvas.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <cmath>

namespace stripewell::platform {

namespace {

QFont PageFont(const QString& family, int pointSize) {
    QFont font(family);
    font.setPointSize(pointSize);
    // The bar code fonts carry no hinting; the toolkit's own would move the bars' edges.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

PrinterCanvas::PrinterCanvas(std::unique_ptr<QPagedPaintDevice> device)
    : m_device(std::move(device)) {}

PrinterCanvas::~PrinterCanvas() {
    if (m_painter.isActive()) {
        m_painter.end();
    }
}

int PrinterCanvas::DotsPerInchX() const {
    return m_device->logicalDpiX();
}

int PrinterCanvas::DotsPerInchY() const {
    return m_device->logicalDpiY();
}

int PrinterCanvas::PrintableHeight() const {
    return m_device->height();
}

void PrinterCanvas::BeginDocument(const QString& title) {
    if (auto* pdf = dynamic_cast<QPdfWriter*>(m_device.get())) {
        pdf->setTitle(title);
    }
    m_painter.begin(m_device.get());
}

void PrinterCanvas::Text(int x, int y, const QString& family, int pointSize, const QString& text) {
    const QFont font = PageFont(family, pointSize);
    m_painter.setFont(font);
    m_painter.drawText(x, y + QFontMetrics(font, m_device.get()).ascent(), text);
}

TextInk PrinterCanvas::Ink(const QString& family, int pointSize, const QString& text) const {
    const QFont font = PageFont(family, pointSize);
    // The outlines' own extent, measured from the baseline that Text draws on.
    const QRectF ink = QFontMetricsF(font, m_device.get()).tightBoundingRect(text);
    if (ink.isEmpty()) {
        return {};
    }
    const int baseline = QFontMetrics(font, m_device.get()).ascent();
    return {baseline + static_cast<int>(std::floor(ink.top())),
            baseline + static_cast<int>(std::ceil(ink.bottom()))};
}

bool PrinterCanvas::EndDocument() {
    return m_painter.isActive() && m_painter.end();
}

} // namespace stripewell::platform
