#include "cli/Batch.h"

#include "cli/Cli.h"
#include "cli/CommandLine.h"
#include "cli/PictureCommands.h"
#include "cli/RefusalWords.h"
#include "cli/StopSignals.h"
#include "drawing/DrawGraphic.h"
#include "encoding/MakeBarCode.h"
#include "encoding/PointSize.h"
#include "exports/ExportRequest.h"
#include "files/AtomicFile.h"
#include "rows/Csv.h"
#include "rows/DescriptorInput.h"
#include "sizes/BarWidthReduction.h"
#include "text/SingleLine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <pthread.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace stripewell::cli {

using rows::CsvField;
using rows::CsvRead;
using rows::CsvReader;
using rows::DescriptorInput;

namespace {

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Which column each header field names, none for one this program does not use (a product
// sheet has many), listed in ignored; an error message when a column is named twice.
std::string ReadHeader(const std::vector<std::string>& header,
                       std::vector<std::optional<Column>>& columns,
                       std::vector<std::string>& ignored) {
    std::set<Column> seen;
    for (const std::string& field : header) {
        const ColumnRow* found = FindByName(BatchColumns(), Trimmed(field), true);
        if (found == nullptr) {
            ignored.push_back("'" + Echoed(field) + "'");
            columns.emplace_back();
            continue;
        }
        if (!seen.insert(found->column).second) {
            return "column '" + std::string(found->name) + "' appears twice in the header";
        }
        columns.push_back(found->column);
    }
    if (!seen.contains(Column::Number)) {
        std::string names;
        for (const std::string& name : ignored) {
            names += (names.empty() ? " (it has " : ", ") + name;
        }
        return "the header has no 'number' column" + names + (names.empty() ? " (" : "; ") +
               "the columns batch reads: " + Choices(BatchColumns(), ", ") + ")";
    }
    return {};
}

bool IsBlank(const std::vector<std::string>& fields) {
    return fields.size() == 1 && Trimmed(fields[0]).empty();
}

struct Row {
    MakeInputs inputs;
    formats::ExportResolution resolution = formats::DefaultExportResolution;
    formats::PictureFormat format = formats::DefaultPictureFormat;
    std::string name;
    sizes::BarWidthReduction barWidthReduction;
};

std::string BadValue(std::string_view column, std::string_view value, std::string_view expected) {
    return "invalid " + std::string(column) + " '" + Echoed(value) + "' (expected " +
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
        if (!columns[i]) {
            continue;
        }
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
            if (!value.empty() && !ParsePointSize(value)) {
                return BadValue("point_size", value, PointSizeForm);
            }
            if (!value.empty()) {
                row.inputs.PointSizeText = value;
            }
            break;
        case Column::Resolution:
            if (!value.empty()) {
                const auto resolution = formats::ResolutionFromText(value);
                if (!resolution) {
                    return BadValue("resolution", value, ResolutionChoices());
                }
                row.resolution = *resolution;
            }
            break;
        case Column::Format:
            if (!value.empty()) {
                const auto format = formats::FormatFromCommandWord(value);
                if (!format) {
                    return BadValue("format", value, FormatChoices());
                }
                row.format = *format;
            }
            break;
        case Column::Name:
            row.name = fields[i];
            break;
        case Column::BarWidthReduction:
            if (!value.empty()) {
                const auto reduction = sizes::ParseBarWidthReduction(value);
                if (!reduction) {
                    return BadValue("bar_width_reduction", value, BarWidthReductionForm);
                }
                row.barWidthReduction = *reduction;
            }
            break;
        }
    }
    const SupKindWord* kind =
        supKind.empty() ? &SupKindWords().front() : FindByName(SupKindWords(), supKind, true);
    if (kind == nullptr) {
        return BadValue("sup_kind", supKind, Choices(SupKindWords()));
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
    std::optional<exports::ExportRequest> request; // none when the row already failed
    std::string file;                              // the name in the output folder
    std::string error;
    bool stopsTheRun = false;    // the picture could not be written for a reason every row shares
    bool abandoned = false;      // the run stopped before the picture was begun
    std::ostringstream warnings; // what the drawing and read-back say, for standard error
    std::string reductionNote;   // how the bar width reduction was rounded; empty when it was not
    std::promise<void> done;
    std::future<void> finished = done.get_future();
};

// A write that failed because of the disk, not of the one file: every row after it would fail
// the same way.
bool StopsTheRun(const std::error_code& cause) {
    const int number = cause.category() == std::generic_category() ? cause.value() : 0;
    return number == ENOSPC || number == EDQUOT || number == EROFS || number == EIO;
}

// Threads that make the rows' pictures, one per core, so that a batch is not bound to one.
// Each keeps its own fonts and glyphs (they are per thread), so a batch renders each glyph once
// per size and thread.
class PictureWorkers {
public:
    PictureWorkers(unsigned count, bool verify, ReadBack readBack, files::WriteCall write)
        : m_verify(verify)
        , m_readBack(readBack)
        , m_write(std::move(write)) {
        // SIGINT and SIGTERM go to the thread that reads the rows, where they stop the run.
        sigset_t stopSignals;
        sigset_t previous;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
        for (unsigned i = 0; i < count; ++i) {
            m_threads.emplace_back([this] { Work(); });
        }
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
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

    // The jobs not yet begun are given back undone; those being made are finished.
    void Abandon() { m_abandoned = true; }
    bool Abandoned() const { return m_abandoned; }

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
            if (m_abandoned) {
                job->abandoned = true;
            } else {
                Make(*job);
            }
            job->done.set_value();
        }
    }

