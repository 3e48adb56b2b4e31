// SPDX-License-Identifier: MIT
#include "cli/Verify.h"

#include "cli/Cli.h"
#include "cli/GradeCommand.h"
#include "cli/PictureCommands.h"
#include "cli/VerifyReport.h"
#include "scan/PictureReaders.h"
#include "scan/ScanCheck.h"
#include "sizes/ModuleWidth.h"
#include "text/SingleLine.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string_view>
#include <vector>

namespace stripewell::cli {

namespace {

void WarnNarrowModules(const std::string& file, const scan::ScanReport& scan, std::ostream& err) {
    for (const scan::ScannedSymbol& symbol : scan.symbols) {
        if (symbol.modulePixels < sizes::ReliableModulePixels) {
            char width[32];
            std::snprintf(width, sizeof width, "%.1f", symbol.modulePixels);
            err << "stripewell-cli: warning: " << SingleLine(file) << ": a bar module is " << width
                << " pixels wide; under 2 pixels it prints unreliably\n";
            return;
        }
    }
}

int Verify(const VerifyOptions& options, std::ostream& out, std::ostream& err) {
    const std::string& file = options.file;
    const scan::ScanReport scan = scan::ScanPictureFile(file);
    if (scan.error) {
        if (options.json) {
            out << VerifyReportJson(file, {}, 0, InputError, Said(scan.error.message())) << '\n';
        }
        err << "stripewell-cli: " << Said(scan.error.message()) << '\n';
        return InputError;
    }
    const std::string notFound = "no bar code found in \"" + SingleLine(file) +
                                 "\": a picture of a UPC or EAN symbol, as export writes, is what "
                                 "verify reads";
    // The module at the printed size, when the file says what size that is.
    const scan::GreyPicture header = scan::ReadPicture(file);
    const double dotsPerInch = header.statesResolution() ? header.dotsPerInchX : 0;
    const auto millimetres = [&](const scan::ScannedSymbol& symbol) {
        return symbol.modulePixels / dotsPerInch * 25.4;
    };
    if (!options.quiet) {
        WarnNarrowModules(file, scan, err);
        for (const scan::ScannedSymbol& symbol : scan.symbols) {
            const double share = sizes::Magnification(millimetres(symbol));
            if (dotsPerInch > 0 && share < sizes::LeastMagnification) {
                char width[32];
                std::snprintf(width, sizeof width, "%.2f", millimetres(symbol));
                err << "stripewell-cli: warning: " << SingleLine(file) << ": a bar module is "
                    << width << " mm wide at the " << std::lround(dotsPerInch)
                    << " dpi the file states (magnification " << std::lround(share * 100)
                    << "%); under 80% scanners may not read it\n";
                break;
            }
        }
    }
    if (const formats::OutputError disagreement = scan::CompareDecoders(scan);
        !options.quiet && disagreement && !(scan.symbols.empty() && scan.zbarSymbols.empty())) {
        err << "stripewell-cli: warning: " << SingleLine(file) << ": "
            << Said(disagreement.message()) << '\n';
    }
    if (options.json) {
        const bool found = !scan.symbols.empty();
        out << VerifyReportJson(file, scan.symbols, dotsPerInch, found ? Success : InputError,
                                found ? std::string() : notFound)
            << '\n';
    } else {
        for (const scan::ScannedSymbol& symbol : scan.symbols) {
            out << symbol.format << ' ' << symbol.digits
                << (symbol.addOn.empty() ? "" : " " + symbol.addOn) << '\n';
        }
    }
    if (scan.symbols.empty()) {
        err << "stripewell-cli: " << notFound << '\n';
        return InputError;
    }
    return Success;
}

} // namespace

std::string VerifyWritten(const std::string& file, const MakeInputs& inputs,
                          const MakeResult& made) {
    const scan::ScanReport scan = scan::ScanPictureFile(file);
    const formats::OutputError error = scan::CompareDecoders(scan, inputs, made);
    return error ? error.message() : std::string();
}

int RunScanCommand(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    if (const auto* options = std::get_if<VerifyOptions>(&invocation.request.options)) {
        return Verify(*options, out, err);
    }
    if (const auto* values = std::get_if<GradeValues>(&invocation.request.options)) {
        return RunGrade(*values, out, err);
    }
    return RunPictureCommand(invocation, out, err, VerifyWritten);
}

} // namespace stripewell::cli
