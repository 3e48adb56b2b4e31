#pragma once

#include "platform/Desktop.h"

namespace stripewell::platform {

class QtDesktop final : public Desktop {
public:
    void Open(const QString& target, const QString& workingFolder = {}) override;
    QString DocumentsLocation() override;
    void Warning(QWidget* parent, QPoint topLeft, const QString& text) override;
    void Error(QWidget* parent, const QString& caption, const QString& text) override;
    void Beep() override;
    QDate Today() override;
    QString ProgramFileName() override;
    QString CurrentDirectory() override;
};

} // namespace stripewell::platform
