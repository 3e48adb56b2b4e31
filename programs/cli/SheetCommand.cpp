// SPDX-License-Identifier: MIT
#include "cli/SheetCommand.h"

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/ProgressLine.h"
#include "cli/RefusalWords.h"
#include "cli/StopSignals.h"
#include "drawing/DrawGraphic.h"
#include "encoding/PointSize.h"
#include "files/AtomicFile.h"
#include "labels/LabelStocks.h"
#include "rows/Csv.h"
#include "rows/DescriptorInput.h"
#include "rows/RowReader.h"
#include "sheet/ReportFile.h"
#include "sizes/BarWidthReduction.h"
#include "sizes/SizeChoice.h"
#include "text/SignalName.h"
#include "text/SingleLine.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace stripewell::cli {

using rows::CsvField;
using rows::DescriptorInput;

namespace {

constexpr std::string_view Program = "stripewell-cli: ";

bool IsListWord(std::string_view stock) {
    return stock.size() == 4 && (stock[0] | 0x20) == 'l' && (stock[1] | 0x20) == 'i' &&
           (stock[2] | 0x20) == 's' && (stock[3] | 0x20) == 't';
}

std::string Take(SheetArguments& arguments, std::string_view name, const std::string& value,
                 int& sources) {
    sheet::SheetRequest& request = arguments.request;
    if (name == "--stock") {
        request.stock = value;
    } else if (name == "--csv" || name == "--numbers") {
        ++sources;
        arguments.source = name == "--csv" ? SheetSource::Csv : SheetSource::NumberList;
        arguments.input = value;
    } else if (name == "--copies" || name == "--start-at") {
        const auto count = ParseDecimalInteger(value);
        if (!count || *count < 1) {
            return InvalidValue(name, value, "a whole number from 1");
        }
        if (name == "--copies") {
            request.copies = *count;
        } else {
            request.startAt = *count;
        }
    } else if (name == "--text") {
        arguments.textColumn = value;
    } else if (name == "--font") {
        request.font = value;
    } else if (name == "--outline") {
        request.outline = true;
    } else if (name == "--offset") {
        const auto offset = sheet::ParseOffset(value);
        if (!offset) {
            return InvalidValue(name, value,
                                "millimetres (or lengths) right and down, such as 1.5,-0.5");
        }
        request.offset = *offset;
    } else if (name == "--no-shrink") {
        request.shrink = false;
    } else if (name == "--report") {
        arguments.report = value;
    }
    return {};
}

// The report, and what standard error says as the run goes.
class CsvSheetReport final : public sheet::SheetReport {
public:
    // Bar codes printed at the point size asked for are warned of as export warns of its
    // pictures; a size made smaller to fit has a notice of its own. With progress, a line on the
    // terminal tells the sheets done as the run goes.
    CsvSheetReport(const std::string& path, const MakeInputs& asked, NumberSource source,
                   bool progress, bool quiet, std::ostream& err)
        : m_file(path)
        , m_pointSize(PointSizeOf(asked).value_or(0))
        , m_source(source)
        , m_quiet(quiet)
        , m_progress(err, progress && !quiet)
        , m_err(err) {}

    std::error_code Error() const { return m_file.Error(); }
    files::AtomicFile& File() { return m_file.File(); }

    void Printed(const rows::Row& row, sheet::LabelPlace first, int copies,
                 int pointSize) override {
        if (pointSize == m_pointSize && !m_warned) {
            m_warned = true;
            if (const std::string warning =
                    sizes::NarrowModuleWarning(pointSize, row.values.inputs.Height);
                !warning.empty()) {
                Say(warning);
            }
        }
        m_file.Line(row, first, copies, pointSize, {});
    }
    void LeftBlank(const rows::Row& row, sheet::LabelPlace first, int copies,
                   const rows::RowRefusal& why) override {
        m_file.Line(row, first, copies, std::nullopt,
                    why.make ? RefusalWords(why.make, m_source) : Said(why.problem));
    }
    void Notice(const std::string& text) override { Say(Said(PrintableLine(text))); }
    void SheetDone(long sheets, long labels, long expected) override {
        if (!m_progress.Shown()) {
            return;
        }
        m_done = {sheets, labels, expected};
        // Redrawn at most ten times a second, and at the last sheet.
        const auto now = std::chrono::steady_clock::now();
        if (sheets == expected || now - m_shown >= std::chrono::milliseconds(100)) {
            m_shown = now;
            ShowProgress();
        }
    }

