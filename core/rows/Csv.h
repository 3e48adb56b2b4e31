// SPDX-License-Identifier: MIT
#pragma once

#include <atomic>
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace stripewell::rows {

// What CsvReader::Next found.
enum class CsvRead {
    Record,     // the fields of the next record
    End,        // the input is over
    TooLarge,   // a record with more fields or bytes than a record may hold, skipped to its end
    Unclosed,   // a quoted field runs to the end of the input
    Unreadable, // the input failed
    Stopped,    // the stop flag was set while the record was read
};

// Reads comma-separated (or semicolon- or tab-separated) records one at a time, as spreadsheets
// write them: a field that starts with a double quote may hold commas, line breaks and doubled
// quotes up to its closing quote (a quote anywhere else is a character like any other); lines end
// in LF, CRLF or a CR alone (as old spreadsheets write them; a CR inside quotes is data); a UTF-8
// byte order mark before the first record is skipped. Never goes back in the input, so a pipe
// reads as a file does, and holds at most one record of bounded size.
class CsvReader {
public:
    static constexpr std::size_t MaxFields = 512;
    static constexpr std::size_t MaxRecordBytes = 1'000'000;

    // What separates the fields: ',', ';' or '\t'; Sniffed takes the one of these the first line
    // that is not blank holds most of, outside quotes (a comma when it holds none).
    static constexpr char Sniffed = 0;

    explicit CsvReader(std::istream& in, char separator = ',')
        : m_in(in)
        , m_separator(separator) {}

    // The separator the fields are read with; Sniffed until the first Next.
    char Separator() const { return m_separator; }

    // A list, one entry a line: a double quote is a character like any other.
    void TakeQuotesAsText() { m_quoting = false; }

    // Next gives up with Stopped once the flag holds anything but 0, looking at it before each
    // byte it takes, so that a record that never ends (a line of /dev/zero) does not hold a run
    // that was asked to stop. The input is over after it.
    void StopWhen(const std::atomic<int>* flag) { m_stop = flag; }

    // The next record's fields. A blank line is a record of one empty field. After Unclosed or
    // Unreadable the input is over; after TooLarge the next record follows.
    CsvRead Next(std::vector<std::string>& fields);

    // The input line the last record read started on, from 1.
    long Line() const { return m_recordLine; }

    // Why the last Next found no record, as "a quoted field opened on line 3 is never closed";
    // empty after Record and End.
    const std::string& Problem() const { return m_problem; }

private:
    void SkipByteOrderMark();
    void SniffSeparator();
    int Get();
    int Peek();
    bool Stopping() const;

    std::istream& m_in;
    char m_separator;
    bool m_quoting = true;
    const std::atomic<int>* m_stop = nullptr;
    std::string m_readAhead; // bytes read while looking for a byte order mark that were data
    std::size_t m_readAheadUsed = 0;
    bool m_started = false;
    bool m_over = false;
    long m_line = 1;
    long m_recordLine = 0;
    std::string m_problem;
};

// One field as CSV writes it: in double quotes, its quotes doubled, when it holds a comma, a
// quote, a line break or leading or trailing spaces.
std::string CsvField(std::string_view text);

} // namespace stripewell::rows
