/*
 * Turns three sources into LabelRecord rows through LabelRows::Next: one command-line number, a
 * plain list read line by line from a stream, and a table whose records come from a NextFields
 * callback. A Record may carry a problem, so its labels are left blank while reading goes on. Stop
 * ends reading, and Problem() holds the reason. TableRows reads its header on the first Next, then
 * takes the number, add-on and text from every later record by the column indexes found there.
 */
#include "sheet/LabelRows.h"

#include "text/SingleLine.h"

#include <optional>

namespace stripewell::sheet {

namespace {

// Only spaces and tabs are trimmed in front. A carriage return is also trimmed at the end, so "
// 12345\r" from a CRLF file becomes "12345".
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r')) {
        text.remove_suffix(1);
    }
    return text;
}

// Blank means exactly one field that trims to empty. A record "," has two empty fields, is not
// blank, and then fails the field count check.
bool IsBlank(const std::vector<std::string>& fields) {
    return fields.size() == 1 && Trimmed(fields[0]).empty();
}

} // namespace

SingleNumberRows::SingleNumberRows(std::string number, std::string addOn, std::string text) {
    m_record.row = 1;
    m_record.number = std::move(number);
    m_record.addOn = std::move(addOn);
    m_record.text = std::move(text);
}

// The stored record is given once; every later call returns End.
RowRead SingleNumberRows::Next(LabelRecord& record) {
    if (m_given) {
        return RowRead::End;
    }
    m_given = true;
    record = m_record;
    return RowRead::Record;
}

RowRead NumberListRows::Next(LabelRecord& record) {
    record = {};
    for (;;) {
        std::string line;
        bool tooLong = false;
        int c = 0;
        // Bytes past MaxLineBytes are read and dropped, so memory stays bounded while the line
        // still ends at its newline. A line of 1500 bytes keeps its first 1000 and is marked too
        // long.
        while ((c = m_in.get()) != std::char_traits<char>::eof() && c != '\n') {
            if (line.size() < MaxLineBytes) {
                line += static_cast<char>(c);
            } else {
                tooLong = true;
            }
        }
        // Only a bad stream stops the list. A last line without a newline is still returned,
        // because line is not empty.
        if (c == std::char_traits<char>::eof() && m_in.bad()) {
            m_problem = "it could not be read to the end";
            return RowRead::Stop;
        }
        if (c == std::char_traits<char>::eof() && line.empty()) {
            return RowRead::End;
        }
        ++m_line;
        // The UTF-8 byte order mark is removed from the first line only.
        if (m_line == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.erase(0, 3);
        }
        const std::string_view number = Trimmed(line);
        // Blank lines are skipped but still counted in m_line, so row numbers match file lines. A
        // too-long line is reported even when its kept bytes trim to empty.
        if (number.empty() && !tooLong) {
            continue;
        }
        record.row = m_line;
        record.number = number;
        if (tooLong) {
            record.problem = "the line is longer than " + std::to_string(MaxLineBytes) + " bytes";
        }
        return RowRead::Record;
    }
}

// The wanted text column name is trimmed, like the header names it is compared with.
TableRows::TableRows(NextFields next, std::string textColumn)
    : m_next(std::move(next))
    , m_textColumn(Trimmed(textColumn)) {}

bool TableRows::ReadHeader() {
    m_headerRead = true;
    std::string problem;
    // Blank records before the header are skipped. blankLines tells an empty input from one
    // holding only blank lines. An Unusable or Stop record stops with its problem.
    for (bool blankLines = false;;) {
        const Fields read = m_next(m_fields, problem);
        if (read == Fields::End) {
            m_problem = blankLines ? "it has blank lines only: it needs a header row"
                                   : "it is empty: it needs a header row";
            return false;
        }
        if (read != Fields::Record) {
            m_problem = problem;
            return false;
        }
        if (!IsBlank(m_fields)) {
            break;
        }
        blankLines = true;
    }
    m_fieldCount = m_fields.size();
    // claim refuses a second header column for the same role. The header "number,Number" fails on
    // its second field.
    const auto claim = [&](std::size_t& column, std::size_t index, std::string_view name) {
        if (column != NoColumn) {
            m_problem = "column '" + Echoed(name) + "' appears twice in the header";
            return false;
        }
        column = index;
        return true;
    };
    std::size_t numberColumn = NoColumn;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const std::string_view name = Trimmed(m_fields[i]);
        // The text may come from any column, the number's and the add-on's included.
        if (!m_textColumn.empty() && SameIgnoringCase(name, m_textColumn) &&
            !claim(m_text, i, name)) {
            return false;
        }
        // The checks do not exclude each other, so with textColumn "number" one column supplies
        // both the number and the text.
        if (SameIgnoringCase(name, "number") && !claim(numberColumn, i, name)) {
            return false;
        }
        if (SameIgnoringCase(name, "sup") && !claim(m_addOn, i, name)) {
            return false;
        }
    }
    if (numberColumn == NoColumn) {
        m_problem = "the header has no 'number' column";
        return false;
    }
    m_number = numberColumn;
    if (!m_textColumn.empty() && m_text == NoColumn) {
        m_problem = "the header has no column '" + Echoed(m_textColumn) + "' for the text";
        return false;
    }
    return true;
}

RowRead TableRows::Next(LabelRecord& record) {
    // A failed header leaves m_problem set, so this and every later call return Stop.
    if (!m_headerRead && !ReadHeader()) {
        return RowRead::Stop;
    }
    if (!m_problem.empty()) {
        return RowRead::Stop;
    }
    for (;;) {
        record = {};
        std::string problem;
        const Fields read = m_next(m_fields, problem);
        if (read == Fields::End) {
            return RowRead::End;
        }
        if (read == Fields::Stop) {
            m_problem = problem;
            return RowRead::Stop;
        }
        // Blank records are skipped without taking a row number; Unusable ones do take one.
        if (read == Fields::Record && IsBlank(m_fields)) {
            continue;
        }
        record.row = ++m_row;
        if (read == Fields::Unusable) {
            record.problem = problem;
        } else if (m_fields.size() != m_fieldCount) {
            record.problem = "the row has " + std::to_string(m_fields.size()) +
                             " fields, the header " + std::to_string(m_fieldCount);
        } else {
            record.number = Trimmed(m_fields[m_number]);
            if (m_addOn != NoColumn) {
                record.addOn = Trimmed(m_fields[m_addOn]);
            }
            if (m_text != NoColumn) {
                record.text = Trimmed(m_fields[m_text]);
            }
        }
        return RowRead::Record;
    }
}

} // namespace stripewell::sheet
