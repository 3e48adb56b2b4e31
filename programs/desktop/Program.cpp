// SPDX-License-Identifier: MIT
#include "desktop/Program.h"

#include "config/BuildConfig.h"
#include "desktop/Application.h"
#include "platform/BarCodeFonts.h"
#include "platform/ErrorHandler.h"
#include "platform/QtDesktop.h"
#include "settings/DiskFileStore.h"
#include "windows/MainWindow.h"

#include <QScreen>
#include <cstring>
#include <iostream>
#include <string_view>
#include <sysexits.h>

namespace stripewell::desktop {

namespace {

constexpr const char* Usage = R"(Usage: stripewell [--help | --version]

Opens the Stripewell window, which turns a UPC-A or UPC-E number (with an
optional 2- or 5-digit supplemental code) into the data string for the
Stripewell UPC bar code fonts, and copies, prints or exports the bar code.

  --help     show this help and exit
  --version  show the version and exit

Settings and label templates are kept in the folder Tallon of your documents
folder, which the first start makes. For the command line see stripewell-cli --help.
)";

} // namespace

int RunProgram(int argc, char** argv) {
    // Answered before any window exists, so they need no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << "stripewell " STRIPEWELL_VERSION "\n";
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << Usage;
            return 0;
        }
    }
    // The toolkit takes its own options (-platform, -style, ...) out of the arguments; what is
    // left is no option of ours, nor a file to open: refused, as a usage error is.
    Application application(argc, argv);
    if (argc > 1) {
        const std::string_view usage(Usage);
        std::cerr << "stripewell: unknown argument '" << argv[1] << "'\n"
                  << usage.substr(0, usage.find('\n') + 1);
        return EX_USAGE;
    }
    Application::setApplicationName(QStringLiteral("stripewell"));
    Application::setApplicationVersion(QStringLiteral(STRIPEWELL_VERSION));

    platform::LoadBarCodeFonts();

    platform::QtDesktop desktop;
    settings::DiskFileStore files;
    application.SetDesktop(&desktop);

    // The windows, created once in this order and shown modally later.
    windows::MainWindow form1(desktop, files);

    if (const QScreen* screen = Application::primaryScreen()) {
        form1.move(screen->availableGeometry().center() - form1.rect().center());
    }
    form1.show();

    platform::RunAction(desktop, &form1, [&] { Application::exec(); });
    return 0;
}

} // namespace stripewell::desktop
