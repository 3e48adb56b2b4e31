#pragma once

#include "platform/Desktop.h"

#include <QStringList>
#include <vector>

namespace stripewell::testing {

// Records what the windows ask of the desktop; message boxes return at once.
class FakeDesktop final : public platform::Desktop {
public:
    struct Box {
        QWidget* parent;
        QPoint topLeft;
        QString caption;
        QString text;
    };
    struct Opened {
        QString target;
        QString workingFolder;
    };

    void Open(const QString& target, const QString& workingFolder = {}) override {
        opened.push_back({target, workingFolder});
    }
    QString DocumentsLocation() override { return documents; }
    void Warning(QWidget* parent, QPoint topLeft, const QString& text) override {
        warnings.push_back({parent, topLeft, QStringLiteral("Warning"), text});
    }
    void Error(QWidget* parent, const QString& caption, const QString& text) override {
        errors.push_back({parent, {}, caption, text});
    }
    void Beep() override { ++beeps; }
    QDate Today() override { return today; }
    QString ProgramFileName() override { return programFileName; }
    QString CurrentDirectory() override { return currentDirectory; }

    QString documents;
    QDate today{2026, 12, 15};
    QString programFileName = QStringLiteral("stripewell");
    QString currentDirectory = QStringLiteral("/home/user");

    std::vector<Opened> opened;
    std::vector<Box> warnings;
    std::vector<Box> errors;
    int beeps = 0;
};

} // namespace stripewell::testing
