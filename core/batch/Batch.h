// SPDX-License-Identifier: MIT
#pragma once

#include "exports/ExportRequest.h"
#include "files/AtomicFile.h"
#include "rows/RowReader.h"

#include <atomic>
#include <istream>
#include <string>
#include <string_view>

namespace stripewell::batch {

// A batch: one picture for each row of a CSV file or list of numbers, and a report of every row.
struct BatchRequest {
    rows::RowForm form = rows::RowForm::Csv;
    char separator = rows::CsvReader::Sniffed; // a CSV file's; the header row's unless given
    std::string input;                         // the file's name; "-" for standard input
    std::string outDir;                        // made when missing
    std::string report;
    bool verify = false; // every picture read back with readBack
    exports::ReadBack readBack = nullptr;
    rows::RowValues defaults; // every row's, unless its cells give their own
    unsigned workers = 0;     // the threads that make the pictures; 0: one a core, at most 8
    // The run stops before its next row, or inside the record being read, once this holds a
    // signal's number, as a handler of SIGINT and SIGTERM sets it; never stops when null.
    const std::atomic<int>* stopSignal = nullptr;
    // How the report's and the pictures' bytes are written; ::write when empty. The pictures'
    // is called from several threads at once.
    files::WriteCall reportWrite;
    files::WriteCall pictureWrite;
};

// What a run tells as it goes: the front end words and shows it.
class BatchEvents {
public:
    enum class Kind { Error, Warning, Note };

    virtual ~BatchEvents() = default;
    // A row that failed, as its line of the report says why.
    virtual std::string Words(const rows::RowRefusal& refusal, rows::RowForm form) = 0;
    // Something for the user: a warning or note about a row or the run, or the error that
    // refuses or stops it. The text is a message of its own, without the program's name.
    virtual void Say(Kind kind, const std::string& text) = 0;
    // A row reported: the rows so far, those that failed, and the share of the input read
    // (from 0 to 1; below 0 when it is not known).
    virtual void RowDone(long /*rows*/, long /*failed*/, double /*share*/) {}
};

struct BatchResult {
    enum class Outcome {
        Done,       // every row made
        RowsFailed, // every row read, some failed: the report says which
        Refused,    // nothing was made: the input, folder or report could not be used
        Stopped,    // the run stopped before its last row: a signal, the input, a full disk
    };
    Outcome outcome = Outcome::Done;
    int signal = 0;     // the signal that stopped it
    std::string report; // the report written; empty when none was
};

// Reads the rows one at a time from in, which is the request's input; a run that stops before
// its last row still writes the report of the rows before the one it stopped at, and ends it
// with the line incomplete,,,,"stopped at row N: why".
BatchResult RunBatch(const BatchRequest& request, std::istream& in, BatchEvents& events);

// The same, reading the request's input: its file, or standard input, in a way that a stop
// ends a wait for bytes.
BatchResult RunBatch(const BatchRequest& request, BatchEvents& events);

// A row's picture name as a plain file name in the output folder: no folder part, no leading
// dot, no control characters; the row number when nothing is left.
std::string SafeFileName(std::string_view name, long row);

// The columns of a batch's report, in order.
std::span<const std::string_view> ReportColumns();

// The report's name in the output folder when none is given.
inline constexpr std::string_view DefaultReportName = "report.csv";

// The columns a batch reads.
std::span<const rows::Column> BatchColumns();

} // namespace stripewell::batch
