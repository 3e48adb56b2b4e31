#include "cli/Batch.h"

#include "cli/Cli.h"
#include "cli/Csv.h"
#include "cli/Verify.h"
#include "encoding/MakeBarCode.h"
#include "output/ExportRequest.h"
#include "output/ReplaceFile.h"
#include "text/SingleLine.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace stripewell::cli {

namespace {

enum class Column { Type, Number, SupKind, Sup, Height, Hr, PointSize, Resolution, Format, Name };

struct ColumnName {
    Column column;
    std::string_view name;
};

constexpr std::array<ColumnName, 10> Columns = {{
    {Column::Type, "type"},
    {Column::Number, "number"},
    {Column::SupKind, "sup_kind"},
    {Column::Sup, "sup"},
    {Column::Height, "height"},
    {Column::Hr, "hr"},
    {Column::PointSize, "point_size"},
    {Column::Resolution, "resolution"},
    {Column::Format, "format"},
    {Column::Name, "name"},
}};

// sup_kind's words; an empty cell is none.
struct SupKindWord {
    SupplementKind kind;
    std::string_view name;
};

constexpr std::array<SupKindWord, 3> SupKindWords = {{
    {SupplementKind::None, "none"},
    {SupplementKind::TwoDigit, "2"},
    {SupplementKind::FiveDigit, "5"},
}};

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Which column each header field names; an error message when one names none or twice.
std::string ReadHeader(const std::vector<std::string>& header,
                       std::vector<std::optional<Column>>& columns) {
    std::set<Column> seen;
    for (const std::string& field : header) {
        const ColumnName* found = FindByName(Columns, Trimmed(field), true);
        if (found == nullptr) {
            return "unknown column '" + SingleLine(field) +
                   "' in the CSV header (known: " + Choices(Columns, ", ") + ")";
        }
        if (!seen.insert(found->column).second) {
            return "column '" + std::string(found->name) + "' appears twice in the CSV header";
        }
        columns.push_back(found->column);
    }
    if (!seen.contains(Column::Number)) {
        return "the CSV header has no 'number' column";
    }
    return {};
}

struct Row {
    MakeInputs inputs;
    output::ExportResolution resolution = output::ExportResolution::Dpi1200;
    output::PictureFormat format = output::PictureFormat::Png;
    std::string name;
};

std::string BadValue(std::string_view column, std::string_view value, std::string_view expected) {
    return "invalid " + std::string(column) + " '" + SingleLine(value) + "' (expected " +
           std::string(expected) + ")";
}

// The row's choices, or the message of the first value that names none.
std::string ReadRow(const std::vector<std::string>& fields,
                    const std::vector<std::optional<Column>>& columns, Row& row) {
    if (fields.size() != columns.size()) {
        return "the row has " + std::to_string(fields.size()) + " fields, the header " +
               std::to_string(columns.size());
    }
    std::string supKind;
    std::string sup;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string value = Trimmed(fields[i]);
        switch (*columns[i]) {
        case Column::Type:
            if (value.empty()) {
                break;
            }
            if (const auto* type = FindByName(SymbolTypeTable, value, true)) {
                row.inputs.Symbol = type->type;
            } else {
                return BadValue("type", value, Choices(SymbolTypeTable));
            }
            break;
        case Column::Number:
            row.inputs.NumberText = value;
            break;
        case Column::SupKind:
            supKind = value;
            break;
        case Column::Sup:
            sup = value;
            break;
        case Column::Height:
            if (value.empty()) {
                break;
            }
            if (const auto* height = FindByName(BarHeightTable, value, true)) {
                row.inputs.Height = height->height;
            } else {
                return BadValue("height", value, "one of " + Choices(BarHeightTable));
            }
            break;
        case Column::Hr:
            if (value == "0") {
                row.inputs.HumanReadable = false;
            } else if (!value.empty() && value != "1") {
                return BadValue("hr", value, "1 or 0");
            }
            break;
        case Column::PointSize:
            if (!value.empty()) {
                row.inputs.PointSizeText = value;
            }
            break;
        case Column::Resolution:
            if (!value.empty()) {
                const auto resolution = output::ResolutionFromText(value);
                if (!resolution) {
                    return BadValue("resolution", value, ResolutionChoices());
                }
                row.resolution = *resolution;
            }
            break;
        case Column::Format:
            if (!value.empty()) {
                const auto format = output::FormatFromCommandWord(value);
                if (!format) {
                    return BadValue("format", value, FormatChoices());
                }
                row.format = *format;
            }
            break;
        case Column::Name:
            row.name = fields[i];
            break;
        }
    }
    const SupKindWord* kind = FindByName(SupKindWords, supKind.empty() ? "none" : supKind, true);
    if (kind == nullptr) {
        return BadValue("sup_kind", supKind, Choices(SupKindWords));
    }
    if (kind->kind != SupplementKind::None) {
        row.inputs.Supplement = kind->kind;
        row.inputs.SupplementText = sup;
    } else if (!Trimmed(sup).empty()) {
        return "a sup is given but sup_kind is none";
    }
    return {};
}