    void Make(Job& job) {
        try {
            if (const formats::OutputError written =
                    exports::RunExport(*job.request, files::Sync::LaterForNewFiles, m_write)) {
                job.error = written.message();
                job.file.clear();
                if (StopsTheRun(written.cause())) {
                    job.stopsTheRun = true;
                    Abandon();
                }
            } else {
                job.error = CheckWrittenPicture(*job.request, job.inputs, job.result, m_verify,
                                                m_readBack, job.warnings);
            }
        } catch (const std::exception& failure) {
            job.error = std::string("cannot make the picture: ") + failure.what();
            job.file.clear();
        }
    }

    bool m_verify;
    ReadBack m_readBack;
    files::WriteCall m_write;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Job*> m_queue;
    bool m_stopping = false;
    std::atomic<bool> m_abandoned = false;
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

constexpr std::string_view Program = "stripewell-cli: ";

// How messages name the CSV: its file, or standard input.
std::string CsvSource(const BatchOptions& options) {
    const std::string what = options.numbers ? "numbers" : "CSV";
    return options.csv == "-" ? "the " + what + " on standard input"
                              : "the " + what + " file \"" + SingleLine(options.csv) + "\"";
}

// A line of a list of numbers, "71234567890+54495", as the fields number, sup_kind and sup:
// the add-on's digits tell its kind.
std::vector<std::string> NumberFields(const std::vector<std::string>& parts) {
    if (parts.size() == 1) {
        return {parts[0], "", ""};
    }
    const std::size_t digits = static_cast<std::size_t>(
        std::ranges::count_if(parts[1], [](char c) { return c >= '0' && c <= '9'; }));
    return {parts[0], digits <= 2 ? "2" : "5", parts[1]};
}

std::string Quoted(std::string_view path) {
    return "\"" + SingleLine(path) + "\"";
}

// Why the report cannot be written where it is asked for, before anything is read: it would
// replace the CSV being read, or it is a folder. Empty when it can.
std::string RefusedReport(const BatchOptions& options) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    if (fs::is_directory(options.report, ignored)) {
        return "the report " + Quoted(options.report) + " is a folder";
    }
    if (options.csv != "-" && files::SameFile(options.report, options.csv)) {
        return "the report " + Quoted(options.report) +
               " is the CSV file being read: name another --report";
    }
    return {};
}

