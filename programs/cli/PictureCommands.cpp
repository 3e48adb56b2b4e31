// SPDX-License-Identifier: MIT
#include "cli/PictureCommands.h"

#include "cli/BatchCommand.h"
#include "cli/Cli.h"
#include "cli/Options.h"
#include "cli/RefusalWords.h"
#include "drawing/DrawGraphic.h"
#include "exports/ExportRequest.h"
#include "files/AtomicFile.h"
#include "formats/Bitmap.h"
#include "sizes/BarWidthReduction.h"
#include "sizes/ModuleWidth.h"
#include "text/SingleLine.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <ostream>
#include <sstream>
#include <unistd.h>

namespace stripewell::cli {

namespace {

int ExportToOutput(const exports::ExportRequest& request, std::ostream& out, std::ostream& err,
                   bool quiet) {
    // As gzip does, no bytes of a picture are written to a terminal; an SVG picture is text.
    if (request.format != formats::PictureFormat::Svg && &out == &std::cout &&
        isatty(STDOUT_FILENO) == 1) {
        err << "stripewell-cli: a " << formats::FormatRow(request.format).commandWord
            << " picture is not written to a terminal: send standard output to a file or a "
               "program, or name a file with -o\n";
        return InputError;
    }
    std::vector<unsigned char> bytes;
    if (const formats::OutputError error = exports::EncodeExport(request, bytes)) {
        err << "stripewell-cli: " << Said(error.message()) << '\n';
        return InputError;
    }
    exports::ExportRequest shown = request;
    shown.file = "standard output";
    if (const std::string warning = exports::CheckWritten(shown, {}, {}, false, nullptr).warning;
        !warning.empty() && !quiet) {
        err << "stripewell-cli: " << warning << '\n';
    }
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return Success;
}

int Export(ExportOptions options, exports::ReadBack readBack, std::ostream& out,
           std::ostream& err) {
    const std::optional<sizes::BarWidthReduction>& reduction = options.barWidthReduction;
    // What -o names is checked before its extension is set: a device, named pipe or socket of
    // that name would otherwise get a new file beside it.
    if (options.file != StandardStream) {
        if (const std::error_code special = files::SpecialFileAt(options.file)) {
            err << "stripewell-cli: cannot write the picture to \"" << SingleLine(options.file)
                << "\": " << special.message() << '\n';
            return InputError;
        }
    }
    if (const std::string unread = ReadNumberWhenAsked(options.inputs, STDIN_FILENO);
        !unread.empty()) {
        err << "stripewell-cli: " << unread << '\n';
        return InputError;
    }
    const MakeResult result = MakeBarCode(options.inputs);
    if (!result.Made) {
        err << "stripewell-cli: " << RefusalWords(result.Refused) << '\n';
        return MakeFailureCode(result);
    }
    SaySize(options.size, options.inputs, result, options.quiet, err);
    exports::ExportRequest request =
        exports::MakeExportRequest(result, options.resolution, options.format, options.file);
    if (reduction) {
        request.graphic.barWidthReduction = *reduction;
        if (const drawing::ResolvedReduction resolved =
                drawing::ResolveBarWidthReduction(request.graphic);
            resolved.error) {
            err << "stripewell-cli: " << Said(resolved.error.message()) << '\n';
            return InputError;
        }
        if (!formats::FormatRow(request.format).vector && !options.quiet) {
            if (const std::string note = drawing::BarWidthReductionNote(request.graphic);
                !note.empty()) {
                err << "stripewell-cli: " << Said(note) << '\n';
            }
        }
    }
    if (options.file == StandardStream) {
        return ExportToOutput(request, out, err, options.quiet);
    }
    if (const formats::OutputError error = exports::RunExport(request)) {
        err << "stripewell-cli: " << Said(error.message()) << '\n';
        return InputError;
    }
    const exports::WrittenCheck check =
        exports::CheckWritten(request, options.inputs, result, options.verify, readBack);
    if (!check.warning.empty() && !options.quiet) {
        err << "stripewell-cli: " << check.warning << '\n';
    }
    if (!check.wrong.empty()) {
        err << "stripewell-cli: " << Said(check.wrong) << '\n';
        return InputError;
    }
    out << request.file << '\n';
    return Success;
}

} // namespace

int RunPictureCommand(const Invocation& invocation, std::ostream& out, std::ostream& err,
                      exports::ReadBack readBack) {
    if (const auto* options = std::get_if<ExportOptions>(&invocation.request.options)) {
        return Export(*options, readBack, out, err);
    }
    if (const auto* arguments = std::get_if<BatchArguments>(&invocation.request.options)) {
        return RunBatch(*arguments, std::cin, out, err, readBack);
    }
    return UsageFailure("unknown command", err);
}

int RunPictureCommand(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    return RunPictureCommand(invocation, out, err, nullptr);
}

} // namespace stripewell::cli
