// SPDX-License-Identifier: MIT
#include "cli/BatchCommand.h"

#include "cli/Cli.h"
#include "cli/Options.h"
#include "cli/ProgressLine.h"
#include "cli/RefusalWords.h"
#include "cli/StopSignals.h"

#include <filesystem>
#include <iostream>
#include <ostream>

namespace stripewell::cli {

namespace {

// What the run tells, as standard error says it.
class BatchOutput final : public batch::BatchEvents {
public:
    BatchOutput(std::ostream& err, bool quiet, bool progress)
        : m_err(err)
        , m_quiet(quiet)
        , m_progress(err, progress && !quiet) {}

    std::string Words(const rows::RowRefusal& refusal, rows::RowForm form) override {
        if (refusal.make) {
            return RefusalWords(refusal.make, form == rows::RowForm::Numbers
                                                  ? NumberSource::NumberList
                                                  : NumberSource::CsvRow);
        }
        return Said(refusal.problem);
    }

    void Say(Kind kind, const std::string& text) override {
        if (m_quiet && kind != Kind::Error) {
            return;
        }
        m_progress.End();
        m_err << "stripewell-cli: " << Said(text) << '\n';
    }

    void RowDone(long rows, long failed, double share) override {
        m_progress.Show(share,
                        std::to_string(rows) + " rows, " + std::to_string(failed) + " failed");
    }

    void Over() { m_progress.End(); }

private:
    std::ostream& m_err;
    bool m_quiet;
    ProgressLine m_progress;
};

int ExitOf(const batch::BatchResult& result) {
    using Outcome = batch::BatchResult::Outcome;
    switch (result.outcome) {
    case Outcome::Done:
        return Success;
    case Outcome::RowsFailed:
    case Outcome::Refused:
        return InputError;
    case Outcome::Stopped:
        break;
    }
    return result.signal != 0 ? 128 + result.signal : InputError;
}

int Reported(const batch::BatchResult& result, BatchOutput& output, std::ostream& out) {
    output.Over();
    if (!result.report.empty()) {
        out << result.report << '\n';
    }
    return ExitOf(result);
}

} // namespace

int RunBatch(const BatchArguments& arguments, std::istream& in, std::ostream& out,
             std::ostream& err, exports::ReadBack readBack) {
    batch::BatchRequest request;
    request.form = arguments.numbers ? rows::RowForm::Numbers : rows::RowForm::Csv;
    request.input = arguments.csv;
    request.outDir = arguments.outDir;
    request.report = arguments.report;
    request.verify = arguments.verify;
    request.separator = arguments.separator;
    request.readBack = readBack;
    if (arguments.barWidthReduction) {
        request.defaults.barWidthReduction = *arguments.barWidthReduction;
    }
    const StopSignalHandlers handlers;
    request.stopSignal = &StopSignal;
    BatchOutput output(err, arguments.quiet, true);
    // A test gives standard input as a stream of its own.
    if (request.input == "-" && &in != &std::cin) {
        return Reported(batch::RunBatch(request, in, output), output, out);
    }
    return Reported(batch::RunBatch(request, output), output, out);
}

int RunBatch(const batch::BatchRequest& request, std::istream& in, std::ostream& out,
             std::ostream& err, bool quiet, bool progress) {
    BatchOutput output(err, quiet, progress);
    return Reported(batch::RunBatch(request, in, output), output, out);
}

int RunBatch(std::span<const std::string> args, std::istream& in, std::ostream& out,
             std::ostream& err, exports::ReadBack readBack) {
    return RunCommand<BatchArguments>(
        Command::Batch, ParseBatchArgs(args),
        [&in, readBack](const BatchArguments& arguments, std::ostream& o, std::ostream& e) {
            return RunBatch(arguments, in, o, e, readBack);
        },
        out, err);
}

} // namespace stripewell::cli
