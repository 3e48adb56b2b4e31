// SPDX-License-Identifier: MIT
#include "labels/LabelStocks.h"

#include <gtest/gtest.h>
#include <optional>
#include <regex>
#include <sstream>
#include <string>

namespace stripewell {
namespace {

TEST(LabelStocks, FoundByNumberOrTemplateNameInAnyCase) {
    const struct {
        const char* name;
        const char* number; // empty: none
    } cases[] = {
        {"5160", "5160"},      {"Avery 5160", "5160"},
        {" 5164 ", "5164"},    {"kv060", "5160"},
        {"KV060.RTF", "5160"}, {"kv161", "5161"},
        {"kv570.rtf", "6570"}, {"5167", "5167"},
        {"5165", ""},          {"kv", ""},
        {"custom", ""},        {"custom.rtf", ""},
        {"---", ""},           {"", ""},
        {"516", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<labels::LabelStock> stock = labels::FindLabelStock(c.name);
        if (*c.number == '\0') {
            EXPECT_FALSE(stock);
        } else {
            ASSERT_TRUE(stock);
            EXPECT_EQ(stock->number, c.number);
        }
    }
}

// Every stock of the table with a layout is listed once, with its template and its labels a
// sheet as the layout counts them; the custom row is not.
TEST(LabelStocks, ListingShowsEveryStockOfTheTable) {
    const std::string list = labels::LabelStockList();
    std::istringstream lines(list);
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line.rfind("stock", 0), 0u) << "a heading first";
    int listed = 0;
    for (const labels::LabelTemplateRow& row : labels::LabelTemplateTable) {
        if (!row.layout) {
            EXPECT_EQ(list.find(row.file), std::string::npos);
            continue;
        }
        ASSERT_TRUE(std::getline(lines, line));
        const std::string expected =
            std::string(row.labelNumber) + " +" +
            std::string(row.file.substr(0, row.file.size() - 4)) + " +" +
            std::regex_replace(std::string(row.size), std::regex("\\."), "\\.") + " +" +
            std::to_string(row.layout->columns * row.layout->rows) + " \\(" +
            std::to_string(row.layout->columns) + " x " + std::to_string(row.layout->rows) + "\\)";
        EXPECT_TRUE(std::regex_match(line, std::regex(expected))) << line << " / " << expected;
        ++listed;
    }
    EXPECT_EQ(listed, 8);
    EXPECT_FALSE(std::getline(lines, line)) << line;
    EXPECT_EQ(labels::LabelStockChoices(), "5167, 6570, 5160, 5161, 5162, 5197, 5163 or 5164");
}

} // namespace
} // namespace stripewell
