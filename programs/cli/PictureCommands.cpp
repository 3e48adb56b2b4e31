#include "cli/PictureCommands.h"

#include "cli/Batch.h"
#include "cli/Cli.h"
#include "cli/Options.h"
#include "cli/Verify.h"
#include "output/ExportRequest.h"
#include "text/SingleLine.h"

#include <iostream>
#include <ostream>

namespace stripewell::cli {

namespace {

int Export(const ExportOptions& options, std::ostream& out, std::ostream& err) {
    const MakeResult result = MakeBarCode(options.inputs);
    if (!result.Made) {
        err << SingleLine(result.ErrorMessage) << '\n';
        return MakeFailureCode(result);
    }
    const output::ExportRequest request =
        output::MakeExportRequest(result, options.resolution, options.format, options.file);
    if (const output::OutputError error = output::RunExport(request)) {
        err << SingleLine(error.message()) << '\n';
        return InputError;
    }
    if (options.verify) {
        const std::string wrong = VerifyWritten(request.file, options.inputs, result, err);
        if (!wrong.empty()) {
            err << SingleLine(wrong) << '\n';
            return InputError;
        }
    }
    out << request.file << '\n';
    return Success;
}

} // namespace

int RunPictureCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err) {
    const std::string_view command = args.empty() ? std::string_view() : args.front();
    if (command == "export") {
        return RunCommand<ExportOptions>(ParseExportArgs(args.subspan(1)), Export, out, err);
    }
    if (command == "batch") {
        return RunBatch(args.subspan(1), std::cin, out, err);
    }
    if (command == "verify") {
        return RunVerify(args.subspan(1), out, err);
    }
    return UsageFailure("unknown command", err);
}

} // namespace stripewell::cli
