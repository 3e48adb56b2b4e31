#include "cli/Csv.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

using stripewell::cli::CsvField;
using stripewell::cli::CsvRead;
using stripewell::cli::CsvReader;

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

// Any bytes: records within the reader's bounds, each written back by CsvField reading the
// same, lines that never go back, an end always reached; never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    CsvReader reader(in);
    std::vector<std::string> fields;
    long line = 0;
    for (std::size_t reads = 0;; ++reads) {
        const CsvRead read = reader.Next(fields);
        if (read == CsvRead::End) {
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
