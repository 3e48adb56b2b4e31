#include "cli/Csv.h"

#include <gtest/gtest.h>
#include <sstream>

namespace stripewell {
namespace {

using Records = std::vector<std::vector<std::string>>;

Records ReadAll(const std::string& text) {
    std::istringstream in(text);
    cli::CsvReader reader(in);
    Records records;
    std::vector<std::string> fields;
    while (reader.Next(fields)) {
        records.push_back(fields);
    }
    return records;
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
        {"lone CR stays", "a\rb\n", {{"a\rb"}}},
        {"UTF-8 kept", "caf\xC3\xA9\n", {{"caf\xC3\xA9"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadAll(c.text), c.records);
    }
}

TEST(Csv, LinesCountFromTheRecordStart) {
    std::istringstream in("a\n\"b\nc\"\nd\n");
    cli::CsvReader reader(in);
    std::vector<std::string> fields;
    std::vector<long> lines;
    while (reader.Next(fields)) {
        lines.push_back(reader.Line());
    }
    EXPECT_EQ(lines, (std::vector<long>{1, 2, 4}));
}

TEST(Csv, WritesFieldsThatReadBack) {
    for (const std::string text : {"", "plain", "a,b", "say \"hi\"", "two\nlines", " pad "}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ReadAll(cli::CsvField(text) + "\n"), Records{{text}});
    }
    EXPECT_EQ(cli::CsvField("plain"), "plain");
}

} // namespace
} // namespace stripewell
