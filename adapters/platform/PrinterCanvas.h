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

private:
    std::unique_ptr<QPagedPaintDevice> m_device;
    QPainter m_painter;
};

} // namespace stripewell::platform
