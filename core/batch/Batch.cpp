// SPDX-License-Identifier: MIT
#include "batch/Batch.h"

#include "encoding/MakeBarCode.h"
#include "exports/ExportRequest.h"
#include "files/AtomicFile.h"
#include "rows/Csv.h"
#include "rows/DescriptorInput.h"
#include "text/SignalName.h"
#include "text/SingleLine.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <condition_variable>
#include <csignal>
#include <deque>
#include <filesystem>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <pthread.h>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <unordered_set>

namespace stripewell::batch {

namespace {

namespace fs = std::filesystem;
using Kind = BatchEvents::Kind;

constexpr std::array<std::string_view, 5> Report = {"row", "data", "family", "file", "error"};

constexpr std::array<rows::Column, 11> Columns = {
    rows::Column::Type,
    rows::Column::Number,
    rows::Column::SupKind,
    rows::Column::Sup,
    rows::Column::Height,
    rows::Column::Hr,
    rows::Column::PointSize,
    rows::Column::Resolution,
    rows::Column::Format,
    rows::Column::Name,
    rows::Column::BarWidthReduction,
};

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

std::string Quoted(std::string_view path) {
    return "\"" + SingleLine(path) + "\"";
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
    rows::RowRefusal refusal;
    bool stopsTheRun = false;  // the picture could not be written for a reason every row shares
    bool abandoned = false;    // the run stopped before the picture was begun
    std::string warning;       // what the drawing says of the picture
    std::string reductionNote; // how the bar width reduction was rounded; empty when it was not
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
    PictureWorkers(unsigned count, bool verify, exports::ReadBack readBack, files::WriteCall write)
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
                job.refusal.problem = written.message();
                job.file.clear();
                if (StopsTheRun(written.cause())) {
                    job.stopsTheRun = true;
                    Abandon();
                }
            } else {
                const exports::WrittenCheck check = exports::CheckWritten(
                    *job.request, job.inputs, job.result, m_verify, m_readBack);
                job.warning = check.warning;
                job.refusal.problem = check.wrong;
            }
        } catch (const std::exception& failure) {
            job.refusal.problem = std::string("cannot make the picture: ") + failure.what();
            job.file.clear();
        }
    }

    bool m_verify;
    exports::ReadBack m_readBack;
    files::WriteCall m_write;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Job*> m_queue;
    bool m_stopping = false;
    std::atomic<bool> m_abandoned = false;
    std::vector<std::thread> m_threads;
};

// How messages name the input: its file, or standard input.
std::string InputName(const BatchRequest& request) {
    return rows::InputName(request.form, request.input);
}

// Why the report cannot be written where it is asked for, before anything is read: it would
// replace the CSV being read, or it is a folder. Empty when it can.
std::string RefusedReport(const BatchRequest& request) {
    std::error_code ignored;
    if (fs::is_directory(request.report, ignored)) {
        return "the report " + Quoted(request.report) + " is a folder";
    }
    if (request.input != "-" && files::SameFile(request.report, request.input)) {
        return "the report " + Quoted(request.report) +
               " is the CSV file being read: name another --report";
    }
    return {};
}

// Why the run stops before its last row; empty while it goes on.
struct EarlyStop {
    std::string cause;         // as it is told: "interrupted by SIGINT"
    int signal = 0;            // the signal that asked for it, if one did
    bool reportFailed = false; // the report cannot be written any more
    explicit operator bool() const { return !cause.empty(); }
};

int Signalled(const BatchRequest& request) {
    return request.stopSignal != nullptr ? request.stopSignal->load() : 0;
}

BatchResult Refused(BatchEvents& events, const std::string& why) {
    events.Say(Kind::Error, why);
    return {BatchResult::Outcome::Refused, 0, {}};
}

BatchResult Interrupted(BatchEvents& events, int signal) {
    events.Say(Kind::Error, "interrupted by " + SignalName(signal));
    return {BatchResult::Outcome::Stopped, signal, {}};
}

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

std::span<const std::string_view> ReportColumns() {
    return Report;
}

std::span<const rows::Column> BatchColumns() {
    return Columns;
}