    // Ends the progress line, as far as the run went, so that what follows starts a line of its
    // own.
    void EndProgressLine() {
        if (m_progress.Shown() && m_done.sheets != m_drawn) {
            ShowProgress();
        }
        m_progress.End();
    }

    // A warning or notice, which -q keeps to itself.
    void Say(const std::string& text) {
        if (m_quiet) {
            return;
        }
        EndProgressLine();
        m_err << Program << text << '\n';
    }

private:
    struct Done {
        long sheets = 0;
        long labels = 0;
        long expected = 0; // 0: not known
    };

    void ShowProgress() {
        const double share = m_done.expected > 0 ? static_cast<double>(m_done.sheets) /
                                                       static_cast<double>(m_done.expected)
                                                 : -1;
        m_progress.Show(share,
                        "sheet " + std::to_string(m_done.sheets) +
                            (m_done.expected > 0 ? " of " + std::to_string(m_done.expected) : "") +
                            ", " + std::to_string(m_done.labels) +
                            (m_done.labels == 1 ? " label" : " labels"));
        m_drawn = m_done.sheets;
    }

    sheet::ReportFile m_file;
    int m_pointSize;
    NumberSource m_source;
    bool m_quiet;
    bool m_warned = false;
    ProgressLine m_progress;
    Done m_done;
    long m_drawn = 0; // the sheets the line shows
    std::chrono::steady_clock::time_point m_shown;
    std::ostream& m_err;
};

NumberSource SourceOf(SheetSource source) {
    return source == SheetSource::Csv          ? NumberSource::CsvRow
           : source == SheetSource::NumberList ? NumberSource::NumberList
                                               : NumberSource::CommandLine;
}

int WriteSheets(const SheetArguments& arguments, rows::Rows& rows, const std::atomic<int>* stop,
                std::ostream& out, std::ostream& err) {
    sheet::SheetRequest request = arguments.request;
    request.stopSignal = stop;
    const std::string pdf = "\"" + SingleLine(request.file) + "\"";
    const std::string report = "\"" + SingleLine(arguments.report) + "\"";
    CsvSheetReport sheetReport(arguments.report, request.symbol, SourceOf(arguments.source), true,
                               arguments.quiet, err);
    if (const std::error_code refused = sheetReport.Error()) {
        err << Program << "cannot write the report " << report << ": " << refused.message() << '\n';
        return InputError;
    }
    const sheet::SheetResult result =
        sheet::WriteLabelSheets(request, rows, sheetReport, &sheetReport.File());
    sheetReport.EndProgressLine();
    const std::string neither =
        "neither the PDF " + pdf + " nor the report " + report + " was written";
    const auto where = [&result] {
        return "stopped at row " + std::to_string(result.stoppedRow) + ", before label " +
               std::to_string(result.stoppedAt.label) + " of sheet " +
               std::to_string(result.stoppedAt.sheet);
    };
    switch (result.failure) {
    case sheet::SheetFailure::None:
        break;
    case sheet::SheetFailure::Stopped:
        err << Program << "interrupted by " << SignalName(result.signal) << '\n'
            << Program << where() << "; " << neither << '\n';
        return 128 + result.signal;
    case sheet::SheetFailure::TooLarge:
        err << Program << Said(result.message) << '\n'
            << Program << where() << "; " << neither << '\n';
        return InputError;
    case sheet::SheetFailure::Companion:
        err << Program << "cannot write the report " << report << ": " << result.cause.message()
            << "; the PDF " << pdf << " was not written either\n";
        return InputError;
    case sheet::SheetFailure::Write:
        err << Program << Said(result.message) << "; the report " << report
            << " was not written either\n";
        return InputError;
    case sheet::SheetFailure::Request:
    case sheet::SheetFailure::Rows:
        err << Program << Said(result.message) << '\n';
        return InputError;
    }
    out << request.file << '\n' << arguments.report << '\n';
    if (result.blankRows > 0) {
        err << Program << result.blankRows << " of " << result.rows
            << (result.rows == 1 ? " row" : " rows") << (result.blankRows == 1 ? " was" : " were")
            << " left blank; see the report " << report << "\n";
        return InputError;
    }
    return Success;
}

int Sheet(const SheetArguments& arguments, std::ostream& out, std::ostream& err) {
    if (arguments.list) {
        out << labels::LabelStockList();
        return Success;
    }
    if (const std::error_code special = files::SpecialFileAt(arguments.request.file)) {
        err << Program << "cannot write the label sheets to \""
            << SingleLine(arguments.request.file) << "\": " << special.message() << '\n';
        return InputError;
    }
    const std::optional<int> pointSizeValue = PointSizeOf(arguments.request.symbol);
    if (!pointSizeValue) {
        return UsageFailure(NotAnIntegerMessage(Echoed(arguments.request.symbol.PointSizeText)),
                            err, "sheet");
    }
    // A reduction that a bar code at the size asked for cannot take is refused before the first
    // row; one that a size made smaller to fit cannot take leaves that row blank.
    drawing::GraphicInputs asked;
    asked.pointSize = *pointSizeValue;
    asked.height = arguments.request.symbol.Height;
    asked.barWidthReduction = arguments.request.barWidthReduction;
    if (const drawing::ResolvedReduction reduction = drawing::ResolveBarWidthReduction(asked);
        reduction.error) {
        err << Program << Said(reduction.error.message()) << '\n';
        return InputError;
    }
    if (!arguments.size.text.empty() && !arguments.quiet) {
        err << Program << arguments.size.text << '\n';
    }
    // From here on a signal stops the run, which then writes nothing.
    const StopSignalHandlers handlers;
    rows::RowValues defaults;
    defaults.inputs = arguments.request.symbol;
    defaults.barWidthReduction = arguments.request.barWidthReduction;
    if (arguments.source == SheetSource::Number) {
        if (std::string problem = rows::TakeNumber(arguments.input, defaults.inputs);
            !problem.empty()) {
            return UsageFailure(problem, err, "sheet");
        }
        rows::OneRow row(std::move(defaults));
        return WriteSheets(arguments, row, &StopSignal, out, err);
    }
    rows::RowSource source;
    source.form =
        arguments.source == SheetSource::NumberList ? rows::RowForm::Numbers : rows::RowForm::Csv;
    // A folder reads as nothing at all; it is said as batch says it.
    struct stat status {};
    const bool standardInput = arguments.input == "-";
    if ((standardInput ? fstat(STDIN_FILENO, &status) : stat(arguments.input.c_str(), &status)) ==
            0 &&
        S_ISDIR(status.st_mode)) {
        err << Program << rows::UnreadableInput(source.form, arguments.input, EISDIR) << '\n';
        return InputError;
    }
    std::optional<DescriptorInput> input;
    if (standardInput) {
        input.emplace(STDIN_FILENO, &StopSignal);
    } else {
        input.emplace(arguments.input, &StopSignal);
        if (input->Error() && StopSignal == 0) {
            err << Program
                << rows::UnreadableInput(source.form, arguments.input, input->Error().value())
                << '\n';
            return InputError;
        }
    }
    std::istream stream(&*input);
    source.command = "sheet";
    source.used = sheet::SheetColumns();
    source.textColumn = arguments.textColumn;
    source.stop = &StopSignal;
    rows::RowReader reader(stream, source, defaults);
    if (const std::string problem = reader.ReadHeader(); !problem.empty()) {
        if (const int signal = StopSignal.load()) {
            err << Program << "interrupted by " << SignalName(signal) << '\n';
            return 128 + signal;
        }
        err << Program << rows::InputName(source.form, arguments.input) << problem << '\n';
        return InputError;
    }
    if (const std::string warning =
            rows::IgnoredColumnsWarning(reader, source.form, arguments.input, "sheet");
        !warning.empty() && !arguments.quiet) {
        err << Program << warning << '\n';
    }
    return WriteSheets(arguments, reader, &StopSignal, out, err);
}

} // namespace

