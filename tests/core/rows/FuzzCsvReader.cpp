// SPDX-License-Identifier: MIT
#include "rows/Csv.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

using stripewell::rows::CsvField;
using stripewell::rows::CsvRead;
using stripewell::rows::CsvReader;

// A record as CsvField writes it, after a first line so that no byte order mark can start it,
// read back.
std::vector<std::string> WrittenAndReadBack(const std::vector<std::string>& fields) {
    std::string text = "first\n";
    for (std::size_t i = 0; i < fields.size(); ++i) {
        text += (i == 0 ? "" : ",") + CsvField(fields[i]);
    }
    text += '\n';
    std::istringstream in(text);
    CsvReader reader(in);
    std::vector<std::string> back;
    if (reader.Next(back) != CsvRead::Record || reader.Next(back) != CsvRead::Record) {
        __builtin_trap();
    }
    return back;
}

} // namespace

// Any bytes, read with each separator the reader takes (the separators of CSV files, sniffed or
// named, and the + of a list of numbers), with quotes as quotes or as text, or stopped before the
// first byte: records within the reader's bounds, each written back by CsvField reading the same,
// lines that never go back, an end always reached; never a crash. The last byte chooses how the
// bytes before it are read, so that a plain file (ending in a line end) reads as a comma-separated
// file with quotes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr char Separators[] = {',', ';', '\t', '+', CsvReader::Sniffed};
    const unsigned mode = size == 0 ? 0 : data[size - 1];
    const char separator = Separators[mode % std::size(Separators)];
    const bool quotesAsText = (mode / std::size(Separators)) % 2 == 1;
    const bool stopped = (mode / (2 * std::size(Separators))) % 4 == 3;

    std::istringstream in(
        std::string(reinterpret_cast<const char*>(data), size == 0 ? 0 : size - 1));
    CsvReader reader(in, separator);
    if (quotesAsText) {
        reader.TakeQuotesAsText();
    }
    const std::atomic<int> stop = stopped ? 15 : 0;
    reader.StopWhen(&stop);
    std::vector<std::string> fields;
    long line = 0;
    for (std::size_t reads = 0;; ++reads) {
        const CsvRead read = reader.Next(fields);
        // The separator sniffed is one that CSV files are written with.
        if (reads == 0 && reader.Separator() != separator &&
            (separator != CsvReader::Sniffed ||
             (reader.Separator() != ',' && reader.Separator() != ';' &&
              reader.Separator() != '\t'))) {
            __builtin_trap();
        }
        // A stop is the one read and the end of the input.
        if (reads == 0 && stopped != (read == CsvRead::Stopped)) {
            __builtin_trap();
        }
        if (read == CsvRead::Stopped && (!stopped || reader.Next(fields) != CsvRead::End)) {
            __builtin_trap();
        }
        if (read == CsvRead::End || read == CsvRead::Stopped) {
            break;
        }
        // Every Next that is not the end takes at least one byte.
        if (reads > size || reader.Line() < line || reader.Line() < 1) {
            __builtin_trap();
        }
        line = reader.Line();
        if (read != CsvRead::Record) {
            if (!fields.empty() || reader.Problem().empty()) {
                __builtin_trap();
            }
            continue;
        }
        std::size_t bytes = 0;
        for (const std::string& field : fields) {
            bytes += field.size();
        }
        if (fields.empty() || fields.size() > CsvReader::MaxFields ||
            bytes > CsvReader::MaxRecordBytes || !reader.Problem().empty()) {
            __builtin_trap();
        }
        if (WrittenAndReadBack(fields) != fields) {
            __builtin_trap();
        }
    }
    return 0;
}
