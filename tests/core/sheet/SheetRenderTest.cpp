// SPDX-License-Identifier: MIT
#include "sheet/LabelSheet.h"
#include "tests/core/sheet/SheetFixtures.h"
#include "tests/support/Decoders.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// Label sheets rendered by pdftoppm, as a printer would print them, and read back label by label
// where the stock's geometry puts each label.
namespace stripewell {
namespace {

using sheet::SheetFailure;
using sheet::SheetRequest;
using sheet::SheetResult;
using testing::GreyPage;
using testing::LabelRecord;
using testing::PixelRect;

constexpr std::uint8_t Ink = 200; // darker than this is ink, the smoothed edges included

const labels::LabelSheetLayout& LayoutOf(const std::string& stock) {
    return *labels::FindLabelStock(stock)->layout;
}

// Every pixel of ink lies inside a label, at least the padding (1/16 inch, less a pixel for
// the smoothing) from its edges.
::testing::AssertionResult
InkInsideTheLabels(const GreyPage& page, const labels::LabelSheetLayout& layout, int dotsPerInch) {
    const double padding = dotsPerInch / 16.0 - 1;
    // The labels lie in a grid: a pixel is inside a label when its column and its row are.
    std::vector<bool> columnAt(static_cast<std::size_t>(page.width));
    std::vector<bool> rowAt(static_cast<std::size_t>(page.height));
    for (int position = 0; position < layout.columns * layout.rows; ++position) {
        const PixelRect rect = testing::LabelPixels(layout, position, dotsPerInch);
        for (int x = 0; x < page.width; ++x) {
            columnAt[static_cast<std::size_t>(x)] =
                columnAt[static_cast<std::size_t>(x)] ||
                (x >= rect.left + padding && x < rect.right - padding);
        }
        for (int y = 0; y < page.height; ++y) {
            rowAt[static_cast<std::size_t>(y)] =
                rowAt[static_cast<std::size_t>(y)] ||
                (y >= rect.top + padding && y < rect.bottom - padding);
        }
    }
    long outside = 0;
    std::string first;
    for (int y = 0; y < page.height; ++y) {
        for (int x = 0; x < page.width; ++x) {
            if (page.at(x, y) < Ink &&
                !(columnAt[static_cast<std::size_t>(x)] && rowAt[static_cast<std::size_t>(y)]) &&
                outside++ == 0) {
                first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        }
    }
    if (outside > 0) {
        return ::testing::AssertionFailure()
               << outside << " pixels of ink outside the labels' padding, the first at " << first;
    }
    return ::testing::AssertionSuccess();
}

// The quiet zones lie inside the label's padding: white for 9 modules before the first bar, and
// after the last for 9 (UPC-A), 7 (UPC-E) or, after an add-on, 5. The modules are measured on
// the row that crosses the most bars in the upper part of the ink, clear of the human-readable
// digits that stand in the quiet zones, from the width of the main symbol (95 or 51 modules),
// which ends at the widest white between the bars when an add-on follows.
::testing::AssertionResult QuietZonesInside(const formats::Bitmap& label, int dotsPerInch,
                                            SymbolType type, bool addOn) {
    const auto edgesOf = [&](int y) {
        int edges = 0;
        for (int x = 1; x < label.width; ++x) {
            edges += label.isBlack(x, y) != label.isBlack(x - 1, y) ? 1 : 0;
        }
        return edges;
    };
    int inkTop = -1;
    int inkBottom = -1;
    for (int y = 0; y < label.height; ++y) {
        if (edgesOf(y) > 0) {
            inkTop = inkTop < 0 ? y : inkTop;
            inkBottom = y;
        }
    }
    int best = -1;
    int mostEdges = 0;
    for (int y = inkTop; y >= 0 && y <= inkTop + (inkBottom - inkTop) * 2 / 5; ++y) {
        if (const int edges = edgesOf(y); edges > mostEdges) {
            mostEdges = edges;
            best = y;
        }
    }
    if (best < 0) {
        return ::testing::AssertionFailure() << "no bars";
    }
    int first = -1;
    int last = -1;
    int gapStart = -1;
    int widestGap = 0;
    for (int x = 0, whiteFrom = -1; x < label.width; ++x) {
        if (!label.isBlack(x, best)) {
            whiteFrom = whiteFrom < 0 ? x : whiteFrom;
            continue;
        }
        if (first >= 0 && whiteFrom >= 0 && x - whiteFrom > widestGap) {
            widestGap = x - whiteFrom;
            gapStart = whiteFrom;
        }
        first = first < 0 ? x : first;
        last = x;
        whiteFrom = -1;
    }
    const int mainEnd = addOn ? gapStart : last + 1;
    const double module = (mainEnd - first) / (type == SymbolType::UpcA ? 95.0 : 51.0);
    const double padding = dotsPerInch / 16.0 - 1;
    const double before = first - padding;
    const double after = label.width - padding - (last + 1);
    const double afterNeeded = addOn ? 5 : type == SymbolType::UpcA ? 9 : 7;
    if (before < 9 * module - 1 || after < afterNeeded * module - 1) {
        return ::testing::AssertionFailure()
               << "row " << best << ": " << before / module << " modules of white before the bars, "
               << after / module << " after them, inside the padding (module " << module
               << " pixels)";
    }
    return ::testing::AssertionSuccess();
}

bool Blank(const GreyPage& page, const PixelRect& rect) {
    for (int y = rect.top; y < rect.bottom; ++y) {
        for (int x = rect.left; x < rect.right; ++x) {
            if (page.at(x, y) < Ink) {
                return false;
            }
        }
    }
    return true;
}

// A full sheet of every stock, each label a different number (and add-on), read by both decoders
// from the label's own rectangle on the rendered page; the ink keeps inside the labels.
TEST(LabelSheetRender, EveryLabelOfEveryStockReadsAsItsOwnNumber) {
    const struct {
        std::string stock;
        SymbolType type;
        SupplementKind addOn;
        BarHeight height;
        bool humanReadable;
        bool text;
        int dotsPerInch;
        const char* pointSize = "48";
        bool typedAsUpcA = false; // a UPC-E typed as the UPC-A number it compresses
    } cases[] = {
        {"5167", SymbolType::UpcA, SupplementKind::None, BarHeight::A, true, false, 300},
        {"6570", SymbolType::UpcE, SupplementKind::TwoDigit, BarHeight::C, true, true, 300},
        {"5160", SymbolType::UpcA, SupplementKind::None, BarHeight::C, true, true, 300},
        {"5161", SymbolType::UpcA, SupplementKind::FiveDigit, BarHeight::B, true, false, 300},
        {"5162", SymbolType::UpcE, SupplementKind::None, BarHeight::D, true, true, 300},
        {"5197", SymbolType::UpcA, SupplementKind::None, BarHeight::D, false, true, 300},
        {"5163", SymbolType::UpcA, SupplementKind::TwoDigit, BarHeight::D, true, true, 300},
        {"5164", SymbolType::UpcA, SupplementKind::FiveDigit, BarHeight::E, true, true, 300},
        // Narrow labels and large sizes, where the width with the quiet zones sets the size
        // (height A halves the point size, as the export does).
        {"6570", SymbolType::UpcA, SupplementKind::None, BarHeight::C, true, false, 300},
        {"6570", SymbolType::UpcE, SupplementKind::None, BarHeight::A, true, false, 300, "192"},
        {"6570", SymbolType::UpcE, SupplementKind::FiveDigit, BarHeight::A, false, false, 300,
         "96"},
        // UPC-E typed as UPC-A numbers: no number-system digit before the guard.
        {"6570", SymbolType::UpcE, SupplementKind::TwoDigit, BarHeight::C, true, true, 300, "48",
         true},
        {"5162", SymbolType::UpcE, SupplementKind::None, BarHeight::D, true, true, 300, "48", true},
        {"6570", SymbolType::UpcE, SupplementKind::None, BarHeight::A, true, false, 300, "192",
         true},
        {"6570", SymbolType::UpcE, SupplementKind::FiveDigit, BarHeight::E, true, false, 600, "48",
         true},
        // The smallest bar codes, at a finer printer's resolution.
        {"5167", SymbolType::UpcA, SupplementKind::None, BarHeight::C, true, false, 600},
        {"6570", SymbolType::UpcA, SupplementKind::FiveDigit, BarHeight::B, true, true, 600},
    };
    const testing::TempDir folder;
    for (const auto& c : cases) {
        const std::string name = c.stock + "-" + std::to_string(&c - cases);
        SCOPED_TRACE(name);
        const labels::LabelSheetLayout& layout = LayoutOf(c.stock);
        const int perSheet = layout.columns * layout.rows;
        const std::vector<testing::Upc> numbers =
            c.type == SymbolType::UpcA ? testing::UpcANumbers(perSheet, perSheet)
            : c.typedAsUpcA            ? testing::UpcEAsUpcANumbers(perSheet, perSheet)
                                       : testing::UpcENumbers(perSheet, perSheet);
        std::vector<std::string> texts;
        for (int i = 0; i < perSheet; ++i) {
            texts.push_back("Item " + std::to_string(i + 1) + " of " + c.stock);
        }
        std::vector<LabelRecord> records =
            testing::Records(numbers, c.text ? texts : std::vector<std::string>{});
        std::vector<std::string> addOns;
        for (int i = 0; i < perSheet; ++i) {
            const std::string digits = std::to_string(10000 + i * 379 % 90000);
            addOns.push_back(c.addOn == SupplementKind::None       ? ""
                             : c.addOn == SupplementKind::TwoDigit ? digits.substr(3)
                                                                   : digits);
            records[static_cast<std::size_t>(i)].addOn = addOns.back();
        }
        SheetRequest request;
        request.stock = c.stock;
        request.file = (folder.path() / (name + ".pdf")).string();
        request.symbol.Symbol = c.type;
        request.symbol.Supplement = c.addOn;
        request.symbol.Height = c.height;
        request.symbol.HumanReadable = c.humanReadable;
        request.symbol.PointSizeText = c.pointSize;
        request.textLine = c.text;
        testing::ListRows rows(records);
        testing::RecordingReport report;
        const SheetResult result = sheet::WriteLabelSheets(request, rows.For(request), report);
        ASSERT_EQ(result.failure, SheetFailure::None) << result.message;
        ASSERT_EQ(result.labels, perSheet);
        ASSERT_EQ(result.sheets, 1);
        ASSERT_TRUE(report.blank.empty()) << report.blank[0].why;

        const GreyPage page = testing::RenderPage(request.file, 1, c.dotsPerInch);
        ASSERT_EQ(page.error, "");
        EXPECT_EQ(page.width, 17 * c.dotsPerInch / 2);
        EXPECT_EQ(page.height, 11 * c.dotsPerInch);
        EXPECT_TRUE(InkInsideTheLabels(page, layout, c.dotsPerInch));
        const char* kind = c.type == SymbolType::UpcA ? "UPC-A" : "UPC-E";
        for (int position = 0; position < perSheet; ++position) {
            SCOPED_TRACE("label " + std::to_string(position + 1));
            const auto i = static_cast<std::size_t>(position);
            const formats::Bitmap label =
                testing::Crop(page, testing::LabelPixels(layout, position, c.dotsPerInch));
            EXPECT_TRUE(testing::BothDecodersRead(label, kind, numbers[i].read, addOns[i]));
            EXPECT_TRUE(QuietZonesInside(label, c.dotsPerInch, c.type, !addOns[i].empty()));
        }
    }
}

// Labels before the first asked for, and those of a bad row, stay blank; a list longer than a
// sheet runs on to the next, whose labels start at its first.
TEST(LabelSheetRender, SkippedAndBadLabelsStayBlank) {
    const testing::TempDir folder;
    const labels::LabelSheetLayout& layout = LayoutOf("5163");
    const std::vector<testing::Upc> numbers = testing::UpcANumbers(12, 3);
    std::vector<LabelRecord> records = testing::Records(numbers);
    // Row 3 with a wrong check digit.
    records[2].number = numbers[2].read;
    records[2].number.back() = numbers[2].read.back() == '9' ? '0' : '9';
    SheetRequest request;
    request.stock = "5163"; // 10 a sheet
    request.file = (folder.path() / "labels.pdf").string();
    request.startAt = 4;
    request.symbol.Height = BarHeight::C;
    testing::ListRows rows(records);
    testing::RecordingReport report;
    const SheetResult result = sheet::WriteLabelSheets(request, rows.For(request), report);
    ASSERT_EQ(result.failure, SheetFailure::None) << result.message;
    EXPECT_EQ(result.sheets, 2);
    EXPECT_EQ(result.labels, 11);
    ASSERT_EQ(report.blank.size(), 1u);
    EXPECT_EQ(report.blank[0].row, 3);
    EXPECT_EQ(report.blank[0].why, "The checksum you entered is not correct");
    EXPECT_EQ(report.blank[0].first.label, 6);

    // Sheet 1: labels 1 to 3 skipped, 4 and 5 rows 1 and 2, 6 blank, 7 to 10 rows 4 to 7.
    // Sheet 2: rows 8 to 12 on labels 1 to 5, the rest blank.
    const struct {
        int page;
        std::vector<int> rowAt; // by label; 0: blank
    } sheets[] = {
        {1, {0, 0, 0, 1, 2, 0, 4, 5, 6, 7}},
        {2, {8, 9, 10, 11, 12, 0, 0, 0, 0, 0}},
    };
    for (const auto& s : sheets) {
        const GreyPage page = testing::RenderPage(request.file, s.page, 300);
        ASSERT_EQ(page.error, "");
        for (int position = 0; position < 10; ++position) {
            SCOPED_TRACE("sheet " + std::to_string(s.page) + " label " +
                         std::to_string(position + 1));
            const int row = s.rowAt[static_cast<std::size_t>(position)];
            const PixelRect rect = testing::LabelPixels(layout, position, 300);
            if (row == 0) {
                EXPECT_TRUE(Blank(page, rect));
                continue;
            }
            EXPECT_TRUE(testing::BothDecodersRead(testing::Crop(page, rect), "UPC-A",
                                                  numbers[static_cast<std::size_t>(row) - 1].read,
                                                  ""));
        }
    }
    EXPECT_NE(testing::RenderPage(request.file, 3, 72).error, "") << "no third sheet";
}

// The outline draws each label's border where the stock's geometry puts it, moved by the
// offset: dark along the border, white a little inside and outside it.
TEST(LabelSheetRender, OutlinesLieWhereTheStockSaysMovedByTheOffset) {
    constexpr int Dpi = 150;
    const testing::TempDir folder;
    for (const sheet::PageOffset offset : {sheet::PageOffset{0, 0}, sheet::PageOffset{1.5, -2}}) {
        for (const labels::LabelTemplateRow& row : labels::LabelTemplateTable) {
            if (!row.layout) {
                continue;
            }
            const std::string stock(row.labelNumber);
            SCOPED_TRACE(stock + " moved " + std::to_string(offset.x) + "," +
                         std::to_string(offset.y));
            SheetRequest request;
            request.stock = stock;
            request.file = (folder.path() / (stock + ".pdf")).string();
            request.outline = true;
            request.offset = offset;
            request.copies = 1;
            request.symbol.Height = BarHeight::A;
            testing::ListRows rows(testing::Records(testing::UpcANumbers(1)));
            testing::RecordingReport report;
            ASSERT_EQ(sheet::WriteLabelSheets(request, rows.For(request), report).failure,
                      SheetFailure::None);
            const GreyPage page = testing::RenderPage(request.file, 1, Dpi);
            ASSERT_EQ(page.error, "");

            const labels::LabelSheetLayout& layout = *row.layout;
            long misses = 0;
            std::string first;
            const auto expect = [&](int x, int y, bool dark, const char* what) {
                bool found = false;
                for (int d = -1; d <= 1 && dark; ++d) {
                    const bool alongX = std::string_view(what).find("side") != std::string::npos;
                    const int px = alongX ? x + d : x;
                    const int py = alongX ? y : y + d;
                    found = found || page.at(px, py) < Ink;
                }
                if (!dark) {
                    found = page.at(x, y) >= Ink;
                }
                if (!found && misses++ == 0) {
                    first = std::string(what) + " at (" + std::to_string(x) + ", " +
                            std::to_string(y) + ")";
                }
            };
            for (int position = 0; position < layout.columns * layout.rows; ++position) {
                const PixelRect rect = testing::LabelPixels(layout, position, Dpi, offset);
                const int width = rect.right - rect.left;
                const int height = rect.bottom - rect.top;
                for (int step = 1; step < 10; ++step) {
                    const int x = rect.left + width * step / 10;
                    const int y = rect.top + height * step / 10;
                    expect(x, rect.top, true, "top border");
                    expect(x, rect.bottom, true, "bottom border");
                    expect(rect.left, y, true, "left side border");
                    expect(rect.right, y, true, "right side border");
                    // Inside, the padding is white; outside, the gap is, or the next label's
                    // own border on the same line.
                    expect(x, rect.top + 4, false, "inside the top border");
                    expect(x, rect.bottom - 4, false, "inside the bottom border");
                    expect(rect.left + 4, y, false, "inside the left border");
                    expect(rect.right - 4, y, false, "inside the right border");
                    if (layout.rowPitch > layout.labelHeight || position < layout.columns) {
                        expect(x, rect.top - 4, false, "above the top border");
                    }
                    if (layout.columnPitch > layout.labelWidth) {
                        expect(rect.right + 4, y, false, "right of the right border");
                    }
                }
            }
            EXPECT_EQ(misses, 0) << "the first: " << first;
        }
    }
}

} // namespace
} // namespace stripewell
