// stripewell-manual OUTPUT.pdf VERSION STYLE.css PAGE.html...
// Prints the help pages, in the order given, into one PDF manual.
#include "manual/ManualBuilder.h"

#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <cstdio>

namespace {

QString ReadText(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

int Fail(const QString& message) {
    std::fprintf(stderr, "stripewell-manual: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    QGuiApplication application(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() < 5) {
        return Fail(
            QStringLiteral("usage: stripewell-manual OUTPUT.pdf VERSION STYLE.css PAGE.html..."));
    }
    bool ok = false;
    const QString styleSheet = ReadText(args[3], &ok);
    if (!ok) {
        return Fail(QStringLiteral("cannot read %1").arg(args[3]));
    }
    QStringList mains;
    for (const QString& page : args.mid(4)) {
        const QString main = stripewell::manual::PageMain(ReadText(page, &ok));
        if (!ok || main.isEmpty()) {
            return Fail(QStringLiteral("%1: no readable <main> element").arg(page));
        }
        mains << main;
    }
    const QString html = stripewell::manual::ManualHtml(args[2], mains);
    const QString error = stripewell::manual::PrintPdf(html, styleSheet, args[2], args[1]);
    if (!error.isEmpty()) {
        return Fail(QStringLiteral("%1: %2").arg(args[1], error));
    }
    return 0;
}
