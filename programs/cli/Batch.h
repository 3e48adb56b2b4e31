#pragma once

#include <iosfwd>
#include <span>
#include <string>

namespace stripewell::cli {

struct BatchOptions {
    std::string csv;    // "-" for standard input
    std::string outDir; // made when missing
    std::string report; // DIR/report.csv unless given
    bool verify = false;
    bool progress = false; // a progress bar on err
};

// batch --csv FILE --out-dir DIR [--report FILE] [--verify]
int RunBatch(std::span<const std::string> args, std::istream& in, std::ostream& out,
             std::ostream& err);

// One picture per CSV row into the output folder and a report of every row; reads the rows one
// at a time. Exit 1 when any row failed or the report could not be written.
int RunBatch(const BatchOptions& options, std::istream& csv, std::ostream& out, std::ostream& err);

// A row's picture name as a plain file name in the output folder: no folder part, no leading
// dot, no control characters; the row number when nothing is left.
std::string SafeFileName(std::string_view name, long row);

} // namespace stripewell::cli
