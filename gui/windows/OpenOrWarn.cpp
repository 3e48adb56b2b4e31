// SPDX-License-Identifier: MIT
#include "windows/OpenOrWarn.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <iterator>

namespace stripewell::windows {

namespace {

// The kind of program that opens each kind of file the windows open.
struct Opener {
    const char* suffix;
    const char* program;
};
// Suffixes are matched lower-case and without the dot, as QFileInfo::suffix gives them after
// toLower. A suffix missing from the table gets the general advice.
constexpr Opener Openers[] = {
    {"html", "a web browser"},
    {"htm", "a web browser"},
    {"pdf", "a PDF viewer"},
    {"rtf", "your word processor"},
};

} // namespace

// A web address is named as given. A file is joined to workingFolder only when its path is
// relative and a folder is given; for example, "help.htm" in "/opt/app" becomes
// "/opt/app/help.htm" and gets the web-browser advice.
QString CannotOpenText(const QString& target, const QString& workingFolder) {
    if (platform::IsWebAddress(target)) {
        return QStringLiteral("Cannot open %1: no web browser could be started to open it. Open "
                              "the address in a web browser yourself.")
            .arg(target);
    }
    const QString file = QFileInfo(target).isRelative() && !workingFolder.isEmpty()
                             ? QDir(workingFolder).filePath(target)
                             : target;
    // suffix() takes the text after the last dot, so "Guide.PDF" gives "pdf"; a name without a dot
    // gives an empty suffix and the general advice.
    const QString suffix = QFileInfo(file).suffix().toLower();
    const auto opener = std::find_if(std::begin(Openers), std::end(Openers), [&](const Opener& o) {
        return suffix == QLatin1String(o.suffix);
    });
    const QString advice =
        opener == std::end(Openers)
            ? QStringLiteral("Open the file yourself.")
            : QStringLiteral("Open the file in %1 yourself.").arg(QLatin1String(opener->program));
    return QStringLiteral("Cannot open %1: no program could be started to open it. %2")
        .arg(file, advice);
}

void OpenOrWarn(platform::Desktop& desktop, QWidget* parent, QPoint topLeft, const QString& target,
                const QString& workingFolder) {
    // The warning appears only when Open returns false, and it names the same target and folder
    // that Open was given.
    if (!desktop.Open(target, workingFolder)) {
        desktop.Warning(parent, topLeft, CannotOpenText(target, workingFolder));
    }
}

} // namespace stripewell::windows