// The names already given in this run, kept as 64-bit hashes so that a long run holds a few
// bytes a row. Two names sharing a hash would only make the second "-2": never an overwrite.
class UsedNames {
public:
    // The file name with "-2", "-3", ... before its extension until it is one not yet used.
    std::string Claim(const std::string& name) {
        const auto dot = name.rfind('.');
        const std::string stem = name.substr(0, dot);
        const std::string extension = dot == std::string::npos ? "" : name.substr(dot);
        std::string candidate = name;
        for (int n = 2; m_hashes.contains(Hash(candidate)); ++n) {
            candidate = stem + "-" + std::to_string(n) + extension;
        }
        m_hashes.insert(Hash(candidate));
        return candidate;
    }

private:
    static std::size_t Hash(const std::string& name) { return std::hash<std::string>{}(name); }
    std::unordered_set<std::size_t> m_hashes;
};

// One row on its way to the report. Reading and Make happen in row order on the calling
// thread; the picture is drawn, written and read back on a worker.
struct Job {
    long row = 0;
    MakeInputs inputs;
    MakeResult result;
    std::optional<output::ExportRequest> request; // none when the row already failed
    std::string file;                             // the name in the output folder
    std::string error;
    std::ostringstream warnings; // what the read-back says on the way, for standard error
    std::promise<void> done;
    std::future<void> finished = done.get_future();
};

// Threads that make the rows' pictures, one per core, so that a batch is not bound to one.
// Each keeps its own fonts and glyphs (they are per thread), so a batch renders each glyph once
// per size and thread.
class PictureWorkers {
public:
    PictureWorkers(unsigned count, bool verify)
        : m_verify(verify) {
        for (unsigned i = 0; i < count; ++i) {
            m_threads.emplace_back([this] { Work(); });
        }
    }
    ~PictureWorkers() {
        {
            const std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_ready.notify_all();
        for (std::thread& thread : m_threads) {
            thread.join();
        }
    }
    PictureWorkers(const PictureWorkers&) = delete;
    PictureWorkers& operator=(const PictureWorkers&) = delete;

    void Submit(Job* job) {
        {
            const std::lock_guard lock(m_mutex);
            m_queue.push_back(job);
        }
        m_ready.notify_one();
    }

private:
    void Work() {
        for (;;) {
            Job* job = nullptr;
            {
                std::unique_lock lock(m_mutex);
                m_ready.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_queue.empty()) {
                    return;
                }
                job = m_queue.front();
                m_queue.pop_front();
            }
            Make(*job);
            job->done.set_value();
        }
    }

    void Make(Job& job) const {
        try {
            if (const output::OutputError written =
                    output::RunExport(*job.request, output::Sync::LaterForNewFiles)) {
                job.error = written.message();
                job.file.clear();
            } else if (m_verify) {
                job.error = VerifyWritten(job.request->file, job.inputs, job.result, job.warnings);
            }
        } catch (const std::exception& failure) {
            job.error = std::string("Cannot make the picture: ") + failure.what();
            job.file.clear();
        }
    }

    bool m_verify;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Job*> m_queue;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

class Progress {
public:
    Progress(bool shown, std::ostream& err, std::istream& csv, std::uintmax_t size)
        : m_shown(shown)
        , m_err(err)
        , m_csv(csv)
        , m_size(size) {}

    void Update(long rows, long failed) {
        if (!m_shown) {
            return;
        }
        m_err << '\r';
        if (m_size > 0) {
            const auto at = m_csv.tellg();
            const double done =
                at < 0 ? 1.0 : static_cast<double>(at) / static_cast<double>(m_size);
            const int filled = static_cast<int>(done * 30);
            m_err << '[' << std::string(static_cast<std::size_t>(filled), '#')
                  << std::string(static_cast<std::size_t>(30 - filled), ' ') << "] ";
        }
        m_err << rows << " rows, " << failed << " failed" << std::flush;
    }

    void Finish() {
        if (m_shown) {
            m_err << '\n';
        }
    }

private:
    bool m_shown;
    std::ostream& m_err;
    std::istream& m_csv;
    std::uintmax_t m_size;
};

} // namespace

std::string SafeFileName(std::string_view name, long row) {
    std::string safe;
    for (const char c : name) {
        const bool control = static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
        safe += c == '/' || c == '\\' || control ? '_' : c;
    }
    safe = Trimmed(safe);
    while (!safe.empty() && safe.front() == '.') {
        safe.erase(0, 1);
    }
    return safe.empty() ? std::to_string(row) : safe;
}

