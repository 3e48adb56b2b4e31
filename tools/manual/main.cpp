// SPDX-License-Identifier: MIT
// stripewell-manual OUTPUT.pdf VERSION STYLE.css PICTURE CAPTION PAGE.html...
// Prints the help pages, in the order given, into one PDF manual whose title sheet shows the
// picture with its caption.
#include "manual/ManualBuilder.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <cstdio>

namespace {

// Sets *ok to whether the file opened and returns its bytes read as UTF-8, or empty text when it
// did not open; an empty file also gives empty text, with *ok true.
QString ReadText(const QString& path, bool* ok) {
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()) : QString();
}

// Prints to standard error under the program's name and returns 1, so main can return it as its
// exit status.
int Fail(const QString& message) {
    std::fprintf(stderr, "stripewell-manual: %s\n", qUtf8Printable(message));
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    // Built first, since QImage loading and the PDF's text layout need a QGuiApplication.
    QGuiApplication application(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    // args[0] is the program, so seven entries means at least one page after OUTPUT, VERSION,
    // STYLE, PICTURE and CAPTION.
    if (args.size() < 7) {
        return Fail(QStringLiteral(
            "usage: stripewell-manual OUTPUT.pdf VERSION STYLE.css PICTURE CAPTION PAGE.html..."));
    }
    bool ok = false;
    const QString styleSheet = ReadText(args[3], &ok);
    if (!ok) {
        return Fail(QStringLiteral("cannot read %1").arg(args[3]));
    }
    const stripewell::manual::TitlePicture picture{QImage(args[4]), args[5]};
    if (picture.image.isNull()) {
        return Fail(QStringLiteral("cannot read the picture %1").arg(args[4]));
    }
    QStringList mains;
    // Pages keep the order given; the first unreadable page, or one without a <main> element,
    // stops the run.
    for (const QString& page : args.mid(6)) {
        const QString main = stripewell::manual::PageMain(ReadText(page, &ok));
        if (!ok || main.isEmpty()) {
            return Fail(QStringLiteral("%1: no readable <main> element").arg(page));
        }
        mains << main;
    }
    // args[2], the version, goes on the title sheet and to PrintPdf; args[1] is the PDF to write.
    const QString html = stripewell::manual::ManualHtml(args[2], mains, picture);
    const QString error =
        stripewell::manual::PrintPdf(html, styleSheet, picture.image, args[2], args[1]);
    if (!error.isEmpty()) {
        return Fail(QStringLiteral("%1: %2").arg(args[1], error));
    }
    return 0;
}
