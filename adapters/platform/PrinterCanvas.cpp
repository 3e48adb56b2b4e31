#include "platform/PrinterCanvas.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPdfWriter>

namespace stripewell::platform {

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

void PrinterCanvas::BeginDocument(const QString& title) {
    if (auto* pdf = dynamic_cast<QPdfWriter*>(m_device.get())) {
        pdf->setTitle(title);
    }
    m_painter.begin(m_device.get());
}

void PrinterCanvas::Text(int x, int y, const QString& family, int pointSize, const QString& text) {
    QFont font(family);
    font.setPointSize(pointSize);
    // The bar code fonts carry no hinting; the toolkit's own would move the bars' edges.
    font.setHintingPreference(QFont::PreferNoHinting);
    m_painter.setFont(font);
    m_painter.drawText(x, y + QFontMetrics(font, m_device.get()).ascent(), text);
}

bool PrinterCanvas::EndDocument() {
    return m_painter.isActive() && m_painter.end();
}

} // namespace stripewell::platform
