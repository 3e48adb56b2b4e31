// SPDX-License-Identifier: MIT
#include "encoding/PointSize.h"
#include "labels/LabelStocks.h"
#include "rows/RowReader.h"
#include "sheet/LabelSheet.h"
#include "sheet/PdfFile.h"
#include "sheet/TextFont.h"
#include "tests/core/sheet/SheetFixtures.h"
#include "tests/support/FailingWrite.h"
#include "tests/support/PdfStructure.h"
#include "tests/support/TempDir.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <ft2build.h>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <tuple>
#include <unistd.h>
#include FT_FREETYPE_H

namespace stripewell {
namespace {

using rows::RowRead;
using sheet::SheetFailure;
using sheet::SheetRequest;
using sheet::SheetResult;
using testing::LabelRecord;
using testing::ListRows;
using testing::RecordingReport;

// The first number of the text that follows the pattern's one group, or -1.
long NumberAfter(const std::string& text, const char* pattern) {
    // The regex is compiled on each call and searched for its first match anywhere in the text,
    // and std::stol reads the pattern's one group, so that group must begin with digits. On a PDF
    // holding "/Count 2" the pattern "/Count (\\d+)" gives 2; with no match the result is -1,
    // which none of the expected counts here equals, so a missing entry fails the comparison
    // instead of passing.
    std::smatch match;
    return std::regex_search(text, match, std::regex(pattern)) ? std::stol(match[1]) : -1;
}

// Builds the request most tests start from. Only the stock and the output path are set; every
// other field keeps SheetRequest's defaults, so each test changes just the fields it checks. The
// stock defaults to 5160, which the messages below describe as 30 labels a sheet.
SheetRequest Request(const std::filesystem::path& file, std::string stock = "5160") {
    SheetRequest request;
    request.stock = std::move(stock);
    request.file = file.string();
    return request;
}

// Two lengths, x then y: millimetres, or a length in the units every option reads.
TEST(LabelSheetRequest, OffsetIsTwoLengthsInMillimetresUnlessSaid) {
    // Each text is parsed on its own, and for the refused ones x and y are not read. The unit case
    // traces as 0.1 in × 25.4 = 2.54 mm and -2 mil = -0.002 in × 25.4 = -0.0508 mm. Bare numbers
    // are millimetres, spaces and a leading + or a bare decimal point are taken, and a single
    // value, three values, infinities, NaN, exponents, pixels, percent and a doubled point are
    // refused.
    const struct {
        const char* text;
        bool valid;
        double x;
        double y;
    } cases[] = {
        {"1.5,-0.5", true, 1.5, -0.5},
        {"0,0", true, 0, 0},
        {" 2 , +3 ", true, 2, 3},
        {"-.5,.25", true, -0.5, 0.25},
        {"1.5", false, 0, 0},
        {"1,2,3", false, 0, 0},
        {"inf,0", false, 0, 0},
        {"nan,1", false, 0, 0},
        {"1mm,2", true, 1, 2},
        {",", false, 0, 0},
        {"0.1 IN,-2mil", true, 2.54, -0.0508},
        {"1px,0", false, 0, 0},
        {"0,10%", false, 0, 0},
        {"1e1,0", false, 0, 0},
        {"1..2,0", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<sheet::PageOffset> offset = sheet::ParseOffset(c.text);
        // ASSERT rather than EXPECT: when a valid text is wrongly refused, the case stops here
        // instead of dereferencing an empty optional below.
        ASSERT_EQ(offset.has_value(), c.valid);
        if (c.valid) {
            // EXPECT_DOUBLE_EQ allows a few units in the last place, so values reached by
            // multiplying by 25.4, such as 2.54 or -0.0508, pass even when not bit-for-bit equal
            // to the literal.
            EXPECT_DOUBLE_EQ(offset->x, c.x);
            EXPECT_DOUBLE_EQ(offset->y, c.y);
        }
    }
}

// A request that cannot be run is refused with why before anything is read or written.
TEST(LabelSheetRequest, ValuesOutOfRangeAreRefusedBeforeAnything) {
    // One folder serves every case, because none of them may create anything in it; the emptiness
    // check at the end of the test relies on that.
    const testing::TempDir folder;
    // Starts from the default request and applies one change, so each case differs from a runnable
    // request in just the value being refused. The lambda is generic so that each case's own
    // closure type can be passed.
    const auto with = [&](auto change) {
        SheetRequest request = Request(folder.path() / "labels.pdf");
        change(request);
        return request;
    };
    // Messages are compared word for word. For 5160 the shift limits print rounded to two decimals
    // (4.76 and 12.7 mm) while the limits actually taken are 4.7625 and 12.7 mm, as the accepted
    // edges further down show.
    const struct {
        SheetRequest request;
        std::string message;
    } cases[] = {
        {with([](SheetRequest& r) { r.stock = "5165"; }),
         "unknown label stock '5165' (known: 5167, 6570, 5160, 5161, 5162, 5197, 5163 or 5164, or "
         "their templates' names such as kv060)"},
        {with([](SheetRequest& r) { r.startAt = 31; }),
         "cannot start at label 31: a sheet of Avery 5160 has labels 1 to 30"},
        {with([](SheetRequest& r) { r.startAt = 0; }),
         "cannot start at label 0: a sheet of Avery 5160 has labels 1 to 30"},
        {with([](SheetRequest& r) { r.copies = 0; }),
         "cannot print 0 copies of a label: at least 1"},
        {with([](SheetRequest& r) { r.symbol.PointSizeText = "0"; }),
         "cannot set the bar codes at point size 0: the size must be at least 1"},
        {with([](SheetRequest& r) {
             // -25.5 mm down is twice the 12.7 mm limit, so only the y value is out of range.
             r.offset = {0, -25.5};
         }),
         "cannot shift the labels by 0,-25.5 mm: the labels of Avery 5160 stay on the page from "
         "-4.76 to 4.76 mm across and from -12.7 to 12.7 mm down"},
        {with([](SheetRequest& r) {
             // 4.77 mm lies just past the 4.7625 mm limit across, although the message rounds that
             // limit to 4.76.
             r.offset = {4.77, 0};
         }),
         "cannot shift the labels by 4.77,0 mm: the labels of Avery 5160 stay on the page from "
         "-4.76 to 4.76 mm across and from -12.7 to 12.7 mm down"},
        {with([](SheetRequest& r) {
             // 12.71 mm is the smallest step past the 12.7 mm limit down at this precision.
             r.offset = {0, 12.71};
         }),
         "cannot shift the labels by 0,12.71 mm: the labels of Avery 5160 stay on the page from "
         "-4.76 to 4.76 mm across and from -12.7 to 12.7 mm down"},
        {with([](SheetRequest& r) {
             // On 5162 the limits differ, 3.97 mm across and 21.17 mm down; x = -4 is already past
             // the first, and -21.2 past the second.
             r.stock = "5162";
             r.offset = {-4, -21.2};
         }),
         "cannot shift the labels by -4,-21.2 mm: the labels of Avery 5162 stay on the page from "
         "-3.97 to 3.97 mm across and from -21.17 to 21.17 mm down"},
        {with([](SheetRequest& r) { r.file.clear(); }), "no file to write the label sheets to"},
        // A PDF file holds at most 4194301 sheets of labels: two objects each, and four more.
        {with([](SheetRequest& r) { r.copies = 1000000000; }),
         "cannot print 1000000000 copies of a label: on Avery 5160 they take 33333334 sheets, "
         "and one PDF file holds at most 4194301"},
        {with([](SheetRequest& r) {
             // 4194301 × 30 = 125829030 copies. Starting at label 2 leaves 29 places on the first
             // sheet; the other 125829001 labels need 4194301 more sheets of 30 (4194300 full ones
             // and one for the last label), 4194302 in all, one over the limit.
             r.copies = 4194301 * 30;
             r.startAt = 2;
         }),
         "cannot print 125829030 copies of a label: on Avery 5160 they take 4194302 sheets, and "
         "one PDF file holds at most 4194301"},
        {with([](SheetRequest& r) {
             // The font is named with the text line switched on; the message is the same one
             // TextFont::Open gives for an unknown family in the font test below.
             r.textLine = true;
             r.font = "No Such Font Family";
         }),
         "no font named 'No Such Font Family' is installed (fc-list lists the fonts there are)"},
    };
    // Each case gets fresh rows and a fresh report, so asked() counts only that case's reads.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Two valid numbers, so a request that was wrongly run would have rows to read and would
        // show up in asked().
        ListRows rows(testing::Records(testing::UpcANumbers(2)));
        RecordingReport report;
        const SheetResult result = sheet::WriteLabelSheets(c.request, rows.For(c.request), report);
        EXPECT_EQ(result.failure, SheetFailure::Request);
        EXPECT_EQ(result.message, c.message);
        // Zero rows asked proves the refusal came before the first read, not after a failed run.
        EXPECT_EQ(rows.asked(), 0u);
    }
    // As many copies as fill the sheets one PDF file holds are taken.
    SheetRequest most = Request(folder.path() / "labels.pdf");
    // Starting at label 1, 4194301 × 30 copies fill exactly 4194301 sheets, the most one file
    // holds, so this is the boundary that must still be accepted. CheckSheetRequest judges the
    // request alone, without rows or a file.
    most.copies = 4194301 * 30;
    EXPECT_EQ(sheet::CheckSheetRequest(most), "");
    // Up to the page's edges, and no further, a shift is taken.
    for (const auto& [stock, x, y] : {std::tuple{"5160", 4.7625, -12.7},
                                      {"5160", -4.7625, 12.7},
                                      {"5162", 3.96875, 21.16666}}) {
        SheetRequest request = Request(folder.path() / "labels.pdf", stock);
        request.offset = {x, y};
        EXPECT_EQ(sheet::CheckSheetRequest(request), "") << stock << " " << x << "," << y;
    }
    // A point size that is no number is refused with the message Make gives.
    SheetRequest request = Request(folder.path() / "labels.pdf");
    // A point size with a unit is not a whole number, and the refusal is NotAnIntegerMessage's, so
    // the sheet and the single bar code give the same words.
    request.symbol.PointSizeText = "12pt";
    EXPECT_EQ(sheet::CheckSheetRequest(request), NotAnIntegerMessage("12pt"));
    // Neither the refused runs nor the checks created the PDF or any temporary file in the folder.
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

// Family lookup is case-insensitive and reports the family as installed ("liberation sans" gives
// "Liberation Sans"). A ":bold" suffix selects a bold face of the family. The cases depend on the
// Liberation fonts being installed where the tests run.
TEST(LabelSheetText, FontsAreFoundByTheirInstalledNamesOnly) {
    const struct {
        std::string name;
        std::string family; // empty: refused
        std::string error;
    } cases[] = {
        {"Liberation Sans", "Liberation Sans", ""},
        {"liberation sans", "Liberation Sans", ""},
        {"Liberation Serif:bold", "Liberation Serif", ""},
        {"Liberation Mono", "Liberation Mono", ""},
        {"Arial Narrow Nonexistent", "",
         "no font named 'Arial Narrow Nonexistent' is installed (fc-list lists the fonts there "
         "are)"},
        {"/no/such/font.ttf", "", "there is no font file '/no/such/font.ttf'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        // On failure Open returns null and fills error; on success error is not checked, only
        // printed if the ASSERT below fails.
        const std::unique_ptr<sheet::TextFont> font = sheet::TextFont::Open(c.name, error);
        if (c.family.empty()) {
            EXPECT_FALSE(font);
            EXPECT_EQ(error, c.error);
            continue;
        }
        ASSERT_TRUE(font) << error;
        EXPECT_EQ(font->name(), c.family);
        // Only the ":bold" case requires the bold flag; FT_STYLE_FLAG_BOLD is FreeType's style bit
        // for a bold face.
        EXPECT_TRUE(c.name.find(":bold") == std::string::npos ||
                    (font->face()->style_flags & FT_STYLE_FLAG_BOLD) != 0);
    }
    // A file's path opens that file, and so does the name of a file in the current folder; a
    // name that is a font file's is no family's, there or not.
    const std::string mono = "/usr/share/fonts/truetype/liberation2/LiberationMono-Regular.ttf";
    const testing::TempDir folder;
    // The font is copied under a name that no family has, so opening it proves the file was read
    // by its name in the current folder.
    std::filesystem::copy_file(mono, folder.path() / "LocalFont.ttf");
    std::ofstream(folder.path() / "NotAFont.otf") << "text";
    const std::filesystem::path before = std::filesystem::current_path();
    // The working folder is changed so that bare names resolve inside the temporary folder. Only
    // EXPECTs run until it is restored at the end, so the restore is always reached; an ASSERT in
    // between would return first and leave later tests in this folder.
    std::filesystem::current_path(folder.path());
    // A name ending in a font file's extension is taken as a file and never as a family, even in
    // upper case ("Missing.TTF"); an existing file that FreeType cannot read gets its own message.
    const struct {
        std::string name;
        std::string family; // empty: refused
        std::string error;
    } files[] = {
        {mono, "Liberation Mono", ""},
        {"LocalFont.ttf", "Liberation Mono", ""},
        {"Missing.TTF", "", "there is no font file 'Missing.TTF'"},
        {"NotAFont.otf", "", "cannot read the font file 'NotAFont.otf'"},
    };
    for (const auto& c : files) {
        SCOPED_TRACE(c.name);
        std::string error;
        const std::unique_ptr<sheet::TextFont> font = sheet::TextFont::Open(c.name, error);
        // A refused name gives a null font, which is compared as an empty family, so one
        // comparison covers both outcomes.
        EXPECT_EQ(font ? font->name() : "", c.family);
        EXPECT_EQ(error, c.error);
    }
    // Puts the working folder back before the TempDir is destroyed, so its removal does not delete
    // the folder the process is standing in.
    std::filesystem::current_path(before);
}

TEST(LabelSheetPdf, TextStringsAreAsciiLiteralsOrUtf16) {
    const struct {
        std::string utf8;
        std::string pdf;
    } cases[] = {
        {"Labels (A) \\ 1", "(Labels \\(A\\) \\\\ 1)"},
        {"", "()"},
        {"Caf\xC3\xA9", "<FEFF00430061006600E9>"},
        {"\xF0\x9F\x93\xA6", "<FEFFD83DDCE6>"},
        {"a\xFF", "<FEFF0061FFFD>"},
        {"\xE2\x82", "<FEFFFFFDFFFD>"},
        {"a\tb", "<FEFF006100090062>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pdf);
        EXPECT_EQ(sheet::PdfTextString(c.utf8), c.pdf);
    }
}

// The document names its stock and how many labels on how many pages it holds, calls its pages
// sheets, and every object is where the table says.
TEST(LabelSheetPdf, MetadataCountsLabelsAndSheets) {
    // The cases trace how copies default. With no count, a list of one number fills the sheet from
    // startAt (label 26 of 30 leaves 5 labels), while longer lists print one label each. With 7
    // numbers × 10 copies from label 3, 70 labels fill 28 + 30 + 12 places, so 3 sheets. The
    // subject uses "label" and "page" in the singular for 1, and a given title is escaped like any
    // text string.
    const testing::TempDir folder;
    const struct {
        int numbers;
        std::optional<int> copies;
        int startAt;
        std::string title;
        long labels;
        long sheets;
        std::string subject;
        std::string pdfTitle;
    } cases[] = {
        {1, std::nullopt, 1, "", 30, 1, "(30 labels on 1 page of Avery 5160)",
         "(Bar code labels on Avery 5160)"},
        {1, std::nullopt, 26, "", 5, 1, "(5 labels on 1 page of Avery 5160)",
         "(Bar code labels on Avery 5160)"},
        {1, 1, 1, "Spring (sale)", 1, 1, "(1 label on 1 page of Avery 5160)",
         "(Spring \\(sale\\))"},
        {2, std::nullopt, 1, "", 2, 1, "(2 labels on 1 page of Avery 5160)",
         "(Bar code labels on Avery 5160)"},
        {31, std::nullopt, 1, "", 31, 2, "(31 labels on 2 pages of Avery 5160)",
         "(Bar code labels on Avery 5160)"},
        {7, 10, 3, "", 70, 3, "(70 labels on 3 pages of Avery 5160)",
         "(Bar code labels on Avery 5160)"},
        {30, std::nullopt, 2, "", 30, 2, "(30 labels on 2 pages of Avery 5160)",
         "(Bar code labels on Avery 5160)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subject);
        SheetRequest request = Request(folder.path() / "labels.pdf");
        request.copies = c.copies;
        request.startAt = c.startAt;
        request.title = c.title;
        ListRows rows(testing::Records(testing::UpcANumbers(c.numbers)));
        RecordingReport report;
        const SheetResult result = sheet::WriteLabelSheets(request, rows.For(request), report);
        ASSERT_EQ(result.failure, SheetFailure::None) << result.message;
        EXPECT_EQ(result.labels, c.labels);
        EXPECT_EQ(result.sheets, c.sheets);
        EXPECT_EQ(result.rows, c.numbers);
        EXPECT_EQ(result.blankRows, 0);

        const std::string pdf = testing::FileText(request.file);
        // The file must begin with the PDF 1.4 header line.
        EXPECT_TRUE(pdf.starts_with("%PDF-1.4\n"));
        EXPECT_TRUE(testing::CrossReferencesHit(pdf));
        EXPECT_NE(pdf.find("/Subject " + c.subject), std::string::npos);
        EXPECT_NE(pdf.find("/Title " + c.pdfTitle), std::string::npos);
        // Reads the /Count that follows the /Kids array of the page tree, which must equal the
        // sheets the result reports.
        EXPECT_EQ(NumberAfter(pdf, "/Type /Pages /Kids \\[[^\\]]*\\] /Count (\\d+)"), c.sheets);
        // In the PDF page-label entry, /S /D numbers pages in decimal and /P (Sheet ) is the
        // prefix, so viewers show pages as "Sheet 1", "Sheet 2" and so on.
        EXPECT_NE(pdf.find("/PageLabels << /Nums [0 << /S /D /P (Sheet ) >>] >>"),
                  std::string::npos);
        long pages = 0;
        // "/Type /Page /Parent" does not match the "/Type /Pages" tree node, so only page objects
        // are counted; ++at moves past each hit so the next search starts after it.
        for (std::size_t at = 0; (at = pdf.find("/Type /Page /Parent", at)) != std::string::npos;
             ++at) {
            ++pages;
        }
        EXPECT_EQ(pages, c.sheets);
        long drawn = 0;
        // Adding up the copies of every printed report gives the labels drawn, which must agree
        // with the result's count and the subject line.
        for (const testing::ReportedRow& row : report.printed) {
            drawn += row.copies;
        }
        EXPECT_EQ(drawn, c.labels);
    }
}

// Each row's labels are reported from the place of its first; copies run on to the next sheet.
TEST(LabelSheetReport, RowsAreReportedWhereTheirLabelsLie) {
    const testing::TempDir folder;
    // Four copies from label 3 on a 10-label sheet: row 1 takes labels 3–6 and row 2 labels 7–10,
    // so row 3's four places begin on sheet 2.
    SheetRequest request = Request(folder.path() / "labels.pdf", "5163"); // 10 a sheet
    request.copies = 4;
    request.startAt = 3;
    std::vector<LabelRecord> records = testing::Records(testing::UpcANumbers(4));
    // A twelfth digit is appended to row 3's number, which the run refuses with the checksum
    // message expected below.
    records[2].number += records[2].number.back() == '0' ? "1" : "0"; // a wrong check digit
    // A record with a problem is read as an unreadable row; its labels are left blank and the
    // problem becomes the reported reason.
    records[3].problem = "the row has 2 fields, the header 3";
    ListRows rows(records);
    RecordingReport report;
    const SheetResult result = sheet::WriteLabelSheets(request, rows.For(request), report);
    ASSERT_EQ(result.failure, SheetFailure::None) << result.message;

    ASSERT_EQ(report.printed.size(), 2u);
    EXPECT_EQ(report.printed[0].row, 1);
    EXPECT_EQ(report.printed[0].first.sheet, 1);
    EXPECT_EQ(report.printed[0].first.label, 3);
    EXPECT_EQ(report.printed[1].row, 2);
    EXPECT_EQ(report.printed[1].first.sheet, 1);
    EXPECT_EQ(report.printed[1].first.label, 7);
    ASSERT_EQ(report.blank.size(), 2u);
    EXPECT_EQ(report.blank[0].row, 3);
    EXPECT_EQ(report.blank[0].first.sheet, 2); // the first sheet's labels 3 to 10 are taken
    EXPECT_EQ(report.blank[0].first.label, 1);
    // Refused rows still take their places: row 3 holds labels 1–4 of sheet 2 blank, which is why
    // row 4 is reported from label 5.
    EXPECT_EQ(report.blank[0].copies, 4);
    EXPECT_EQ(report.blank[0].why, "The checksum you entered is not correct");
    EXPECT_EQ(report.blank[1].row, 4);
    EXPECT_EQ(report.blank[1].first.sheet, 2);
    EXPECT_EQ(report.blank[1].first.label, 5);
    EXPECT_EQ(report.blank[1].why, "the row has 2 fields, the header 3");
    EXPECT_EQ(result.rows, 4);
    EXPECT_EQ(result.blankRows, 2);
    // Only printed labels are counted, 2 rows × 4 = 8, while the blank rows' places still make
    // sheet 2 part of the file.
    EXPECT_EQ(result.labels, 8);
    EXPECT_EQ(result.sheets, 2);
    EXPECT_NE(testing::FileText(request.file).find("(8 labels on 2 pages of Avery 5163)"),
              std::string::npos);
}

// A bar code too large for its label is set at the largest size that fits, said once; asked not
// to shrink, the run is refused and writes nothing.
TEST(LabelSheetFit, SizeTooLargeShrinksOrIsRefused) {
    // A case's "said" is the fixed start of the text; the number right after it is the size chosen
    // or the largest that fits, which the checks below read and compare.
    const testing::TempDir folder;
    const struct {
        std::string stock;
        std::string pointSize;
        bool shrink;
        SheetFailure failure;
        std::string said; // the notice, or the failure's message, up to its size
    } cases[] = {
        {"5164", "48", true, SheetFailure::None, ""},
        {"5164", "48", false, SheetFailure::None, ""},
        {"5160", "48", true, SheetFailure::None,
         "point size 48 does not fit an Avery 5160 label (2.625 x 1.00 in) with its quiet zones: "
         "set at "},
        {"5160", "48", false, SheetFailure::Request,
         "point size 48 does not fit an Avery 5160 label (2.625 x 1.00 in) with its quiet zones; "
         "the largest that fits is "},
        {"5167", "200", true, SheetFailure::None,
         "point size 200 does not fit an Avery 5167 label (1.75 x 0.50 in) with its quiet zones: "
         "set at "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock + " " + c.pointSize + (c.shrink ? "" : " no shrink"));
        const std::filesystem::path file =
            folder.path() / (c.stock + "-" + c.pointSize + (c.shrink ? "" : "-fixed") + ".pdf");
        SheetRequest request = Request(file, c.stock);
        request.symbol.PointSizeText = c.pointSize;
        request.shrink = c.shrink;
        request.copies = 1;
        ListRows rows(testing::Records(testing::UpcANumbers(5)));
        RecordingReport report;
        const SheetResult result = sheet::WriteLabelSheets(request, rows.For(request), report);
        ASSERT_EQ(result.failure, c.failure) << result.message;
        if (c.failure != SheetFailure::None) {
            EXPECT_TRUE(result.message.starts_with(c.said)) << result.message;
            // std::stoi reads the leading digits after the fixed text and stops at the first
            // character that is not one.
            const int largest = std::stoi(result.message.substr(c.said.size()));
            EXPECT_GT(largest, 0);
            EXPECT_LT(largest, std::stoi(c.pointSize));
            // A refusal for size comes before the file is created.
            EXPECT_FALSE(std::filesystem::exists(file));
            continue;
        }
        ASSERT_EQ(report.printed.size(), 5u);
        if (c.said.empty()) {
            EXPECT_TRUE(report.notices.empty());
            // When the size fits, every label is set at the asked size, so the smallest and
            // largest sizes equal it.
            EXPECT_EQ(result.smallestPointSize, std::stoi(c.pointSize));
            EXPECT_EQ(result.largestPointSize, std::stoi(c.pointSize));
            continue;
        }
        ASSERT_EQ(report.notices.size(), 1u);
        EXPECT_TRUE(report.notices[0].starts_with(c.said)) << report.notices[0];
        // The notice is given once for the whole run, and every printed row reports that same
        // size.
        const int set = std::stoi(report.notices[0].substr(c.said.size()));
        EXPECT_EQ(result.smallestPointSize, set);
        EXPECT_EQ(result.largestPointSize, set);
        for (const testing::ReportedRow& row : report.printed) {
            EXPECT_EQ(row.pointSize, set);
        }
        // One size larger than the one set does not fit: refused at it, the run says so.
        SheetRequest larger = request;
        // The size one point above the chosen one, asked with shrinking off, must be refused and
        // the message must name the chosen size as the largest that fits, which proves the shrink
        // picked the largest size and not merely one that fits.
        larger.symbol.PointSizeText = std::to_string(set + 1);
        larger.shrink = false;
        ListRows again(testing::Records(testing::UpcANumbers(1)));
        RecordingReport quiet;
        const SheetResult refused = sheet::WriteLabelSheets(larger, again.For(larger), quiet);
        EXPECT_EQ(refused.failure, SheetFailure::Request);
        EXPECT_NE(refused.message.find("the largest that fits is " + std::to_string(set)),
                  std::string::npos)
            << refused.message;
    }
}

// A size shrunk under 80 % of the standard one says so, and that the lowest bars fit wider.
TEST(LabelSheetFit, NarrowBarsSuggestTheLowestHeight) {
    const testing::TempDir folder;
    const struct {
        std::string stock;
        BarHeight height;
        std::string ending; // of the notice; empty: no notice
    } cases[] = {
        {"5167", BarHeight::D, " % of the standard size; bar height A fits wider bars)"},
        {"5167", BarHeight::A, ""},
        {"5160", BarHeight::D, " in wide"}, // 85 %: wide enough to say nothing more
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stock + " " + std::to_string(static_cast<int>(c.height)));
        SheetRequest request = Request(folder.path() / (c.stock + ".pdf"), c.stock);
        request.symbol.Height = c.height;
        request.copies = 1;
        ListRows rows(testing::Records(testing::UpcANumbers(1)));
        RecordingReport report;
        const SheetResult result = sheet::WriteLabelSheets(request, rows.For(request), report);
        ASSERT_EQ(result.failure, SheetFailure::None) << result.message;
        if (c.ending.empty()) {
            EXPECT_TRUE(report.notices.empty());
            continue;
        }
        ASSERT_EQ(report.notices.size(), 1u);
        EXPECT_TRUE(report.notices[0].ends_with(c.ending)) << report.notices[0];
    }
}

// Rows whose text cannot be set are left blank and say why; the rows around them print.
TEST(LabelSheetText, TextThatCannotBeSetLeavesItsLabelBlank) {
    const testing::TempDir folder;
    // 5167 labels are 1.75 in wide; with 1/16 in of padding on each side the text has 1.625 in,
    // printed as 1.62 in the message below.
    SheetRequest request = Request(folder.path() / "labels.pdf", "5167");
    request.textLine = true;
    request.symbol.Height = BarHeight::A;
    const std::vector<std::string> texts = {
        // U+0378 is no character at all, which no font has; U+4E2D is set in a font that has it.
        "Widget",   std::string(200, 'W'),     "x\xCD\xB8",
        "bad \xC3", "Caf\xC3\xA9 line\nbreak", "\xE4\xB8\xAD",
    };
    // Row numbers follow the texts' order from 1, so the blank rows are 2, 3 and 4 and the printed
    // ones 1, 5 and 6.
    ListRows rows(testing::Records(testing::UpcANumbers(static_cast<int>(texts.size())), texts));
    RecordingReport report;
    const SheetResult result = sheet::WriteLabelSheets(request, rows.For(request), report);
    ASSERT_EQ(result.failure, SheetFailure::None) << result.message;
    ASSERT_EQ(report.blank.size(), 3u);
    EXPECT_EQ(report.blank[0].row, 2);
    // The quoted text is cut to its first 40 characters followed by "...", and the width needed is
    // measured at the smallest size tried, 4 points.
    EXPECT_EQ(report.blank[0].why, "the text '" + std::string(40, 'W') +
                                       "...' is too long for an Avery 5167 label (1.75 x 0.50 "
                                       "in): at 4 points it needs 10.49 in, the label has 1.62 in");
    EXPECT_EQ(report.blank[1].row, 3);
    EXPECT_EQ(report.blank[1].why, "neither the font 'Liberation Sans' nor any other installed "
                                   "font has the character U+0378 of the text 'x\xCD\xB8'");
    EXPECT_EQ(report.blank[2].row, 4);
    EXPECT_EQ(report.blank[2].why, "the text 'bad \xC3' is not UTF-8");
    ASSERT_EQ(report.printed.size(), 3u);
    // Text with a non-ASCII letter and a line break still prints, and the last text is set with a
    // font other than the named one.
    EXPECT_EQ(report.printed[0].row, 1);
    EXPECT_EQ(report.printed[1].row, 5);
    EXPECT_EQ(report.printed[2].row, 6);
}

// Has the signature of write(2) and fails every call with ENOSPC, so the message ends with that
// error's standard text, "No space left on device".
ssize_t FullDisk(int, const void*, std::size_t) {
    errno = ENOSPC;
    return -1;
}

// A file that cannot be written leaves no file and no temporary; a folder that refuses it
// refuses it before a row is read. A list that breaks off, or holds nothing, writes nothing.
TEST(LabelSheetFile, FailuresWriteNothing) {
    // Each case runs on its own and all share one folder, which must stay empty after every one of
    // them.
    const testing::TempDir folder;
    const std::string missing = (folder.path() / "missing" / "labels.pdf").string();
    const std::string here = (folder.path() / "labels.pdf").string();
    const struct {
        std::string file;
        files::WriteCall write;
        std::size_t stopAfter;
        int numbers;
        SheetFailure failure;
        std::string message;
        std::size_t rowsAsked; // 0: any
    } cases[] = {
        {missing,
         {},
         0,
         3,
         SheetFailure::Write,
         "cannot write the label sheets to \"" + missing + "\": No such file or directory",
         1},
        {here, FullDisk, 0, 3, SheetFailure::Write,
         "cannot write the label sheets to \"" + here + "\": No space left on device", 0},
        {here, {}, 40, 100, SheetFailure::Rows, "the list broke off", 41},
        {here, {}, 0, 0, SheetFailure::Rows, "the list has no numbers to print", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        SheetRequest request = Request(c.file);
        request.write = c.write;
        ListRows rows(testing::Records(testing::UpcANumbers(c.numbers)), c.stopAfter);
        RecordingReport report;
        const SheetResult result = sheet::WriteLabelSheets(request, rows.For(request), report);
        EXPECT_EQ(result.failure, c.failure);
        EXPECT_EQ(result.message, c.message);
        if (c.file == missing) {
            EXPECT_EQ(rows.asked(), 0u) << "refused before the first row";
        } else if (c.rowsAsked != 0) {
            EXPECT_EQ(rows.asked(), c.rowsAsked);
        }
        // After a failure, neither the PDF nor any temporary file is left in the folder.
        EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
    }
}

// An old file of the name stays whole when the new one cannot be written.
TEST(LabelSheetFile, OldFileStaysWhenTheNewOneFails) {
    const testing::TempDir folder;
    const std::filesystem::path file = folder.path() / "labels.pdf";
    // A file of the same name exists beforehand, so the run must write elsewhere and replace it
    // only on success.
    std::ofstream(file) << "old";
    SheetRequest request = Request(file);
    request.write = FullDisk;
    ListRows rows(testing::Records(testing::UpcANumbers(40)));
    RecordingReport report;
    EXPECT_EQ(sheet::WriteLabelSheets(request, rows.For(request), report).failure,
              SheetFailure::Write);
    EXPECT_EQ(testing::FileText(file), "old");
    // Exactly one entry is left, the old file, so the failed write left no temporary behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              1);
}

// A stop signal ends the run before its next label, between rows or inside one, and writes
// nothing: the old file stays, no temporary is left, and the result says where it stopped.
TEST(LabelSheetFile, AStopEndsTheRunAndWritesNothing) {
    // Rows that raise the signal when the row of that number is asked for.
    class SignallingRows final : public rows::Rows {
    public:
        // Wraps ListRows and sets the stop flag on the at-th read, before the row is returned;
        // with at = 0 the flag is never set, since the count is at least 1 on the first read.
        SignallingRows(std::vector<LabelRecord> records, std::size_t at, std::atomic<int>& signal)
            : m_rows(std::move(records))
            , m_at(at)
            , m_signal(signal) {}
        // Passes the request on, so the wrapped rows take its symbol and bar settings as ListRows
        // does.
        SignallingRows& For(const SheetRequest& request) {
            m_rows.For(request);
            return *this;
        }
        RowRead Next(rows::Row& row) override {
            if (++m_asked == m_at) {
                m_signal = SIGTERM;
            }
            return m_rows.Next(row);
        }
        const std::string& Problem() const override { return m_rows.Problem(); }

    private:
        ListRows m_rows;
        std::size_t m_asked = 0;
        std::size_t m_at;
        std::atomic<int>& m_signal;
    };
    // A report that raises it when a sheet is done.
    class SignallingReport final : public sheet::SheetReport {
    public:
        // Sets SIGINT when SheetDone reports the given sheet count; in the cases below, 0 means no
        // stop from the report.
        SignallingReport(long sheet, std::atomic<int>& signal)
            : m_sheet(sheet)
            , m_signal(signal) {}
        void LeftBlank(const rows::Row&, sheet::LabelPlace, int, const rows::RowRefusal&) override {
        }
        void Notice(const std::string&) override {}
        void SheetDone(long sheets, long, long) override {
            if (sheets == m_sheet) {
                m_signal = SIGINT;
            }
        }

    private:
        long m_sheet;
        std::atomic<int>& m_signal;
    };
    // The stop is seen before the next label is placed. With 100 one-copy rows, the flag set as
    // sheet 2 is done (60 labels) is seen at row 62's label, the second on sheet 3. With 1000
    // copies of one row, the same point falls inside row 1.
    const struct {
        const char* what;
        int numbers;
        std::size_t signalAtRead; // 0: none
        long signalAtSheet;       // 0: none
        std::optional<int> copies;
        int signal;
        long row;
        sheet::LabelPlace place;
    } cases[] = {
        {"before the first row", 40, 1, 0, std::nullopt, SIGTERM, 1, {1, 1}},
        // The row after the one printed has been read already.
        {"while the fourth row is read", 40, 4, 0, std::nullopt, SIGTERM, 3, {1, 3}},
        // The second sheet is done as the 61st label begins the third.
        {"after the second sheet", 100, 0, 2, std::nullopt, SIGINT, 62, {3, 2}},
        {"inside a row of many copies", 1, 0, 2, 1000, SIGINT, 1, {3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::TempDir folder;
        const std::filesystem::path file = folder.path() / "labels.pdf";
        std::ofstream(file) << "old";
        // The run reads this flag through request.stopSignal; the rows and report below set it as
        // a handler would.
        std::atomic<int> signal = 0;
        SheetRequest request = Request(file);
        request.copies = c.copies;
        request.stopSignal = &signal;
        SignallingRows rows(testing::Records(testing::UpcANumbers(c.numbers)), c.signalAtRead,
                            signal);
        SignallingReport report(c.signalAtSheet, signal);
        // A companion file with bytes already written must also vanish on a stop: the one
        // remaining entry is the old PDF, with no report and no temporary beside it.
        files::AtomicFile companion((folder.path() / "labels.report.csv").string());
        companion.Write("report", 6);
        const SheetResult result =
            sheet::WriteLabelSheets(request, rows.For(request), report, &companion);
        EXPECT_EQ(result.failure, SheetFailure::Stopped);
        EXPECT_EQ(result.signal, c.signal);
        EXPECT_EQ(result.stoppedRow, c.row);
        EXPECT_EQ(result.stoppedAt.sheet, c.place.sheet);
        EXPECT_EQ(result.stoppedAt.label, c.place.label);
        EXPECT_EQ(testing::FileText(file), "old");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

// The report goes with the PDF: a report that cannot be written (a full disk) leaves the old PDF
// as it was, and the run stops at once; one that can is written with it.
TEST(LabelSheetFile, ThePdfAndItsReportAreWrittenBothOrNeither) {
    const struct {
        // FailingWrite lets the given number of bytes through and then fails with ENOSPC. At 12
        // bytes a line, 200 lines make 2400 bytes, so 2399 fails on the very last byte and 40
        // fails during the fourth line.
        std::size_t reportBytes; // what the report's disk takes; 0: all
        SheetFailure failure;
    } cases[] = {
        {0, SheetFailure::None},
        {40, SheetFailure::Companion},
        {2399, SheetFailure::Companion}, // all but the last line's line end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reportBytes);
        const testing::TempDir folder;
        const std::filesystem::path file = folder.path() / "labels.pdf";
        const std::filesystem::path reportFile = folder.path() / "labels.report.csv";
        std::ofstream(file) << "old";
        std::ofstream(reportFile) << "old report";
        SheetRequest request = Request(file);
        request.copies = 1;
        // 200 one-copy numbers make 200 labels on 7 sheets of 30.
        ListRows rows(testing::Records(testing::UpcANumbers(200)));
        files::AtomicFile companion(
            reportFile.string(),
            c.reportBytes == 0 ? files::WriteCall{} : testing::FailingWrite(c.reportBytes, ENOSPC));
        // The report's lines as the rows are printed.
        class Lines final : public sheet::SheetReport {
        public:
            // Writes each printed row's number and a line end to the companion as the row is
            // printed, so a failing report write happens while the run is still going.
            explicit Lines(files::AtomicFile& file)
                : m_file(file) {}
            void Printed(const rows::Row& row, sheet::LabelPlace, int, int) override {
                const std::string line = row.values.inputs.NumberText + "\n";
                m_file.Write(line.data(), line.size());
            }
            void LeftBlank(const rows::Row&, sheet::LabelPlace, int,
                           const rows::RowRefusal&) override {}
            void Notice(const std::string&) override {}

        private:
            files::AtomicFile& m_file;
        } report(companion);
        const SheetResult result =
            sheet::WriteLabelSheets(request, rows.For(request), report, &companion);
        EXPECT_EQ(result.failure, c.failure) << result.message;
        if (c.failure == SheetFailure::None) {
            EXPECT_EQ(testing::FileText(file).substr(0, 5), "%PDF-");
            // 200 × 12 bytes: each line is the 11-digit number and its line end.
            EXPECT_EQ(testing::FileText(reportFile).size(), 200u * 12);
        } else {
            // The result's cause carries the error the failing write gave.
            EXPECT_EQ(result.cause, std::error_code(ENOSPC, std::generic_category()));
            EXPECT_EQ(testing::FileText(file), "old");
            EXPECT_EQ(testing::FileText(reportFile), "old report");
        }
        if (c.reportBytes == 40) {
            // The report write fails during the fourth row's line, and the run must end well
            // before row 10 rather than go on to print the rest.
            EXPECT_LT(rows.asked(), 10u) << "the run goes on no longer";
        }
        // Two entries, the PDF and its report, old or new, and no temporaries.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                                std::filesystem::directory_iterator()),
                  2);
    }
}

// Pages reach the file while the list is still being read: a long run never waits for its end
// to write, and holds no more than a page and a buffer's worth.
TEST(LabelSheetFile, PagesAreWrittenWhileTheListIsRead) {
    // 8000 one-copy labels with a text line make (8000 + 29) / 30 = 267 sheets, large enough that
    // buffering the whole output would show in the bytes counted.
    constexpr int Labels = 8000;
    const testing::TempDir folder;
    std::size_t written = 0;
    SheetRequest request = Request(folder.path() / "labels.pdf");
    request.copies = 1;
    request.textLine = true;
    // Forwards to the real write and adds up the bytes it took; a failed call (-1) adds nothing.
    request.write = [&written](int descriptor, const void* data, std::size_t size) {
        const ssize_t n = ::write(descriptor, data, size);
        written += n > 0 ? static_cast<std::size_t>(n) : 0;
        return n;
    };
    // Records the bytes written when each row is asked for.
    class WatchedRows final : public rows::Rows {
    public:
        // Keeps a reference to the byte count, so seen[i] is the number of bytes already written
        // when row i + 1 is asked for.
        WatchedRows(std::vector<LabelRecord> records, const std::size_t& written)
            : m_rows(std::move(records))
            , m_written(written) {}
        WatchedRows& For(const SheetRequest& request) {
            m_rows.For(request);
            return *this;
        }
        RowRead Next(rows::Row& row) override {
            seen.push_back(m_written);
            return m_rows.Next(row);
        }
        const std::string& Problem() const override { return m_rows.Problem(); }
        std::vector<std::size_t> seen;

    private:
        ListRows m_rows;
        const std::size_t& m_written;
    };
    std::vector<std::string> texts;
    for (int i = 0; i < Labels; ++i) {
        texts.push_back("Product " + std::to_string(i));
    }
    WatchedRows rows(testing::Records(testing::UpcANumbers(Labels), texts), written);
    RecordingReport report;
    const SheetResult result = sheet::WriteLabelSheets(request, rows.For(request), report);
    ASSERT_EQ(result.failure, SheetFailure::None) << result.message;
    EXPECT_EQ(result.sheets, (Labels + 29) / 30);
    const std::size_t total = std::filesystem::file_size(request.file);
    // 4 << 16 is 262144 bytes; a smaller file could sit in one buffer and tell nothing about
    // writing as it goes.
    ASSERT_GT(total, 4u << 16) << "too small a run to tell";
    // Halfway through the list, about half the file is on the disk already.
    EXPECT_GT(rows.seen[Labels / 2], total / 4);
    EXPECT_LT(rows.seen[Labels / 2], total * 3 / 4);
}

} // namespace
} // namespace stripewell
