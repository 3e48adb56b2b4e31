// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Refusal.h"

#include <string>

namespace stripewell::cli {

// Where a number was given, which tells what a refusal of its length suggests doing.
enum class NumberSource {
    CommandLine, // NUMBER, or a line of standard input for it
    CsvRow,      // a CSV file's number column, often a spreadsheet's
    NumberList,  // a line of a --numbers list
};

// Why Make refused the inputs, in the command line's words: what was wrong and what to type
// instead. The window keeps its own, shorter messages.
std::string RefusalWords(const Refusal& refusal, NumberSource source = NumberSource::CommandLine);

} // namespace stripewell::cli