BatchResult RunBatch(const BatchRequest& request, std::istream& in, BatchEvents& events) {
    if (const std::string refused = RefusedReport(request); !refused.empty()) {
        return Refused(events, refused);
    }
    rows::RowSource source;
    source.form = request.form;
    source.separator = request.separator;
    source.command = "batch";
    source.used = Columns;
    source.stop = request.stopSignal;
    rows::RowReader reader(in, source, request.defaults);
    if (const std::string error = reader.ReadHeader(); !error.empty()) {
        // A signal ends a read of standard input as if the input were over.
        if (const int signal = Signalled(request)) {
            return Interrupted(events, signal);
        }
        return Refused(events, InputName(request) + error);
    }
    if (const std::string warning =
            rows::IgnoredColumnsWarning(reader, request.form, request.input, "batch");
        !warning.empty()) {
        events.Say(Kind::Warning, warning);
    }

    // Whatever refuses the pictures or the report refuses them before the first row: a run
    // must not make every picture and then lose what it made them from.
    std::error_code made;
    fs::create_directories(request.outDir, made);
    if (made) {
        return Refused(events,
                       "cannot make the folder " + Quoted(request.outDir) + ": " + made.message());
    }
    if (const std::error_code refused =
            files::AtomicFile((fs::path(request.outDir) / "write-check").string()).Error()) {
        return Refused(events, "cannot write in the folder " + Quoted(request.outDir) + ": " +
                                   refused.message());
    }
    // The report is written as the rows finish, so a run of any length holds only the rows
    // in flight; it takes its name when the run is over.
    files::AtomicFile report(request.report, request.reportWrite);
    std::string reportHeader;
    for (const std::string_view column : Report) {
        reportHeader += std::string(reportHeader.empty() ? "" : ",") + std::string(column);
    }
    reportHeader += '\n';
    const std::string cannotWriteReport = "cannot write the report " + Quoted(request.report);
    if (const std::error_code refused = report.Write(reportHeader.data(), reportHeader.size())) {
        return Refused(events, cannotWriteReport + ": " + refused.message());
    }

    UsedNames used;
    used.Claim(fs::path(request.report).filename().string());
    std::error_code ignored;
    if (request.input != "-" &&
        fs::equivalent(fs::absolute(request.input).parent_path(), request.outDir, ignored)) {
        used.Claim(fs::path(request.input).filename().string());
    }
    const long folderNameMax = pathconf(request.outDir.c_str(), _PC_NAME_MAX);
    const std::size_t nameMax = folderNameMax > 0 ? static_cast<std::size_t>(folderNameMax)
                                                  : static_cast<std::size_t>(NAME_MAX);

    std::uintmax_t size = request.input != "-" ? fs::file_size(request.input, ignored) : 0;
    if (ignored || size == static_cast<std::uintmax_t>(-1)) {
        size = 0;
    }
    const auto shareRead = [&in, size]() -> double {
        const auto at = size > 0 ? in.tellg() : std::istream::pos_type(-1);
        return at < 0 ? -1 : std::min(1.0, static_cast<double>(at) / static_cast<double>(size));
    };
    long rowNumber = 0;
    long failed = 0;
    long firstUnreported = 0; // the first row whose line the report does not hold, once known
    bool inputOver = false;
    EarlyStop stop;
    std::set<std::string> reductionNotes;
    const unsigned workerCount = request.workers != 0
                                     ? request.workers
                                     : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::deque<std::unique_ptr<Job>> inFlight;
    {
        PictureWorkers workers(workerCount, request.verify, request.readBack, request.pictureWrite);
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
            if (const int signal = Signalled(request); !stop && signal != 0) {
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
            if (!job->warning.empty()) {
                events.Say(Kind::Warning, job->warning);
            }
            // Said once for each way it was rounded, not for every row.
            if (!job->reductionNote.empty() && reductionNotes.insert(job->reductionNote).second) {
                events.Say(Kind::Note, job->reductionNote);
            }
            if (job->stopsTheRun) {
                stopFor(job->refusal.problem, true);
            }
            const std::string error =
                job->refusal ? events.Words(job->refusal, request.form) : std::string();
            const std::string line = std::to_string(job->row) + ',' +
                                     rows::CsvField(job->result.Data) + ',' +
                                     rows::CsvField(job->result.FontFamily) + ',' +
                                     rows::CsvField(job->file) + ',' + rows::CsvField(error) + '\n';
            if (const std::error_code written = report.Write(line.data(), line.size())) {
                firstUnreported = job->row;
                stop.reportFailed = true;
                stopFor(cannotWriteReport + ": " + written.message(), true);
                return;
            }
            failed += job->refusal ? 1 : 0;
            events.RowDone(job->row, failed, shareRead());
        };

        rows::Row row;
        for (;;) {
            checkSignal();
            if (stop || workers.Abandoned()) {
                break;
            }
            const rows::RowRead read = reader.Next(row);
            checkSignal(); // a signal ends a read of standard input early, as if it were over
            if (stop) {
                break;
            }
            if (read == rows::RowRead::End) {
                inputOver = true;
                break;
            }
            if (read == rows::RowRead::Stop) {
                stopFor(InputName(request) + ": " + reader.Problem(), false);
                break;
            }
            auto job = std::make_unique<Job>();
            job->row = ++rowNumber;
            job->refusal = std::move(row.refusal);
            const rows::RowValues& values = row.values;
            job->inputs = values.inputs;
            if (!job->refusal) {
                job->result = MakeBarCode(values.inputs);
                job->refusal.make = job->result.Refused;
            }
            if (!job->refusal && request.verify) {
                job->refusal.problem = exports::ReadBackRefusal(values.format);
            }
            if (!job->refusal) {
                // Without a name, the picture is named after what it shows.
                const std::string given = Trimmed(values.name).empty()
                                              ? job->result.Digits
                                              : SafeFileName(values.name, rowNumber);
                const std::string name =
                    fs::path(formats::ForceExtension(given, values.format)).filename().string();
                if (name.size() > nameMax) {
                    job->refusal.problem = "the name '" + Echoed(values.name) +
                                           "' is longer than the " + std::to_string(nameMax) +
                                           " bytes a file name may have";
                } else {
                    job->file = used.Claim(name);
                    // A name that leads to the report or the CSV file takes the next one.
                    const auto replaces = [&](const std::string& file) {
                        const std::string picture = (fs::path(request.outDir) / file).string();
                        return files::SameFile(picture, request.report) ||
                               (request.input != "-" && files::SameFile(picture, request.input));
                    };
                    while (replaces(job->file)) {
                        job->file = used.Claim(name);
                    }
                    job->request =
                        exports::MakeExportRequest(job->result, values.resolution, values.format,
                                                   (fs::path(request.outDir) / job->file).string());
                    job->request->graphic.barWidthReduction = values.barWidthReduction;
                    const drawing::ResolvedReduction reduction =
                        drawing::ResolveBarWidthReduction(job->request->graphic);
                    if (reduction.error) {
                        job->refusal.problem = reduction.error.message();
                        job->file.clear();
                        job->request.reset();
                    } else if (!formats::FormatRow(values.format).vector) {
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

    // A signal that came while the last rows were being finished found nothing left to stop.
    const bool complete = inputOver && firstUnreported == 0;
    if (stop && !complete) {
        const long stoppedAt = firstUnreported != 0 ? firstUnreported : rowNumber + 1;
        const std::string stoppedAtRow = "stopped at row " + std::to_string(stoppedAt);
        events.Say(Kind::Error, stop.cause);
        if (!stop.reportFailed) {
            // Quoted whether it needs to be or not, so that the line reads as documented.
            const rows::RowRefusal cause{{}, stop.cause};
            std::string marker = "incomplete,,,,\"";
            for (const char c : stoppedAtRow + ": " + events.Words(cause, request.form)) {
                marker += c == '"' ? "\"\"" : std::string(1, c);
            }
            marker += "\"\n";
            report.Write(marker.data(), marker.size());
        }
        files::SyncFileSystem(request.outDir); // what was made is kept, even if this fails
        BatchResult result{BatchResult::Outcome::Stopped, stop.signal, {}};
        if (const std::error_code written = report.Commit()) {
            if (!stop.reportFailed) {
                events.Say(Kind::Error, cannotWriteReport + ": " + written.message());
            }
            events.Say(Kind::Error, stoppedAtRow + "; no report was written");
        } else {
            result.report = request.report;
            events.Say(Kind::Error, stoppedAtRow + "; the report " + Quoted(request.report) +
                                        " lists the rows before it");
        }
        return result;
    }

    // New pictures are not forced to the disk one by one; all of them are, once, here.
    if (const std::error_code synced = files::SyncFileSystem(request.outDir)) {
        return Refused(events, "cannot write the pictures in " + Quoted(request.outDir) +
                                   " to the disk: " + synced.message());
    }
    if (const std::error_code written = report.Commit()) {
        return Refused(events, cannotWriteReport + ": " + written.message());
    }
    if (failed > 0) {
        events.Say(Kind::Error, std::to_string(failed) + " of " + std::to_string(rowNumber) +
                                    " rows failed; see the report");
        return {BatchResult::Outcome::RowsFailed, 0, request.report};
    }
    return {BatchResult::Outcome::Done, 0, request.report};
}

BatchResult RunBatch(const BatchRequest& request, BatchEvents& events) {
    // Standard input, or the file, as it was opened: a folder reads as nothing at all, and a
    // report through another name of the file would replace it.
    struct stat input {};
    const bool standardInput = request.input == "-";
    const bool opened =
        standardInput ? fstat(STDIN_FILENO, &input) == 0 : stat(request.input.c_str(), &input) == 0;
    if (opened && S_ISDIR(input.st_mode)) {
        return Refused(events, rows::UnreadableInput(request.form, request.input, EISDIR));
    }
    struct stat existing {};
    if (opened && standardInput && stat(request.report.c_str(), &existing) == 0 &&
        existing.st_dev == input.st_dev && existing.st_ino == input.st_ino) {
        return Refused(events, "the report " + Quoted(request.report) +
                                   " is the CSV file being read on standard input: name another "
                                   "--report");
    }
    if (standardInput) {
        rows::DescriptorInput bytes(STDIN_FILENO, request.stopSignal);
        std::istream stream(&bytes);
        return RunBatch(request, stream, events);
    }
    rows::DescriptorInput file(request.input, request.stopSignal);
    if (const std::error_code refused = file.Error()) {
        if (const int signal = Signalled(request)) {
            return Interrupted(events, signal);
        }
        return Refused(events, rows::UnreadableInput(request.form, request.input, refused.value()));
    }
    std::istream stream(&file);
    return RunBatch(request, stream, events);
}

} // namespace stripewell::batch
