#pragma once

#include "encoding/MakeBarCode.h"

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
std::string RefusalText(const MakeResult& result, NumberSource source = NumberSource::CommandLine);

// The 12 digits of the UPC-A number a made bar code stands for, its check digit last; a UPC-E
// symbol stands for the UPC-A number it compresses.
std::string TwelveDigits(const MakeResult& made);

} // namespace stripewell::cli
