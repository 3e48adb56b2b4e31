// SPDX-License-Identifier: MIT
#include "rows/Csv.h"

#include <array>
#include <atomic>
#include <gtest/gtest.h>
#include <sstream>

namespace stripewell {
namespace {

using Records = std::vector<std::vector<std::string>>;

Records ReadAll(std::istream& in) {
    rows::CsvReader reader(in);
    Records records;
    std::vector<std::string> fields;
    for (rows::CsvRead read; (read = reader.Next(fields)) != rows::CsvRead::End;) {
        EXPECT_EQ(read, rows::CsvRead::Record) << reader.Problem();
        records.push_back(fields);
    }
    return records;
}

Records ReadAll(const std::string& text) {
    std::istringstream in(text);
    return ReadAll(in);
}

// Each Next as "line N: field|field" or "line N: problem", up to the end.
std::vector<std::string> Reads(const std::string& text) {
    std::istringstream in(text);
    rows::CsvReader reader(in);
    std::vector<std::string> reads;
    std::vector<std::string> fields;
    for (rows::CsvRead read; (read = reader.Next(fields)) != rows::CsvRead::End;) {
        std::string line = "line " + std::to_string(reader.Line()) + ": ";
        if (read == rows::CsvRead::Record) {
            for (std::size_t i = 0; i < fields.size(); ++i) {
                line += (i == 0 ? "" : "|") + fields[i];
            }
        } else {
            EXPECT_TRUE(fields.empty());
            line += reader.Problem();
        }
        reads.push_back(line);
    }
    return reads;
}

TEST(Csv, ReadsWhatSpreadsheetsWrite) {
    const struct {
        const char* name;
        std::string text;
        Records records;
    } cases[] = {
        {"plain, LF", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
        {"CRLF, no final line break", "a,b\r\n1,2", {{"a", "b"}, {"1", "2"}}},
        {"byte order mark", "\xEF\xBB\xBFnumber\r\n7\r\n", {{"number"}, {"7"}}},
        {"quoted comma and quotes", "\"a, \"\"b\"\"\",c\n", {{"a, \"b\"", "c"}}},
        {"quoted line break", "\"two\r\nlines\",x\n", {{"two\r\nlines", "x"}}},
        {"empty fields", ",,\n", {{"", "", ""}}},
        {"blank line", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
        {"CR line ends, as old spreadsheets write them",
         "number,name\r71234567890,x\r036000291452,y\r",
         {{"number", "name"}, {"71234567890", "x"}, {"036000291452", "y"}}},
        {"a CR alone ends a line, CRLF is one line end",
         "a\rb\r\nc\n\rd",
         {{"a"}, {"b"}, {"c"}, {""}, {"d"}}},
        {"quoted CR stays", "\"two\rlines\",x\r", {{"two\rlines", "x"}}},
        {"UTF-8 kept", "caf\xC3\xA9\n", {{"caf\xC3\xA9"}}},
        {"a quote inside a field is a character", "12\" ruler,x\"y\n", {{"12\" ruler", "x\"y"}}},
        {"text after a closing quote", "\"ab\"c\"d,e\n", {{"abc\"d", "e"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.text), c.records);
    }
}

// A pipe, as standard input is: it cannot go back.
class PipeBuffer : public std::streambuf {
public:
    explicit PipeBuffer(std::string text)
        : m_text(std::move(text)) {
        setg(m_text.data(), m_text.data(), m_text.data() + m_text.size());
    }

private:
    std::string m_text;
};

// A first byte of 0xEF that does not start a byte order mark is data, from a file or a pipe.
TEST(Csv, AByteOrderMarkIsSkippedAndAnythingElseKept) {
    const struct {
        const char* name;
        std::string text;
        Records records;
    } cases[] = {
        {"mark", "\xEF\xBB\xBFnumber\n", {{"number"}}},
        {"mark only", "\xEF\xBB\xBF", {}},
        {"one byte of it", "\xEFnumber\n7\n", {{"\xEFnumber"}, {"7"}}},
        {"two bytes of it", "\xEF\xBBx,y\n", {{"\xEF\xBBx", "y"}}},
        {"0xEF alone", "\xEF", {{"\xEF"}}},
        {"0xEF 0xBB alone", "\xEF\xBB", {{"\xEF\xBB"}}},
        {"0xEF then a quote", "\xEF\"a,b\"\n", {{"\xEF\"a", "b\""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.text), c.records) << "from a file";
        PipeBuffer pipe(c.text);
        std::istream in(&pipe);
        EXPECT_EQ(ReadAll(in), c.records) << "from a pipe";
    }
}

TEST(Csv, LinesCountFromTheRecordStart) {
    for (const std::string end : {"\n", "\r\n", "\r"}) {
        SCOPED_TRACE(end == "\r" ? "CR" : end == "\n" ? "LF" : "CRLF");
        std::istringstream in("a" + end + "\"b" + end + "c\"" + end + "d" + end);
        rows::CsvReader reader(in);
        std::vector<std::string> fields;
        std::vector<long> lines;
        while (reader.Next(fields) == rows::CsvRead::Record) {
            lines.push_back(reader.Line());
        }
        EXPECT_EQ(lines, (std::vector<long>{1, 2, 4}));
    }
}

// A list of numbers has no quoting: a stray quote is part of its line, not the start of a field
// that swallows the lines after it.
TEST(Csv, QuotesTakenAsTextAreCharactersLikeAnyOther) {
    std::istringstream in("\"71234567890\n036000291452+\"12\n\"a\"\"b\"\n");
    rows::CsvReader reader(in, '+');
    reader.TakeQuotesAsText();
    Records records;
    std::vector<std::string> fields;
    while (reader.Next(fields) == rows::CsvRead::Record) {
        records.push_back(fields);
    }
    EXPECT_EQ(records, (Records{{"\"71234567890"}, {"036000291452", "\"12"}, {"\"a\"\"b\""}}));
}

// Bytes without end, as /dev/zero gives them, that raise the stop flag once a given number of
// them has been read.
class Endless : public std::streambuf {
public:
    Endless(char byte, std::size_t stopAfter, std::atomic<int>& flag)
        : m_stopAfter(stopAfter)
        , m_flag(flag) {
        m_chunk.fill(byte);
    }
    std::size_t Given() const { return m_given; }

private:
    int_type underflow() override {
        if (m_given >= m_stopAfter) {
            m_flag = 15;
        }
        m_given += m_chunk.size();
        setg(m_chunk.data(), m_chunk.data(), m_chunk.data() + m_chunk.size());
        return traits_type::to_int_type(m_chunk[0]);
    }

    std::array<char, 4096> m_chunk{};
    std::size_t m_stopAfter;
    std::atomic<int>& m_flag;
    std::size_t m_given = 0;
};

// A record that never ends, in a field or in a quoted field, in the header's sniffing or past
// the size a record may have, ends the read once the stop flag is raised, and the input is over.
TEST(Csv, AStopEndsARecordThatNeverEnds) {
    const struct {
        const char* name;
        char byte;
        char separator;
        std::size_t stopAfter;
    } cases[] = {
        {"within a field", 'x', ',', 10'000},
        {"NUL bytes past the largest record", '\0', '+', 3 * rows::CsvReader::MaxRecordBytes},
        {"within a quoted field", '"', ',', 10'000},
        {"while the separator is sniffed", ';', rows::CsvReader::Sniffed, 10'000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<int> flag = 0;
        Endless bytes(c.byte, c.stopAfter, flag);
        std::istream in(&bytes);
        rows::CsvReader reader(in, c.separator);
        reader.StopWhen(&flag);
        std::vector<std::string> fields;
        EXPECT_EQ(reader.Next(fields), rows::CsvRead::Stopped);
        EXPECT_TRUE(fields.empty());
        EXPECT_EQ(reader.Problem(), "the reading was stopped");
        EXPECT_EQ(reader.Next(fields), rows::CsvRead::End);
        // At most what was read ahead once the flag went up.
        EXPECT_LE(bytes.Given(), c.stopAfter + 2 * 4096);
    }
}

// A quote that opens a field and is never closed would take the rest of the input as one field:
// the records before it are read, then the reader names the line the quote opened on and stops.
TEST(Csv, AQuoteNeverClosedIsReportedWithItsLine) {
    const struct {
        std::string text;
        std::vector<std::string> reads;
    } cases[] = {
        {"a\nb\n\"c\nd\ne,f\n",
         {"line 1: a", "line 2: b", "line 3: a quoted field opened on line 3 is never closed"}},
        {"x,\"y", {"line 1: a quoted field opened on line 1 is never closed"}},
        {"\"two\nlines\",x\nlast,\"q\"\"\r\n",
         {"line 1: two\nlines|x", "line 3: a quoted field opened on line 3 is never closed"}},
        {"a,\"b\nc\nd\",\"e\n", {"line 1: a quoted field opened on line 3 is never closed"}},
        {"\"closed\"\n", {"line 1: closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Reads(c.text), c.reads);
    }
}

// A record is held whole before it is used, so one of a million fields or of 10 MB would take
// hundreds of MB: it is refused with its line and skipped, quoted line breaks and
// all, and the next record reads as it should.
TEST(Csv, ARecordTooLargeIsSkippedWhole) {
    const std::string longest(rows::CsvReader::MaxRecordBytes, 'x');
    const std::string fieldsAllowed(rows::CsvReader::MaxFields - 1, ',');
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> reads;
    } cases[] = {
        {"most fields",
         "a\n" + fieldsAllowed + "\nb\n",
         {"line 1: a", "line 2: " + std::string(rows::CsvReader::MaxFields - 1, '|'), "line 3: b"}},
        {"one field too many",
         "a\n" + fieldsAllowed + ",\nb\n",
         {"line 1: a", "line 2: the record on line 2 has more than 512 fields", "line 3: b"}},
        {"10 MB of commas",
         std::string(10'000'000, ',') + "\r\nb",
         {"line 1: the record on line 1 has more than 512 fields", "line 2: b"}},
        {"longest", longest + "\nb\n", {"line 1: " + longest, "line 2: b"}},
        {"one byte too long",
         "a\n" + longest + ",y\nb\n",
         {"line 1: a", "line 2: the record on line 2 is longer than 1000000 bytes", "line 3: b"}},
        {"too long, quoted",
         "\"" + longest + "\n,\"\"\n\",z\nb\n",
         {"line 1: the record on line 1 is longer than 1000000 bytes", "line 4: b"}},
        {"too long and never closed",
         "a\n\"" + longest + longest,
         {"line 1: a", "line 2: a quoted field opened on line 2 is never closed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Reads(c.text), c.reads);
    }
}

TEST(Csv, WritesFieldsThatReadBack) {
    for (const std::string text : {"", "plain", "a,b", "say \"hi\"", "two\nlines", " pad "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadAll(rows::CsvField(text) + "\n"), Records{{text}});
    }
    EXPECT_EQ(rows::CsvField("plain"), "plain");
}

// The separator is the one the first line that is not blank holds most of outside quotes; what
// was read to find it is read again, after a byte order mark and blank lines alike.
TEST(Csv, SniffsTheSeparatorFromTheFirstLine) {
    const struct {
        const char* name;
        std::string text;
        char separator;
        Records records;
    } cases[] = {
        {"commas", "a,b;c\n1,2\n", ',', {{"a", "b;c"}, {"1", "2"}}},
        {"semicolons", "a;b,c;d\n1;2,5;3\n", ';', {{"a", "b,c", "d"}, {"1", "2,5", "3"}}},
        {"tabs", "a\tb;c\td\n1\t2\n", '\t', {{"a", "b;c", "d"}, {"1", "2"}}},
        {"quoted separators do not count", "\"a;b;c\";d,e\n", ',', {{"a;b;c;d", "e"}}},
        {"quoted, semicolons", "\"x,y\";\"z\"\n", ';', {{"x,y", "z"}}},
        {"byte order mark and blank lines first",
         "\xEF\xBB\xBF\n \r\na;b\n1;2",
         ';',
         {{""}, {" "}, {"a", "b"}, {"1", "2"}}},
        {"one column", "number\n1\n", ',', {{"number"}, {"1"}}},
        {"CR line ends", "a;b\r1;2,5\r", ';', {{"a", "b"}, {"1", "2,5"}}},
        {"CR line ends, commas after", "a\rb;c;d\r", ',', {{"a"}, {"b;c;d"}}},
        {"empty", "", ',', {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.text);
        rows::CsvReader reader(in, rows::CsvReader::Sniffed);
        Records records;
        std::vector<std::string> fields;
        while (reader.Next(fields) == rows::CsvRead::Record) {
            records.push_back(fields);
        }
        EXPECT_EQ(reader.Separator(), c.separator);
        EXPECT_EQ(records, c.records);
    }
}

} // namespace
} // namespace stripewell