// The header record, after any blank lines; an error message when there is none to read.
std::string ReadHeaderRecord(CsvReader& reader, std::vector<std::optional<Column>>& columns,
                             std::vector<std::string>& ignored) {
    std::vector<std::string> fields;
    bool blankLines = false;
    for (;;) {
        const CsvRead read = reader.Next(fields);
        if (read == CsvRead::End) {
            return blankLines ? " has no header row, only blank lines"
                              : " is empty: it needs a header row";
        }
        if (read != CsvRead::Record) {
            return ": " + reader.Problem();
        }
        if (!IsBlank(fields)) {
            break;
        }
        blankLines = true;
    }
    const std::string error = ReadHeader(fields, columns, ignored);
    return error.empty() ? error : ": " + error;
}

// Why the run stops before its last row; empty while it goes on.
struct EarlyStop {
    std::string cause;         // as it is told: "interrupted by SIGINT"
    int signal = 0;            // the signal that asked for it, if one did
    bool reportFailed = false; // the report cannot be written any more
    explicit operator bool() const { return !cause.empty(); }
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
    if (const std::string refused = RefusedReport(options); !refused.empty()) {
        err << Program << refused << '\n';
        return InputError;
    }
    // A list of numbers reads as a CSV file whose fields are separated by "+", without a header.
    CsvReader reader(csv, options.numbers ? '+' : options.separator);
    reader.StopWhen(options.stopSignal);
    if (options.numbers) {
        reader.TakeQuotesAsText();
    }
    std::vector<std::optional<Column>> columns;
    std::vector<std::string> unused;
    if (options.numbers) {
        columns = {Column::Number, Column::SupKind, Column::Sup};
    } else if (const std::string error = ReadHeaderRecord(reader, columns, unused);
               !error.empty()) {
        // A signal ends a read of standard input as if the input were over.
        if (const int signal = options.stopSignal != nullptr ? options.stopSignal->load() : 0) {
            err << Program << "interrupted by " << SignalName(signal) << '\n';
            return 128 + signal;
        }
        err << Program << CsvSource(options) << error << '\n';
        return InputError;
    }

    if (!unused.empty() && !options.quiet) {
        err << Program << "warning: " << CsvSource(options) << ": ignoring the column"
            << (unused.size() == 1 ? " " : "s ")
            << ListOf(std::vector<std::string_view>(unused.begin(), unused.end()), " and ")
            << ", which batch does not use\n";
    }

    // Whatever refuses the pictures or the report refuses them before the first row: a run
    // must not make every picture and then lose what it made them from.
    std::error_code made;
    fs::create_directories(options.outDir, made);
    if (made) {
        err << Program << "cannot make the folder " << Quoted(options.outDir) << ": "
            << made.message() << '\n';
        return InputError;
    }
    if (const std::error_code refused =
            files::AtomicFile((fs::path(options.outDir) / "write-check").string()).Error()) {
        err << Program << "cannot write in the folder " << Quoted(options.outDir) << ": "
            << refused.message() << '\n';
        return InputError;
    }
    // The report is written as the rows finish, so a run of any length holds only the rows
    // in flight; it takes its name when the run is over.
    files::AtomicFile report(options.report, options.reportWrite);
    std::string reportHeader;
    for (const std::string_view column : ReportColumns()) {
        reportHeader += std::string(reportHeader.empty() ? "" : ",") + std::string(column);
    }
    reportHeader += '\n';
    if (const std::error_code refused = report.Write(reportHeader.data(), reportHeader.size())) {
        err << Program << "cannot write the report " << Quoted(options.report) << ": "
            << refused.message() << '\n';
        return InputError;
    }