std::variant<SheetArguments, UsageError> ReadSheetValues(SheetValues sheetValues) {
    CommandValues& values = sheetValues.given;
    SheetArguments arguments;
    arguments.quiet = values.quiet;
    int sources = 0;
    for (const auto& [name, value] : values.given) {
        if (std::string error = Take(arguments, name, value, sources); !error.empty()) {
            return UsageError{std::move(error)};
        }
    }
    sheet::SheetRequest& request = arguments.request;
    if (IsListWord(request.stock)) {
        arguments.list = true;
        return arguments;
    }
    if (values.operandGiven) {
        ++sources;
        arguments.source = SheetSource::Number;
        arguments.input = values.operand;
    }
    if (sources != 1) {
        return UsageError{std::string(sources == 0 ? "give" : "give only one of") +
                          " the numbers: --csv FILE, --numbers FILE or a NUMBER"};
    }
    if (!arguments.textColumn.empty() && arguments.source != SheetSource::Csv) {
        return UsageError{"--text names a column of the --csv file"};
    }
    if (values.file.empty()) {
        return UsageError{"missing -o FILE"};
    }
    if (values.barWidthReduction) {
        if (values.barWidthReduction->unit == units::Unit::Pixels) {
            return UsageError{InvalidValue("--bar-width-reduction", values.barWidthReductionGiven,
                                           "mm, mil or %: a label sheet has no pixels")};
        }
        request.barWidthReduction = *values.barWidthReduction;
    }
    if (auto usage = ChooseSize(values, arguments.size)) {
        return *usage;
    }
    request.symbol = std::move(values.inputs);
    request.textLine = !arguments.textColumn.empty();
    request.file = std::move(values.file);
    if (arguments.report.empty()) {
        arguments.report = sheet::DefaultReportFile(request.file);
    }
    if (std::string problem = sheet::CheckSheetRequest(request); !problem.empty()) {
        return UsageError{std::move(problem)};
    }
    if (files::SameFile(arguments.report, request.file)) {
        return UsageError{"the report and the PDF file cannot be the same file"};
    }
    if (arguments.source != SheetSource::Number && arguments.input != "-" &&
        files::SameFile(arguments.report, arguments.input)) {
        return UsageError{"the report would replace \"" + SingleLine(arguments.input) +
                          "\", which it is made from: name another --report"};
    }
    if (arguments.source != SheetSource::Number && arguments.input != "-" &&
        files::SameFile(request.file, arguments.input)) {
        return UsageError{"the PDF file would replace \"" + SingleLine(arguments.input) +
                          "\", which it is made from"};
    }
    return arguments;
}

int RunSheetCommand(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    const auto* values = std::get_if<SheetValues>(&invocation.request.options);
    if (values == nullptr) {
        return UsageFailure("unknown command", err);
    }
    std::variant<SheetArguments, UsageError> read = ReadSheetValues(*values);
    if (const auto* usage = std::get_if<UsageError>(&read)) {
        return UsageFailure(usage->message, err, "sheet");
    }
    return Sheet(std::get<SheetArguments>(read), out, err);
}

} // namespace stripewell::cli
