#pragma once

#include "cli/PictureCommands.h"
#include "files/AtomicFile.h"
#include "sizes/BarWidthReduction.h"

#include <atomic>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace stripewell::cli {

struct BatchOptions {
    std::string csv;    // "-" for standard input
    std::string outDir; // made when missing
    std::string report; // DIR/report.csv unless given
    bool verify = false;
    char separator = 0;   // ',', ';' or '\t'; 0 takes the one the header row is written with
    bool numbers = false; // csv is a list of numbers, one a line: 71234567890+54495
    bool quiet = false;   // no warnings
    // Every row's, unless its bar_width_reduction cell gives its own.
    sizes::BarWidthReduction barWidthReduction;
    ReadBack readBack = nullptr; // how --verify reads the pictures
    bool progress = false;       // a progress bar on err
    unsigned workers = 0;        // the threads that make the pictures; 0: one a core, at most 8
    // The run stops before its next row, or inside the record being read, once this holds a
    // signal's number, as a handler of SIGINT and SIGTERM sets it; never stops when null.
    const std::atomic<int>* stopSignal = nullptr;
    // How the report's and the pictures' bytes are written; ::write when empty. The pictures'
    // is called from several threads at once.
    files::WriteCall reportWrite;
    files::WriteCall pictureWrite;
};

// batch --csv FILE --out-dir DIR [--report FILE] [--verify]; SIGINT and SIGTERM end it early
// (exit 128 + the signal) with the report of the rows made so far.
int RunBatch(std::span<const std::string> args, std::istream& in, std::ostream& out,
             std::ostream& err, ReadBack readBack);

// One picture per CSV row into the output folder and a report of every row; reads the rows one
// at a time. Exit 1 when any row failed or the report could not be written. A run that stops
// before its last row (a signal, a CSV that cannot be read on, a full disk) still writes the
// report of the rows before the one it stopped at, and ends it with the line
// incomplete,,,,"stopped at row N: why".
int RunBatch(const BatchOptions& options, std::istream& csv, std::ostream& out, std::ostream& err);

// A row's picture name as a plain file name in the output folder: no folder part, no leading
// dot, no control characters; the row number when nothing is left.
std::string SafeFileName(std::string_view name, long row);

} // namespace stripewell::cli