    UsedNames used;
    used.Claim(fs::path(options.report).filename().string());
    std::error_code ignored;
    if (options.csv != "-" &&
        fs::equivalent(fs::absolute(options.csv).parent_path(), options.outDir, ignored)) {
        used.Claim(fs::path(options.csv).filename().string());
    }
    const long folderNameMax = pathconf(options.outDir.c_str(), _PC_NAME_MAX);
    const std::size_t nameMax = folderNameMax > 0 ? static_cast<std::size_t>(folderNameMax)
                                                  : static_cast<std::size_t>(NAME_MAX);

    std::uintmax_t size = 0;
    if (options.progress && options.csv != "-") {
        size = fs::file_size(options.csv, ignored);
    }
    Progress progress(options.progress, err, csv,
                      size == static_cast<std::uintmax_t>(-1) ? 0 : size);
    long rowNumber = 0;
    long failed = 0;
    long firstUnreported = 0; // the first row whose line the report does not hold, once known
    bool inputOver = false;
    EarlyStop stop;
    std::set<std::string> reductionNotes;
    const unsigned workerCount = options.workers != 0
                                     ? options.workers
                                     : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::deque<std::unique_ptr<Job>> inFlight;
    {
        PictureWorkers workers(workerCount, options.verify, options.readBack, options.pictureWrite);
        // Rows already read are made unless going on is pointless or a signal asks to end.
        const auto stopFor = [&](std::string cause, bool abandon, int signal = 0) {
            if (!stop) {
                stop.cause = std::move(cause);
                stop.signal = signal;
            }
            if (abandon) {
                workers.Abandon();
            }
        };
        const auto checkSignal = [&] {
            if (!stop && options.stopSignal != nullptr && *options.stopSignal != 0) {
                const int signal = options.stopSignal->load();
                stopFor("interrupted by " + SignalName(signal), true, signal);
            }
        };
        // Rows are reported in their order, each when it and every row before it are done; after
        // the first that is not, none is.
        const auto finishFirst = [&] {
            const std::unique_ptr<Job> job = std::move(inFlight.front());
            inFlight.pop_front();
            job->finished.wait();
            checkSignal();
            if (firstUnreported != 0) {
                return;
            }
            if (job->abandoned) {
                firstUnreported = job->row;
                return;
            }
            if (!options.quiet) {
                err << job->warnings.str();
                // Said once for each way it was rounded, not for every row.
                if (!job->reductionNote.empty() &&
                    reductionNotes.insert(job->reductionNote).second) {
                    err << Program << Said(job->reductionNote) << '\n';
                }
            }
            if (job->stopsTheRun) {
                stopFor(job->error, true);
            }
            const std::string line = std::to_string(job->row) + ',' + CsvField(job->result.Data) +
                                     ',' + CsvField(job->result.FontFamily) + ',' +
                                     CsvField(job->file) + ',' + CsvField(Said(job->error)) + '\n';
            if (const std::error_code written = report.Write(line.data(), line.size())) {
                firstUnreported = job->row;
                stop.reportFailed = true;
                stopFor("cannot write the report " + Quoted(options.report) + ": " +
                            written.message(),
                        true);
                return;
            }
            failed += job->error.empty() ? 0 : 1;
            progress.Update(job->row, failed);
        };

        std::vector<std::string> fields;
        for (;;) {
            checkSignal();
            if (stop || workers.Abandoned()) {
                break;
            }
            const CsvRead read = reader.Next(fields);
            checkSignal(); // a signal ends a read of standard input early, as if it were over
            if (stop) {
                break;
            }
            if (read == CsvRead::End) {
                inputOver = true;
                break;
            }
            if (read == CsvRead::Unclosed || read == CsvRead::Unreadable) {
                stopFor(CsvSource(options) + ": " + reader.Problem(), false);
                break;
            }
            if (read == CsvRead::Record && IsBlank(fields)) {
                continue;
            }
            const bool oneAddOn = !options.numbers || fields.size() <= 2;
            if (read == CsvRead::Record && options.numbers && oneAddOn) {
                fields = NumberFields(fields);
            }
            auto job = std::make_unique<Job>();
            job->row = ++rowNumber;
            Row row;
            row.barWidthReduction = options.barWidthReduction;
            job->error = read != CsvRead::Record ? reader.Problem()
                         : !oneAddOn ? "a line holds a number and at most one + and add-on"
                                     : ReadRow(fields, columns, row);
            job->inputs = row.inputs;
            if (job->error.empty()) {
                job->result = MakeBarCode(row.inputs);
                if (!job->result.Made) {
                    job->error =
                        RefusalWords(job->result.Refused, options.numbers ? NumberSource::NumberList
                                                                          : NumberSource::CsvRow);
                }
            }
            if (job->error.empty() && options.verify) {
                job->error = VerifyRefusal(row.format);
            }
            if (job->error.empty()) {
                // Without a name, the picture is named after what it shows.
                const std::string given = Trimmed(row.name).empty()
                                              ? job->result.UpcANumber
                                              : SafeFileName(row.name, rowNumber);
                const std::string name =
                    fs::path(formats::ForceExtension(given, row.format)).filename().string();
                if (name.size() > nameMax) {
                    job->error = "the name '" + Echoed(row.name) + "' is longer than the " +
                                 std::to_string(nameMax) + " bytes a file name may have";
                } else {
                    job->file = used.Claim(name);
                    // A name that leads to the report or the CSV file takes the next one.
                    const auto replaces = [&](const std::string& file) {
                        const std::string picture = (fs::path(options.outDir) / file).string();
                        return files::SameFile(picture, options.report) ||
                               (options.csv != "-" && files::SameFile(picture, options.csv));
                    };
                    while (replaces(job->file)) {
                        job->file = used.Claim(name);
                    }
                    job->request =
                        exports::MakeExportRequest(job->result, row.resolution, row.format,
                                                   (fs::path(options.outDir) / job->file).string());
                    job->request->graphic.barWidthReduction = row.barWidthReduction;
                    const drawing::ResolvedReduction reduction =
                        drawing::ResolveBarWidthReduction(job->request->graphic);
                    if (reduction.error) {
                        job->error = reduction.error.message();
                        job->file.clear();
                        job->request.reset();
                    } else if (!formats::FormatRow(row.format).vector) {
                        job->reductionNote = drawing::BarWidthReductionNote(job->request->graphic);
                    }
                }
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

    // A signal that came while the last rows were being finished found nothing left to stop.
    const bool complete = inputOver && firstUnreported == 0;
    if (stop && !complete) {
        const long stoppedAt = firstUnreported != 0 ? firstUnreported : rowNumber + 1;
        const std::string stoppedAtRow = "stopped at row " + std::to_string(stoppedAt);
        err << Program << Said(stop.cause) << '\n';
        if (!stop.reportFailed) {
            // Quoted whether it needs to be or not, so that the line reads as documented.
            std::string marker = "incomplete,,,,\"";
            for (const char c : stoppedAtRow + ": " + Said(stop.cause)) {
                marker += c == '"' ? "\"\"" : std::string(1, c);
            }
            marker += "\"\n";
            report.Write(marker.data(), marker.size());
        }
        files::SyncFileSystem(options.outDir); // what was made is kept, even if this fails
        if (const std::error_code written = report.Commit()) {
            if (!stop.reportFailed) {
                err << Program << "cannot write the report " << Quoted(options.report) << ": "
                    << written.message() << '\n';
            }
            err << Program << stoppedAtRow << "; no report was written\n";
        } else {
            out << options.report << '\n';
            err << Program << stoppedAtRow << "; the report " << Quoted(options.report)
                << " lists the rows before it\n";
        }
        return stop.signal != 0 ? 128 + stop.signal : InputError;
    }

    // New pictures are not forced to the disk one by one; all of them are, once, here.
    if (const std::error_code synced = files::SyncFileSystem(options.outDir)) {
        err << Program << "cannot write the pictures in " << Quoted(options.outDir)
            << " to the disk: " << synced.message() << '\n';
        return InputError;
    }
    if (const std::error_code written = report.Commit()) {
        err << Program << "cannot write the report " << Quoted(options.report) << ": "
            << written.message() << '\n';
        return InputError;
    }
    out << options.report << '\n';
    if (failed > 0) {
        err << Program << failed << " of " << rowNumber << " rows failed; see the report\n";
        return InputError;
    }
    return Success;
}

namespace {

// batch, its arguments read.
int Batch(const BatchArguments& arguments, ReadBack readBack, std::istream& in, std::ostream& out,
          std::ostream& err) {
    BatchOptions options;
    options.csv = arguments.csv;
    options.outDir = arguments.outDir;
    options.report = arguments.report;
    options.verify = arguments.verify;
    options.separator = arguments.separator;
    options.numbers = arguments.numbers;
    options.quiet = arguments.quiet;
    options.readBack = readBack;
    options.progress = !options.quiet && &err == &std::cerr && isatty(STDERR_FILENO) == 1;
    if (!arguments.barWidthReduction.empty()) {
        const auto reduction = sizes::ParseBarWidthReduction(arguments.barWidthReduction);
        if (!reduction) {
            return UsageFailure(InvalidValue("--bar-width-reduction", arguments.barWidthReduction,
                                             BarWidthReductionForm),
                                err, "batch");
        }
        options.barWidthReduction = *reduction;
    }

    // Standard input, or the file, as it was opened: a folder reads as nothing at all, and a
    // report through another name of the file would replace it.
    struct stat input {};
    const bool opened = options.csv == "-" ? fstat(STDIN_FILENO, &input) == 0
                                           : stat(options.csv.c_str(), &input) == 0;
    if (opened && S_ISDIR(input.st_mode)) {
        err << Program << (options.csv == "-" ? std::string("standard input") : Quoted(options.csv))
            << " is a folder, not a CSV file\n";
        return InputError;
    }
    struct stat existing {};
    if (opened && options.csv == "-" && stat(options.report.c_str(), &existing) == 0 &&
        existing.st_dev == input.st_dev && existing.st_ino == input.st_ino) {
        err << Program << "the report " << Quoted(options.report)
            << " is the CSV file being read on standard input: name another --report\n";
        return InputError;
    }

    const StopSignalHandlers handlers;
    options.stopSignal = &StopSignal;
    if (options.csv == "-" && &in == &std::cin) {
        DescriptorInput standardInput(STDIN_FILENO, options.stopSignal);
        std::istream stream(&standardInput);
        return RunBatch(options, stream, out, err);
    }
    if (options.csv == "-") {
        return RunBatch(options, in, out, err);
    }
    DescriptorInput file(options.csv, options.stopSignal);
    if (const std::error_code refused = file.Error()) {
        if (const int signal = options.stopSignal->load()) {
            err << Program << "interrupted by " << SignalName(signal) << '\n';
            return 128 + signal;
        }
        err << Program << "cannot read the " << (options.numbers ? "numbers" : "CSV") << " file "
            << Quoted(options.csv) << ": " << refused.message() << '\n';
        return InputError;
    }
    std::istream stream(&file);
    return RunBatch(options, stream, out, err);
}

} // namespace

int RunBatch(std::span<const std::string> args, std::istream& in, std::ostream& out,
             std::ostream& err, ReadBack readBack) {
    return RunCommand<BatchArguments>(
        Command::Batch, ParseBatchArgs(args),
        [&in, readBack](const BatchArguments& arguments, std::ostream& o, std::ostream& e) {
            return Batch(arguments, readBack, in, o, e);
        },
        out, err);
}

} // namespace stripewell::cli
