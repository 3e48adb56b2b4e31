#pragma once

#include "output/PageCanvas.h"

#include <QPainter>
#include <memory>

class QPagedPaintDevice;

namespace stripewell::platform {

// A canvas on a paged device: a printer, or a PDF file.
class PrinterCanvas final : public PageCanvas {
public:
    explicit PrinterCanvas(std::unique_ptr<QPagedPaintDevice> device);
    ~PrinterCanvas() override;

    int DotsPerInchX() const override;
    int DotsPerInchY() const override;
    int PrintableHeight() const override;
    void BeginDocument(const QString& title) override;
    void Text(int x, int y, const QString& family, int pointSize, const QString& text) override;
    TextInk Ink(const QString& family, int pointSize, const QString& text) const override;
    bool EndDocument() override;

private:
    std::unique_ptr<QPagedPaintDevice> m_device;
    QPainter m_painter;
};

} // namespace stripewell::platform