int RunBatch(const BatchOptions& options, std::istream& csv, std::ostream& out, std::ostream& err) {
    namespace fs = std::filesystem;
    std::error_code made;
    fs::create_directories(options.outDir, made);
    if (made) {
        err << "Cannot make the folder \"" << SingleLine(options.outDir) << "\": " << made.message()
            << '\n';
        return InputError;
    }

    CsvReader reader(csv);
    std::vector<std::string> fields;
    std::vector<std::optional<Column>> columns;
    if (!reader.Next(fields)) {
        err << "The CSV file is empty: it needs a header row\n";
        return InputError;
    }
    if (const std::string error = ReadHeader(fields, columns); !error.empty()) {
        err << error << '\n';
        return InputError;
    }

    UsedNames used;
    used.Claim(fs::path(options.report).filename().string());
    // The report is written as the rows finish, so a run of any length holds only the rows
    // in flight; it takes its name when the run is over.
    output::ReplacingFile report(options.report);
    const auto reportLine = [&](const std::string& line) {
        report.Write(line.data(), line.size());
    };
    reportLine("row,data,family,file,error\n");
    std::uintmax_t size = 0;
    if (options.progress && options.csv != "-") {
        std::error_code ignored;
        size = fs::file_size(options.csv, ignored);
    }
    Progress progress(options.progress, err, csv,
                      size == static_cast<std::uintmax_t>(-1) ? 0 : size);
    long rowNumber = 0;
    long failed = 0;
    const unsigned workerCount = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::deque<std::unique_ptr<Job>> inFlight;
    // Rows are reported in their order, each when it and every row before it are done.
    const auto finishFirst = [&] {
        const std::unique_ptr<Job> job = std::move(inFlight.front());
        inFlight.pop_front();
        job->finished.wait();
        err << job->warnings.str();
        failed += job->error.empty() ? 0 : 1;
        reportLine(std::to_string(job->row) + ',' + CsvField(job->result.Data) + ',' +
                   CsvField(job->result.FontFamily) + ',' + CsvField(job->file) + ',' +
                   CsvField(SingleLine(job->error)) + '\n');
        progress.Update(job->row, failed);
    };
    {
        PictureWorkers workers(workerCount, options.verify);
        while (reader.Next(fields)) {
            if (fields.size() == 1 && Trimmed(fields[0]).empty()) {
                continue; // a blank line
            }
            auto job = std::make_unique<Job>();
            job->row = ++rowNumber;
            Row row;
            job->error = ReadRow(fields, columns, row);
            job->inputs = row.inputs;
            if (job->error.empty()) {
                job->result = MakeBarCode(row.inputs);
                job->error =
                    job->result.Made ? std::string() : SingleLine(job->result.ErrorMessage);
            }
            if (job->error.empty() && options.verify) {
                job->error = VerifyRefusal(row.format);
            }
            if (job->error.empty()) {
                const std::string name =
                    fs::path(output::ForceExtension(SafeFileName(row.name, rowNumber), row.format))
                        .filename()
                        .string();
                job->file = used.Claim(name);
                job->request =
                    output::MakeExportRequest(job->result, row.resolution, row.format,
                                              (fs::path(options.outDir) / job->file).string());
            }
            Job& queued = *job;
            inFlight.push_back(std::move(job));
            if (queued.request) {
                workers.Submit(&queued);
            } else {
                queued.done.set_value();
            }
            while (inFlight.size() > 4 * workerCount) {
                finishFirst();
            }
        }
        while (!inFlight.empty()) {
            finishFirst();
        }
    }
    progress.Finish();

    // New pictures are not forced to the disk one by one; all of them are, once, here.
    if (const std::error_code synced = output::SyncFileSystem(options.outDir)) {
        err << "Cannot write the pictures in \"" << SingleLine(options.outDir)
            << "\" to the disk: " << synced.message() << '\n';
        return InputError;
    }
    if (const std::error_code written = report.Commit()) {
        err << "Cannot write the report to \"" << SingleLine(options.report)
            << "\": " << written.message() << '\n';
        return InputError;
    }
    out << options.report << '\n';
    if (failed > 0) {
        err << failed << " of " << rowNumber << " rows failed; see the report\n";
        return InputError;
    }
    return Success;
}

int RunBatch(std::span<const std::string> args, std::istream& in, std::ostream& out,
             std::ostream& err) {
    BatchOptions options;
    bool reportGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--verify") {
            options.verify = true;
            continue;
        }
        if (arg != "--csv" && arg != "--out-dir" && arg != "--report") {
            return UsageFailure("unknown argument '" + arg + "'", err);
        }
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            return UsageFailure("option " + arg + " needs a value", err);
        }
        const std::string& value = args[++i];
        if (arg == "--csv") {
            options.csv = value;
        } else if (arg == "--out-dir") {
            options.outDir = value;
        } else {
            options.report = value;
            reportGiven = true;
        }
    }
    if (options.csv.empty()) {
        return UsageFailure("missing --csv FILE", err);
    }
    if (options.outDir.empty()) {
        return UsageFailure("missing --out-dir DIR", err);
    }
    if (!reportGiven) {
        options.report = (std::filesystem::path(options.outDir) / "report.csv").string();
    }
    options.progress = &err == &std::cerr && isatty(STDERR_FILENO) == 1;
    if (options.csv == "-") {
        return RunBatch(options, in, out, err);
    }
    std::ifstream file(options.csv, std::ios::binary);
    if (!file) {
        err << "Cannot read the CSV file \"" << SingleLine(options.csv) << "\"\n";
        return InputError;
    }
    return RunBatch(options, file, out, err);
}

} // namespace stripewell::cli
