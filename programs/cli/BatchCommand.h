// SPDX-License-Identifier: MIT
#pragma once

#include "batch/Batch.h"
#include "cli/Options.h"
#include "exports/ExportRequest.h"

#include <iosfwd>
#include <span>
#include <string>

namespace stripewell::cli {

// A batch as the command line runs it: its warnings and notes on err unless quiet, the progress
// on a terminal, the report's name on out; the exit status.
int RunBatch(const batch::BatchRequest& request, std::istream& in, std::ostream& out,
             std::ostream& err, bool quiet = false, bool progress = false);

// batch --csv FILE --out-dir DIR [--report FILE] [--verify], its arguments read; SIGINT and
// SIGTERM end it early (exit 128 + the signal) with the report of the rows made so far.
int RunBatch(const BatchArguments& arguments, std::istream& in, std::ostream& out,
             std::ostream& err, exports::ReadBack readBack);

// The same from batch's words after its name, its help or usage error if they ask for none.
int RunBatch(std::span<const std::string> args, std::istream& in, std::ostream& out,
             std::ostream& err, exports::ReadBack readBack);

} // namespace stripewell::cli
