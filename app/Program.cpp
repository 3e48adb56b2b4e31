/*
 * Starts the program: it makes the application and loads the bar code fonts before any window
 * exists, creates the desktop and the settings file store that the main window uses, centres that
 * window on the primary screen and runs the event loop inside RunAction. An exception that escapes
 * the loop is shown in the general error box, and the program then returns 0 either way.
 */
#include "app/Program.h"

#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/settings/DiskFileStore.h"
#include "platform/BarCodeFonts.h"
#include "platform/ErrorHandler.h"
#include "platform/QtDesktop.h"

#include <QScreen>

namespace stripewell::app {

int RunProgram(int argc, char** argv) {
    Application application(argc, argv);
    Application::setApplicationName(QStringLiteral("stripewell"));
    Application::setApplicationVersion(QStringLiteral("8.0"));

    // The count of loaded fonts is not checked here.
    platform::LoadBarCodeFonts();

    platform::QtDesktop desktop;
    settings::DiskFileStore files;
    application.SetDesktop(&desktop);

    // The windows, created once in this order and shown modally later.
    MainWindow form1(desktop, files);

    if (const QScreen* screen = Application::primaryScreen()) {
        // Subtracting the window's own centre from the screen's centre gives the top-left corner
        // that centres it.
        form1.move(screen->availableGeometry().center() - form1.rect().center());
    }
    form1.show();

    // exec's return value is discarded, so the program returns 0 even after an error box.
    platform::RunAction(desktop, &form1, [&] { Application::exec(); });
    return 0;
}

} // namespace stripewell::app
