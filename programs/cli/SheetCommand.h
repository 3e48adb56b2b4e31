// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Cli.h"
#include "cli/Options.h"
#include "sheet/LabelSheet.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <variant>

namespace stripewell::cli {

// Where a sheet's numbers come from.
enum class SheetSource { Number, NumberList, Csv };

struct SheetArguments {
    bool list = false; // --stock list: print the stocks, nothing else
    sheet::SheetRequest request;
    SheetSource source = SheetSource::Number;
    std::string input;      // the NUMBER, or the list's or CSV file's name ("-": standard input)
    std::string textColumn; // the CSV column set under each bar code; empty for none
    std::string report;
    SizeNote size;      // the point size --module or --magnification chose
    bool quiet = false; // no warnings, notes or progress on standard error
};

// sheet's values as its arguments; the usage error of a request it cannot take.
std::variant<SheetArguments, UsageError> ReadSheetValues(SheetValues values);

// sheet --stock STOCK (--csv FILE | --numbers FILE | NUMBER) -o FILE.pdf: the numbers' bar codes
// on label sheets, and a report of every row; exit 1 when a row was left blank. The PDF and the
// report are written both or neither; SIGINT and SIGTERM stop the run (exit 128 + the signal)
// and write neither. A list of - is read from standard input.
int RunSheetCommand(const Invocation& invocation, std::ostream& out, std::ostream& err);

} // namespace stripewell::cli
