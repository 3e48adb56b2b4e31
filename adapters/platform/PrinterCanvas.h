// SPDX-License-Identifier: MIT
#pragma once

#include "samplepage/PageCanvas.h"

#include <QPainter>
#include <memory>

class QPagedPaintDevice;

namespace stripewell::platform {

// A canvas on a paged device: a printer, or a PDF file.
class PrinterCanvas final : public samplepage::PageCanvas {
public:
    explicit PrinterCanvas(std::unique_ptr<QPagedPaintDevice> device);
    ~PrinterCanvas() override;

    int DotsPerInchX() const override;
    int DotsPerInchY() const override;
    int PrintableHeight() const override;
    void BeginDocument(const std::string& title) override;
    void Text(int x, int y, const std::string& family, int pointSize,
              const std::string& text) override;
    samplepage::TextInk Ink(const std::string& family, int pointSize,
                            const std::string& text) const override;
    bool EndDocument() override;

    // For pages drawn by other means than text: the device and its painter once the document
    // has begun, with the painter's origin at the page's top-left corner.
    QPagedPaintDevice& Device() { return *m_device; }
    QPainter& Painter() { return m_painter; }
    // The next page; false when the device cannot start one.
    bool NewPage();

private:
    std::unique_ptr<QPagedPaintDevice> m_device;
    QPainter m_painter;
};

} // namespace stripewell::platform
