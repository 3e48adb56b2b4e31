#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace stripewell::cli {

// Reads comma-separated records one at a time, as spreadsheets write them: fields in double
// quotes may hold commas, line breaks and doubled quotes; lines end in LF or CRLF; a UTF-8 byte
// order mark before the first record is skipped.
class CsvReader {
public:
    explicit CsvReader(std::istream& in)
        : m_in(in) {}

    // The next record's fields; false at the end of the input. A blank line is a record of one
    // empty field.
    bool Next(std::vector<std::string>& fields);

    // The input line the last record returned by Next started on, from 1.
    long Line() const { return m_recordLine; }

private:
    std::istream& m_in;
    bool m_started = false;
    long m_line = 1;
    long m_recordLine = 0;
};

// One field as CSV writes it: in double quotes, its quotes doubled, when it holds a comma, a
// quote, a line break or leading or trailing spaces.
std::string CsvField(std::string_view text);

} // namespace stripewell::cli
