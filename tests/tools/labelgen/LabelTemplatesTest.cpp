// SPDX-License-Identifier: MIT
#include "labels/LabelStock.h"
#include "tests/support/LibreOffice.h"
#include "tests/support/TempDir.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace stripewell {
namespace {

// The folder where the build writes the generated templates; the build supplies the macro.
const std::filesystem::path TemplateFolder = STRIPEWELL_TEMPLATE_BUILD_DIR;

// The layouts of the stocks, in inches, as the label maker's published figures and the
// glabels project's measurements record them; where those two disagree (5160 and 5163), the
// label maker's. 6570's pitch of 1.938 inches is 1 15/16 rounded, which leaves its right margin
// a sixteenth narrower than its left.
struct PublishedStock {
    const char* number;
    int columns;
    int rows;
    double width;
    double height;
    double top;
    double side;
    double columnPitch;
    double rowPitch;
};

constexpr PublishedStock Published[] = {
    {"5167", 4, 20, 1.75, 0.5, 0.5, 0.28125, 2.0625, 0.5},
    {"6570", 4, 8, 1.75, 1.25, 0.5, 0.5, 1.9375, 1.25},
    {"5160", 3, 10, 2.625, 1.0, 0.5, 0.1875, 2.75, 1.0},
    {"5161", 2, 10, 4.0, 1.0, 0.5, 0.15625, 4.1875, 1.0},
    {"5162", 2, 7, 4.0, 4.0 / 3, 5.0 / 6, 0.15625, 4.1875, 4.0 / 3},
    {"5197", 2, 6, 4.0, 1.5, 1.0, 0.1875, 4.125, 1.5},
    {"5163", 2, 5, 4.0, 2.0, 0.5, 0.15625, 4.1875, 2.0},
    {"5164", 2, 3, 4.0, 10.0 / 3, 0.5, 0.15625, 4.1875, 10.0 / 3},
};

// 1440 twips to the inch, rounded to the nearest twip: 0.1875 gives 270, 5/6 gives 1200 and 4/3
// gives 1920.
int ToTwips(double inches) {
    return static_cast<int>(std::lround(inches * 1440));
}

using Rect = std::tuple<int, int, int, int>; // left, top, width, height in twips from the page

// What an RTF reader makes of the page and the table: the page size and margins, and every
// cell's place on the page.
struct ReadTemplate {
    // Page size and margins by control word, in twips; a word that appears again overwrites the
    // earlier value.
    std::map<std::string, int> page;
    // Every cell of every row, in the order the rows close.
    std::vector<Rect> cells;
    // Row definitions that a reader would lay out differently from what the template means.
    std::vector<std::string> problems;
};

// Reads only the control words, ignoring groups and text. \trowd opens a row definition, \trrh
// sets its height, each \cellx adds a right boundary, each \cell closes a cell, and \row emits one
// rectangle per boundary.
ReadTemplate Read(const std::string& rtf) {
    ReadTemplate out;
    // A backslash, lowercase letters and an optional signed number: "\cellx3780" gives the word
    // cellx and the value 3780.
    static const std::regex controlWord(R"(\\([a-z]+)(-?\d+)?)");
    std::vector<int> cellRights;
    int rowHeight = 0;
    int cellsClosed = 0;
    int rowTop = 0;
    bool inRow = false;
    for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), controlWord);
         it != std::sregex_iterator(); ++it) {
        const std::string word = (*it)[1];
        // A word with no number takes the value 0.
        const int value = (*it)[2].matched ? std::stoi((*it)[2]) : 0;
        if (word == "paperw" || word == "paperh" || word == "margl" || word == "margr" ||
            word == "margt" || word == "margb") {
            out.page[word] = value;
        } else if (word == "trowd") {
            inRow = true;
            cellRights.clear();
            rowHeight = 0;
            cellsClosed = 0;
        } else if (word == "trrh") {
            // In RTF a negative row height is exact and a positive one is a minimum, so anything
            // but a negative value is reported, zero included.
            if (value >= 0) {
                out.problems.push_back("a row height that is not exact: " + std::to_string(value));
            }
            // The sign is dropped: \trrh-1440 gives a row 1440 twips tall.
            rowHeight = -value;
        } else if (word == "cellx") {
            cellRights.push_back(value);
        } else if (word == "cell") {
            ++cellsClosed;
        } else if (word == "row") {
            // A row closed without a definition, or with a different number of \cell than \cellx,
            // is reported but still laid out.
            if (!inRow || cellsClosed != static_cast<int>(cellRights.size())) {
                out.problems.push_back("a row with " + std::to_string(cellsClosed) + " cells for " +
                                       std::to_string(cellRights.size()) + " boundaries");
            }
            // The \cellx values are right edges measured from the left margin, so each width is
            // the distance from the previous edge: 3780 then 3960 give cells 3780 and 180 wide.
            int left = 0;
            for (const int right : cellRights) {
                // operator[] adds a zero entry when a margin has not yet been read, so such cells
                // start at the page edge.
                out.cells.emplace_back(out.page["margl"] + left, out.page["margt"] + rowTop,
                                       right - left, rowHeight);
                left = right;
            }
            // Rows stack directly under one another from the top margin.
            rowTop += rowHeight;
            inRow = false;
        }
    }
    return out;
}

