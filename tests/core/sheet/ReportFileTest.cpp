// SPDX-License-Identifier: MIT
#include "sheet/ReportFile.h"

#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace stripewell::sheet {
namespace {

rows::Row RowOf(long number, std::string text) {
    rows::Row row;
    row.number = number;
    row.values.inputs.NumberText = std::move(text);
    return row;
}

// A row printed or left blank is one line: a number as typed, control characters and all, and a
// message with the separator and quotes in it are CSV fields a spreadsheet reads back whole.
TEST(ReportFile, EachRowIsOneLineUnderTheHeaderOnceCommitted) {
    const testing::TempDir folder;
    const std::filesystem::path path = folder.path() / "labels.report.csv";
    {
        ReportFile report(path.string());
        ASSERT_FALSE(report.Error());
        report.Line(RowOf(1, "71234567890"), {1, 1}, 3, 48, {});
        report.Line(RowOf(2, "7 12345,67890"), {1, 4}, 3, 30, {});
        report.Line(RowOf(4, "1234\n567"), {2, 2}, 1, std::nullopt,
                    "a UPC-A number has 11 digits, \"12\" with its check digit");
        EXPECT_FALSE(std::filesystem::exists(path)) << "written before it is committed";
        ASSERT_FALSE(report.File().Commit());
    }
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "row,number,sheet,label,copies,point_size,error\n"
                          "1,71234567890,1,1,3,48,\n"
                          "2,\"7 12345,67890\",1,4,3,30,\n"
                          "4,1234 567,2,2,1,,\"a UPC-A number has 11 digits, \"\"12\"\" with its "
                          "check digit\"\n");
    EXPECT_EQ(DefaultReportFile("out/labels.pdf"), "out/labels.report.csv");
    EXPECT_EQ(DefaultReportFile("labels"), "labels.report.csv");
}

} // namespace
} // namespace stripewell::sheet
