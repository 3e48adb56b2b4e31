// SPDX-License-Identifier: MIT
#include "platform/PrinterCanvas.h"

#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <cmath>

namespace stripewell::platform {

namespace {

// Passing the size explicitly keeps any embedded null bytes in the text.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QFont PageFont(const std::string& family, int pointSize) {
    QFont font(FromUtf8(family));
    font.setPointSize(pointSize);
    // The bar code fonts carry no hinting; the toolkit's own would move the bars' edges.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

// Takes ownership of the device; the painter stays inactive until BeginDocument.
PrinterCanvas::PrinterCanvas(std::unique_ptr<QPagedPaintDevice> device)
    : m_device(std::move(device)) {}

// Ends a document that EndDocument never finished, so the painter is not destroyed while still
// active on the device.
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

// The device's height in its own pixels, the same units as the Text coordinates.
int PrinterCanvas::PrintableHeight() const {
    return m_device->height();
}

// Only a PDF writer carries a title; a printer ignores it.
void PrinterCanvas::BeginDocument(const std::string& title) {
    if (auto* pdf = dynamic_cast<QPdfWriter*>(m_device.get())) {
        pdf->setTitle(FromUtf8(title));
    }
    m_painter.begin(m_device.get());
}

void PrinterCanvas::Text(int x, int y, const std::string& family, int pointSize,
                         const std::string& text) {
    const QFont font = PageFont(family, pointSize);
    m_painter.setFont(font);
    // y is the top of the line of text, and the ascent moves it down to the baseline: with y 100
    // and ascent 40, the text sits on 140.
    m_painter.drawText(x, y + QFontMetrics(font, m_device.get()).ascent(), FromUtf8(text));
}

samplepage::TextInk PrinterCanvas::Ink(const std::string& family, int pointSize,
                                       const std::string& text) const {
    const QFont font = PageFont(family, pointSize);
    // The outlines' own extent, measured from the baseline that Text draws on.
    const QRectF ink = QFontMetricsF(font, m_device.get()).tightBoundingRect(FromUtf8(text));
    // Text with no outlines, such as spaces or an empty string, gives an empty TextInk.
    if (ink.isEmpty()) {
        return {};
    }
    const int baseline = QFontMetrics(font, m_device.get()).ascent();
    // With ascent 50, ink top -42.3 and bottom 3.6, the result is 50 - 43 = 7 and 50 + 4 = 54,
    // rounded outward so no ink is cut off.
    return {baseline + static_cast<int>(std::floor(ink.top())),
            baseline + static_cast<int>(std::ceil(ink.bottom()))};
}

bool PrinterCanvas::NewPage() {
    return m_device->newPage();
}

// False when the document never began or when the painter fails to end it.
bool PrinterCanvas::EndDocument() {
    return m_painter.isActive() && m_painter.end();
}

} // namespace stripewell::platform