// The whole file, byte for byte; a file that cannot be opened gives an empty string.
std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Linear search by stock number; null when no row carries it.
const labels::LabelTemplateRow* RowForStock(std::string_view number) {
    for (const auto& row : labels::LabelTemplateTable) {
        if (row.labelNumber == number) {
            return &row;
        }
    }
    return nullptr;
}

TEST(LabelTemplates, CellsLieExactlyOverTheLabelsOfTheStock) {
    for (const PublishedStock& stock : Published) {
        SCOPED_TRACE(stock.number);
        const labels::LabelTemplateRow* row = RowForStock(stock.number);
        ASSERT_NE(row, nullptr);
        const ReadTemplate read = Read(FileText(TemplateFolder / row->file));
        EXPECT_TRUE(read.problems.empty()) << read.problems.front();

        // 12240 by 15840 twips is 8.5 by 11 inches, a US Letter sheet.
        EXPECT_EQ(read.page.at("paperw"), 12240);
        EXPECT_EQ(read.page.at("paperh"), 15840);
        EXPECT_EQ(read.page.at("margl"), ToTwips(stock.side));
        EXPECT_EQ(read.page.at("margt"), ToTwips(stock.top));

        // One rectangle for every label of the published layout.
        std::set<Rect> expected;
        for (int r = 0; r < stock.rows; ++r) {
            for (int c = 0; c < stock.columns; ++c) {
                expected.emplace(ToTwips(stock.side + c * stock.columnPitch),
                                 ToTwips(stock.top + r * stock.rowPitch), ToTwips(stock.width),
                                 ToTwips(stock.height));
            }
        }
        std::set<Rect> labels;
        int right = 0;
        int bottom = 0;
        // Right and bottom track how far the table reaches, for the margin checks below.
        for (const Rect& cell : read.cells) {
            const auto [left, top, width, height] = cell;
            right = std::max(right, left + width);
            bottom = std::max(bottom, top + height);
            if (expected.count(cell)) {
                // Each label cell must appear exactly once.
                EXPECT_TRUE(labels.insert(cell).second) << "a label cell twice";
            } else {
                // Anything else fills a gap between labels: never as wide and tall as one.
                EXPECT_TRUE(width < ToTwips(stock.width) || height < ToTwips(stock.height))
                    << "a stray cell at " << left << ", " << top;
            }
        }
        EXPECT_EQ(labels, expected);
        // perSheet is text, so the count is compared as a string.
        EXPECT_EQ(std::to_string(labels.size()), row->perSheet);
        // The table fills the width between the margins, the right one the sheet's own, and
        // ends above the sheet's bottom edge with the sheet's bottom margin left over.
        EXPECT_EQ(right + read.page.at("margr"), 12240);
        // The right margin is whatever remains right of the last column. For 5160: 0.1875 + 2 ×
        // 2.75 + 2.625 = 8.3125 inches, 11970 twips, leaving 270.
        EXPECT_EQ(read.page.at("margr"),
                  12240 -
                      ToTwips(stock.side + (stock.columns - 1) * stock.columnPitch + stock.width));
        // The table plus a bottom gap as wide as the top margin must still fit on the sheet.
        EXPECT_LE(bottom + ToTwips(stock.top), 15840);
    }
}

