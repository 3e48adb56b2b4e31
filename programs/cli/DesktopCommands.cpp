// SPDX-License-Identifier: MIT
#include "cli/DesktopCommands.h"

#include "cli/Cli.h"
#include "cli/RefusalWords.h"
#include "cli/SamplePagePdf.h"
#include "install/DocumentsFolder.h"
#include "install/InstallPaths.h"
#include "platform/BarCodeFonts.h"
#include "settings/DiskFileStore.h"
#include "settings/SettingsModel.h"
#include "setup/UserFonts.h"
#include "setup/UserSetup.h"
#include "text/SingleLine.h"

#include <QFile>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <ostream>

namespace stripewell::cli {

namespace {

int SetupUser(const SetupUserOptions&, std::ostream& out, std::ostream& err) {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const std::string problem = install::DocumentsFolderProblem(
        std::getenv("HOME"), QFile::encodeName(documents).toStdString());
    if (!problem.empty()) {
        err << "stripewell-cli: " << Said(problem) << '\n';
        return InputError;
    }
    const std::filesystem::path userFolder =
        settings::DocumentsFolder(QFile::encodeName(documents).toStdString());
    settings::DiskFileStore disk;
    const setup::UserSetupResult result =
        setup::SetUpUserFolder(userFolder, install::DataFolder(), setup::TipsFileName, disk);
    for (const std::filesystem::path& file : result.created) {
        out << file.string() << '\n';
    }
    const setup::UserFontsResult fonts = setup::MakeFontsKnown(
        install::FontFolder(),
        setup::UserFontFolder(std::getenv("HOME"), std::getenv("XDG_DATA_HOME")));
    for (const std::filesystem::path& file : fonts.created) {
        out << file.string() << '\n';
    }
    if (!fonts.problem.empty()) {
        err << "stripewell-cli: " << Said(fonts.problem) << '\n';
    }
    if (!result) {
        err << "stripewell-cli: " << Said(result.error) << '\n';
        return InputError;
    }
    return Success;
}

// Painting text needs the toolkit's application object, made here unless the caller has one,
// and our own fonts. The command line shows no window, so it asks for no display.
std::unique_ptr<QGuiApplication> StartPainting() {
    std::unique_ptr<QGuiApplication> application;
    if (QCoreApplication::instance() == nullptr) {
        // Standard error carries our own messages, which scripts read; the toolkit's notes on
        // its environment (no runtime folder, for one) are not for them.
        qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtCriticalMsg || type == QtFatalMsg) {
                    std::cerr << "stripewell-cli: " << message.toLocal8Bit().constData() << '\n';
                }
            });
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        static int argc = 1;
        static char name[] = "stripewell-cli";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    platform::LoadBarCodeFonts();
    return application;
}

int SamplePage(const SamplePageOptions& options, std::ostream& out, std::ostream& err) {
    const MakeResult result = MakeBarCode(options.inputs);
    if (!result.Made) {
        err << "stripewell-cli: " << RefusalWords(result.Refused) << '\n';
        return MakeFailureCode(result);
    }
    const std::unique_ptr<QGuiApplication> painting = StartPainting();
    samplepage::SamplePageInputs page;
    page.numberText = result.CleanedNumber;
    page.supplementText = result.CleanedSupplement.value_or("");
    page.type = options.inputs.Symbol;
    page.supplement = options.inputs.Supplement;
    page.dataString = result.Data;
    page.sampleText = result.Data;
    page.fontFamily = result.FontFamily;
    if (const formats::OutputError error = WriteSamplePagePdf(page, options.file)) {
        err << "stripewell-cli: " << Said(error.message()) << '\n';
        return InputError;
    }
    out << options.file << '\n';
    return Success;
}

} // namespace

int RunDesktopCommand(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    if (const auto* options = std::get_if<SetupUserOptions>(&invocation.request.options)) {
        return SetupUser(*options, out, err);
    }
    if (const auto* options = std::get_if<SamplePageOptions>(&invocation.request.options)) {
        return SamplePage(*options, out, err);
    }
    return UsageFailure("unknown command", err);
}

} // namespace stripewell::cli
