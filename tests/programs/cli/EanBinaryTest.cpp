// SPDX-License-Identifier: MIT
// EAN-13, EAN-8, ISBN and ISSN through the command line as a user types them: pictures that both
// decoders read and --verify accepts, a batch and a label sheet whose rows choose the type.

#include "labels/LabelStocks.h"
#include "tests/core/sheet/SheetFixtures.h"
#include "tests/support/Decoders.h"
#include "tests/support/PictureFile.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace stripewell {
namespace {

namespace fs = std::filesystem;
using testing::RunProcess;

TEST(CliEan, ExportsEachEanTypeThatBothDecodersRead) {
    const testing::TempDir folder;
    const struct {
        std::vector<std::string> options;
        const char* number;
        const char* kind;
        const char* digits;
        const char* addOn;
    } cases[] = {
        {{"--type", "EAN13"}, "9783161484100", "EAN-13", "9783161484100", ""},
        {{"--type", "ean13", "--sup5", "54495"},
         "400638133393",
         "EAN-13",
         "4006381333931",
         "54495"},
        {{"--type", "ISBN"}, "3-16-148410-X", "EAN-13", "9783161484100", ""},
        {{"--type", "ISBN", "--sup2", "12", "--height", "A"},
         "ISBN 978-3-16-148410-0",
         "EAN-13",
         "9783161484100",
         "12"},
        {{"--type", "ISSN", "--sup2", "05"}, "0317-8471", "EAN-13", "9770317847001", "05"},
        {{"--type", "EAN8", "--height", "E"}, "9638-5074", "EAN-8", "96385074", ""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const fs::path file = folder.path() / ("ean" + std::to_string(++n) + ".png");
        std::vector<std::string> args = {"export", "--verify", "-o", file.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(c.number);
        const auto run = RunProcess(STRIPEWELL_CLI, args);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, file.string() + "\n");
        EXPECT_TRUE(
            testing::BothDecodersRead(testing::ReadPictureFile(file), c.kind, c.digits, c.addOn));
    }
}

// An EAN-13 number typed as UPC-A is refused with a pointer to the type that prints it, in the
// words of where it came from; the same number given that type is made.
TEST(CliEan, ThirteenDigitsTypedAsUpcAPointToEan13) {
    const auto refused = RunProcess(STRIPEWELL_CLI, {"encode", "4006381333931"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err,
              "stripewell-cli: a UPC-A number has 11 digits, 12 with its check digit, and 13 "
              "digits were given; 13 digits look like an EAN-13 number: give --type EAN13\n");
    const auto made = RunProcess(STRIPEWELL_CLI, {"encode", "--type", "EAN13", "4006381333931"});
    EXPECT_EQ(made.exitCode, 0) << made.err;
    EXPECT_EQ(made.out, "%AQGDYR|333931]\n");

    const testing::TempDir folder;
    const fs::path csv = folder.path() / "rows.csv";
    std::ofstream(csv) << "number,type,sup_kind,sup\n"
                          "4006381333931,,,\n"
                          "4006381333931,EAN13,5,54495\n"
                          "3-16-148410-X,isbn,,\n"
                          "96385074,EAN8,2,12\n";
    const fs::path out = folder.path() / "out";
    const auto batch =
        RunProcess(STRIPEWELL_CLI, {"batch", "--csv", csv.string(), "--out-dir", out.string()});
    EXPECT_EQ(batch.exitCode, 1);
    EXPECT_EQ(testing::FileText(out / "report.csv"),
              "row,data,family,file,error\n"
              "1,,,,\"a UPC-A number has 11 digits, 12 with its check digit, and 13 digits were "
              "given; 13 digits look like an EAN-13 number: give the row the type EAN13 in a "
              "type column\"\n"
              "2,%AQGDYR|333931] /f.e.u.j.v,EAN13 d Ferrule,4006381333931.png,\n"
              "3,*HYTBWB|484100],EAN13 d Ferrule,9783161484100.png,\n"
              "4,,,,\"an EAN-8 takes no supplemental code: GS1 joins 2- and 5-digit add-ons to "
              "UPC-A, UPC-E and EAN-13 only\"\n");
    EXPECT_TRUE(testing::BothDecodersRead(testing::ReadPictureFile(out / "4006381333931.png"),
                                          "EAN-13", "4006381333931", "54495"));
}

// A label sheet from a CSV file whose type column asks for EAN-13, ISBN and EAN-8: every label
// scans as what its row asked for.
TEST(CliEan, ALabelSheetOfEanRowsScans) {
    const testing::TempDir folder;
    const fs::path csv = folder.path() / "labels.csv";
    std::ofstream(csv) << "type,number,sup\n"
                          "EAN13,4006381333931,54495\n"
                          "ISBN,978-3-16-148410-0,\n"
                          "EAN8,9638507,\n";
    const fs::path pdf = folder.path() / "labels.pdf";
    const auto run = RunProcess(
        STRIPEWELL_CLI, {"sheet", "--stock", "5160", "--csv", csv.string(), "-o", pdf.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    constexpr int Dpi = 600;
    const testing::GreyPage page = testing::RenderPage(pdf, 1, Dpi);
    ASSERT_EQ(page.error, "");
    const labels::LabelSheetLayout& layout = *labels::FindLabelStock("5160")->layout;
    const struct {
        const char* kind;
        const char* digits;
        const char* addOn;
    } labels[] = {
        {"EAN-13", "4006381333931", "54495"},
        {"EAN-13", "9783161484100", ""},
        {"EAN-8", "96385074", ""},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(labels[i].digits);
        EXPECT_TRUE(
            testing::BothDecodersRead(testing::Crop(page, testing::LabelPixels(layout, i, Dpi)),
                                      labels[i].kind, labels[i].digits, labels[i].addOn));
    }
}

} // namespace
} // namespace stripewell