TEST(LabelTemplates, DialogTextsAgreeWithTheStockLayouts) {
    std::set<std::string> files;
    for (const auto& row : labels::LabelTemplateTable) {
        SCOPED_TRACE(std::string(row.radio));
        // A row without a layout must be the custom template, and it is left out of the set of
        // generated files.
        if (!row.layout) {
            EXPECT_EQ(row.file, "custom.rtf");
            continue;
        }
        files.emplace(row.file);
        const labels::LabelSheetLayout& layout = *row.layout;
        // The dialog's per-sheet text must match columns times rows.
        EXPECT_EQ(std::to_string(layout.columns * layout.rows), row.perSheet);
        double width = 0;
        double height = 0;
        // The size text must read as two numbers, width x height in inches.
        ASSERT_EQ(std::sscanf(std::string(row.size).c_str(), "%lf x %lf", &width, &height), 2);
        // The layout holds label sizes in twips; the text may differ from it by up to 0.005 inch.
        EXPECT_NEAR(width * 1440, layout.labelWidth, 0.005 * 1440);
        EXPECT_NEAR(height * 1440, layout.labelHeight, 0.005 * 1440);
    }
    std::set<std::string> generated;
    // Every file in the folder must belong to a row of the table, and every row's file must be
    // there.
    for (const auto& entry : std::filesystem::directory_iterator(TemplateFolder)) {
        generated.insert(entry.path().filename().string());
    }
    EXPECT_EQ(generated, files);
    // Eight distinct files, as many as Published lists.
    EXPECT_EQ(files.size(), 8u);
}

// A word processor lays each template out on one US Letter page: the paragraph that has to
// follow the table must not spill onto a second one.
TEST(LabelTemplates, LibreOfficePrintsEachOnOneLetterPage) {
    if (!std::filesystem::exists(testing::Soffice)) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    const testing::TempDir folder;
    std::vector<std::filesystem::path> templates;
    std::vector<std::filesystem::path> pdfs;
    for (const auto& row : labels::LabelTemplateTable) {
        if (row.layout) {
            templates.push_back(TemplateFolder / row.file);
            pdfs.push_back(folder.path() /
                           std::filesystem::path(row.file).replace_extension(".pdf"));
        }
    }
    // All templates are converted in a single LibreOffice run.
    const testing::OfficeRun run =
        testing::ConvertWithLibreOffice(folder.path() / "home", "pdf", folder.path(), templates);
    ASSERT_TRUE(run) << run.output;
    // The [^s] keeps the /Pages tree node from matching, so only page objects are counted.
    static const std::regex page(R"(/Type\s*/Page[^s])");
    // 612 by 792 points is 8.5 by 11 inches, a US Letter page.
    static const std::regex letter(R"(/MediaBox\s*\[\s*0 0 612 792\s*\])");
    for (const auto& pdf : pdfs) {
        SCOPED_TRACE(pdf.filename().string());
        const std::string text = FileText(pdf);
        // Exactly one page object: a second page would mean the paragraph after the table spilled
        // over.
        EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), page),
                                std::sregex_iterator()),
                  1);
        EXPECT_TRUE(std::regex_search(text, letter));
    }
}

} // namespace
} // namespace stripewell
