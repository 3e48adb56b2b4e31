// SPDX-License-Identifier: MIT
#include "rows/Csv.h"

namespace stripewell::rows {

namespace {

constexpr int EndOfInput = std::char_traits<char>::eof();

} // namespace

void CsvReader::SkipByteOrderMark() {
    m_started = true;
    for (const char expected : std::string_view("\xEF\xBB\xBF")) {
        if (m_in.peek() != static_cast<unsigned char>(expected)) {
            return; // what was read is the first record's start
        }
        m_readAhead += static_cast<char>(m_in.get());
    }
    m_readAhead.clear();
}

void CsvReader::SniffSeparator() {
    // The lines read ahead are read again as records, so a pipe loses nothing.
    std::size_t commas = 0;
    std::size_t semicolons = 0;
    std::size_t tabs = 0;
    bool quoted = false;
    bool blank = true;
    for (int c = m_in.get(); c != EndOfInput && m_readAhead.size() < MaxRecordBytes && !Stopping();
         c = m_in.get()) {
        m_readAhead += static_cast<char>(c);
        if (c == '"') {
            quoted = !quoted;
        } else if ((c == '\n' || c == '\r') && !quoted) {
            if (!blank) {
                break;
            }
        } else if (!quoted && c != ' ') {
            commas += c == ',' ? 1 : 0;
            semicolons += c == ';' ? 1 : 0;
            tabs += c == '\t' ? 1 : 0;
            blank = false;
        }
    }
    m_separator = semicolons > commas && semicolons >= tabs ? ';' : tabs > commas ? '\t' : ',';
}

bool CsvReader::Stopping() const {
    return m_stop != nullptr && m_stop->load(std::memory_order_relaxed) != 0;
}

int CsvReader::Get() {
    if (Stopping()) {
        return EndOfInput;
    }
    if (m_readAheadUsed < m_readAhead.size()) {
        return static_cast<unsigned char>(m_readAhead[m_readAheadUsed++]);
    }
    return m_in.get();
}

int CsvReader::Peek() {
    if (m_readAheadUsed < m_readAhead.size()) {
        return static_cast<unsigned char>(m_readAhead[m_readAheadUsed]);
    }
    return m_in.peek();
}

CsvRead CsvReader::Next(std::vector<std::string>& fields) {
    fields.clear();
    m_problem.clear();
    if (!m_started) {
        SkipByteOrderMark();
        if (m_separator == Sniffed) {
            SniffSeparator();
        }
    }
    if (m_over) {
        return CsvRead::End;
    }
    const auto stopped = [&] {
        m_over = true;
        fields.clear();
        m_problem = "the reading was stopped";
        return CsvRead::Stopped;
    };
    int c = Get();
    if (c == EndOfInput) {
        if (Stopping()) {
            return stopped();
        }
        m_over = true;
        if (m_in.bad()) {
            m_problem = "it could not be read to the end";
            return CsvRead::Unreadable;
        }
        return CsvRead::End;
    }
    m_recordLine = m_line;

    enum class State { FieldStart, Unquoted, Quoted, AfterQuote };
    State state = State::FieldStart;
    long quoteLine = 0;
    std::string field;
    std::size_t bytes = 0;
    bool tooManyFields = false;
    bool tooLong = false;
    // A record too large is read to its end, so that the next one starts where it should, but
    // nothing more of it is kept.
    const auto keep = [&](int byte) {
        tooLong = tooLong || ++bytes > MaxRecordBytes;
        if (!tooLong && !tooManyFields) {
            field += static_cast<char>(byte);
        }
    };
    const auto endField = [&] {
        tooManyFields = tooManyFields || fields.size() == MaxFields;
        if (!tooLong && !tooManyFields) {
            fields.push_back(std::move(field));
        }
        field.clear();
        state = State::FieldStart;
    };
    for (;; c = Get()) {
        if (c == EndOfInput) {
            if (Stopping()) {
                return stopped();
            }
            if (m_in.bad()) {
                m_over = true;
                m_problem = "it could not be read to the end";
                return CsvRead::Unreadable;
            }
            if (state == State::Quoted) {
                m_over = true;
                fields.clear();
                m_problem = "a quoted field opened on line " + std::to_string(quoteLine) +
                            " is never closed";
                return CsvRead::Unclosed;
            }
            break;
        }
        if (state == State::Quoted) {
            if (c != '"') {
                m_line += c == '\n' || (c == '\r' && Peek() != '\n') ? 1 : 0;
                keep(c);
            } else if (Peek() == '"') {
                keep(Get());
            } else {
                state = State::AfterQuote;
            }
        } else if (c == m_separator) {
            endField();
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && Peek() == '\n') {
                Get();
            }
            ++m_line;
            break;
        } else if (c == '"' && state == State::FieldStart && m_quoting) {
            state = State::Quoted;
            quoteLine = m_line;
        } else {
            keep(c);
            state = State::Unquoted;
        }
    }
    endField();
    if (tooManyFields || tooLong) {
        fields.clear();
        m_problem =
            "the record on line " + std::to_string(m_recordLine) +
            (tooManyFields ? " has more than " + std::to_string(MaxFields) + " fields"
                           : " is longer than " + std::to_string(MaxRecordBytes) + " bytes");
        return CsvRead::TooLarge;
    }
    return CsvRead::Record;
}

std::string CsvField(std::string_view text) {
    const bool plain = text.find_first_of(",\"\r\n") == std::string_view::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) {
        return std::string(text);
    }
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + '"';
}

} // namespace stripewell::rows
