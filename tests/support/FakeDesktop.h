// SPDX-License-Identifier: MIT
#pragma once

#include "platform/Desktop.h"
#include "platform/PrinterCanvas.h"
#include "tests/support/RecordingCanvas.h"

#include <QPdfWriter>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace stripewell::testing {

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

    bool Open(const QString& target, const QString& workingFolder = {}) override {
        opened.push_back({target, workingFolder});
        return opens;
    }
    QString DocumentsLocation() override { return documents; }
    QString DocumentsProblem() override { return documentsProblem; }
    QString PicturesLocation() override { return pictures; }
    void SetClipboard(const std::vector<platform::ClipboardForm>& forms) override {
        clipboard = forms;
        ++clipboardSets;
    }
    std::optional<platform::SaveFileChoice>
    AskSaveFile(QWidget*, const platform::SaveFileRequest& request) override {
        saveRequests.push_back(request);
        if (saveAnswers.empty()) {
            return std::nullopt;
        }
        const platform::SaveFileChoice answer = saveAnswers.front();
        saveAnswers.pop_front();
        if (answer.file.isEmpty()) {
            return std::nullopt;
        }
        return answer;
    }
    std::optional<QString> AskOpenFile(QWidget*,
                                       const platform::OpenFileRequest& request) override {
        openRequests.push_back(request);
        if (openAnswers.empty() || openAnswers.front().isEmpty()) {
            if (!openAnswers.empty()) {
                openAnswers.pop_front();
            }
            return std::nullopt;
        }
        QString answer = openAnswers.front();
        openAnswers.pop_front();
        return answer;
    }
    std::optional<QString> AskFolder(QWidget*, const QString&, const QString&) override {
        return Next(folderAnswers);
    }
    std::unique_ptr<samplepage::PageCanvas> AskPrinter(QWidget*) override {
        ++printDialogs;
        if (!printerPdf.isEmpty()) {
            // A printer that prints into a PDF file, as the printer canvas does on paper.
            auto writer = std::make_unique<QPdfWriter>(printerPdf);
            writer->setResolution(printerDpi == 0 ? 600 : printerDpi);
            writer->setPageMargins(QMarginsF(6, 6, 6, 6), QPageLayout::Millimeter);
            return std::make_unique<platform::PrinterCanvas>(std::move(writer));
        }
        if (printerDpi == 0) {
            return nullptr;
        }
        return std::make_unique<RecordingCanvas>(printerDpi, printed, printedDocuments,
                                                 printerFails);
    }
    void Warning(QWidget* parent, QPoint topLeft, const QString& text) override {
        warnings.push_back({parent, topLeft, QStringLiteral("Warning"), text});
        if (onWarning) {
            onWarning();
        }
    }
    void Error(QWidget* parent, const QString& caption, const QString& text) override {
        errors.push_back({parent, {}, caption, text});
    }
    void Beep() override { ++beeps; }
    QDate Today() override { return today; }
    QString MakeBarCodeFontsKnown() override {
        ++fontRegistrations;
        return fontProblem;
    }
    QString ProgramFileName() override { return programFileName; }
    QString CurrentDirectory() override { return currentDirectory; }

    // The clipboard's bytes of one MIME type; empty when it holds none.
    QByteArray ClipboardData(const QString& mimeType) const {
        for (const auto& form : clipboard) {
            if (form.mimeType == mimeType) {
                return form.data;
            }
        }
        return {};
    }

    // The next answer of a dialog; an empty one, or none left, cancels.
    static std::optional<QString> Next(std::deque<QString>& answers) {
        if (answers.empty()) {
            return std::nullopt;
        }
        QString answer = answers.front();
        answers.pop_front();
        return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
    }

    QString documents;
    QString documentsProblem; // why documents is empty
    QString pictures;
    QDate today{2026, 12, 15};
    int fontRegistrations = 0; // MakeBarCodeFontsKnown calls
    QString fontProblem;       // what MakeBarCodeFontsKnown answers
    QString programFileName = QStringLiteral("stripewell");
    QString currentDirectory = QStringLiteral("/home/user");
    std::deque<platform::SaveFileChoice> saveAnswers; // an empty file name cancels
    std::deque<QString> openAnswers;                  // an empty file name cancels
    int printerDpi = 0;                               // 0: the print dialog is cancelled
    QString printerPdf; // when set, the printer prints into this PDF file at printerDpi
    std::deque<QString> folderAnswers; // AskFolder's; an empty one cancels
    bool printerFails = false;         // the document cannot be finished
    std::function<void()> onWarning;
    bool opens = true; // false: the desktop has no program to open a file or address with

    std::vector<Opened> opened;
    std::vector<Box> warnings;
    std::vector<Box> errors;
    std::vector<platform::ClipboardForm> clipboard;
    int clipboardSets = 0;
    std::vector<platform::SaveFileRequest> saveRequests;
    std::vector<platform::OpenFileRequest> openRequests;
    int printDialogs = 0;
    std::vector<RecordingCanvas::Output> printed;
    int printedDocuments = 0;
    int beeps = 0;
};

} // namespace stripewell::testing
