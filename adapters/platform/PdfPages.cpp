// SPDX-License-Identifier: MIT
#include "platform/PdfPages.h"

#include "install/InstallPaths.h"
#include "platform/PdfPagesModule.h"

#include <QFile>
#include <QLibrary>
#include <mutex>

namespace stripewell::platform {

namespace {

// The outcome of the one attempt to load the module: its call table when the entry function was
// found, otherwise the reason it was not.
struct Loaded {
    const PdfPagesCalls* calls = nullptr;
    QString problem;
};

// Loads the module under call_once, so every Open on any thread shares one result; a failed load
// is not tried again during the run.
const Loaded& Module() {
    static Loaded loaded;
    static std::once_flag once;
    std::call_once(once, [] {
        const QString file =
            QFile::decodeName((install::HelperFolder() / PdfPagesModuleName).string().c_str());
        // resolve loads the library itself, and destroying the QLibrary object does not unload it,
        // so the table stays valid after this scope.
        QLibrary library(file);
        using Entry = const PdfPagesCalls* (*)();
        const auto entry = reinterpret_cast<Entry>(library.resolve(PdfPagesEntry));
        if (entry == nullptr) {
            loaded.problem =
                QStringLiteral("Cannot load the PDF pages module: ") + library.errorString();
            return;
        }
        // Kept loaded for the rest of the run: its calls stay in use.
        loaded.calls = entry();
    });
    return loaded;
}

} // namespace

// problem may be null, in which case the reason is dropped.
std::unique_ptr<PdfPages> PdfPages::Open(const QString& path, QString* problem) {
    const Loaded& module = Module();
    if (module.calls == nullptr) {
        if (problem != nullptr) {
            *problem = module.problem;
        }
        return nullptr;
    }
    // The module gives null both for a file it cannot read and for a locked PDF.
    void* document = module.calls->open(path);
    if (document == nullptr) {
        if (problem != nullptr) {
            *problem = QStringLiteral("\"%1\" cannot be read as a PDF file").arg(path);
        }
        return nullptr;
    }
    // The constructor is private, so make_unique cannot reach it.
    return std::unique_ptr<PdfPages>(new PdfPages(*module.calls, document));
}

// m_calls refers to the module's static table, which lives for the rest of the run.
PdfPages::PdfPages(const PdfPagesCalls& calls, void* document)
    : m_calls(calls)
    , m_document(document) {}

// The document handle came from the module's open, so only the module's close may free it.
PdfPages::~PdfPages() {
    m_calls.close(m_document);
}

int PdfPages::Count() const {
    return m_calls.count(m_document);
}

// The page number is passed on unchecked; an out-of-range page gives a null picture.
QImage PdfPages::Picture(int page, double dotsPerInch) const {
    return m_calls.picture(m_document, page, dotsPerInch);
}

bool PdfPages::Paint(int page, QPainter& painter, double dotsPerInchX, double dotsPerInchY,
                     QPoint corner) const {
    return m_calls.paint(m_document, page, painter, dotsPerInchX, dotsPerInchY, corner);
}

} // namespace stripewell::platform
