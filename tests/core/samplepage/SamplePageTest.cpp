// SPDX-License-Identifier: MIT
#include "samplepage/SamplePage.h"

#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

namespace stripewell::testing {

inline bool operator==(const RecordingCanvas::Output& a, const RecordingCanvas::Output& b) {
    return a.x == b.x && a.y == b.y && a.family == b.family && a.pointSize == b.pointSize &&
           a.text == b.text;
}
inline void PrintTo(const RecordingCanvas::Output& o, std::ostream* out) {
    *out << "(" << o.x << ", " << o.y << ") " << o.family << " " << o.pointSize << " \"" << o.text
         << "\"";
}

namespace {

using samplepage::SamplePageInputs;

samplepage::SamplePageInputs UpcEWithFiveDigits() {
    samplepage::SamplePageInputs page;
    page.numberText = "04252614";
    page.supplementText = "54495";
    page.type = SymbolType::UpcE;
    page.supplement = SupplementKind::FiveDigit;
    page.dataString = "0 rstuv=w/f.e.u.j.v";
    page.sampleText = "typed over";
    page.fontFamily = "UPCE d Ferrule";
    return page;
}

std::vector<RecordingCanvas::Output> Print(const samplepage::SamplePageInputs& page,
                                           int dotsPerInch, int& documents) {
    std::vector<RecordingCanvas::Output> outputs;
    RecordingCanvas canvas(dotsPerInch, outputs, documents);
    EXPECT_TRUE(samplepage::PrintSamplePage(page, canvas));
    return outputs;
}

TEST(SamplePage, UnitsFromTheResolution) {
    const struct {
        int dpiX;
        int dpiY;
        int line;
        int tenth;
    } cases[] = {
        {600, 600, 119, 60}, // 12 points are 100 pixels; the step stays below 120
        {300, 300, 59, 30},  // 50 pixels
        {96, 96, 19, 9},     // 16 pixels; a tenth of 9.6 pixels is cut to 9
        {600, 300, 59, 60},  // each direction from its own resolution
        {1200, 75, 15, 120}, // 12.5 pixels round up to 13, not down to 12 (a step of 14)
        {-600, -600, 119, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.dpiX << " x " << c.dpiY);
        const samplepage::SamplePageUnits units = samplepage::SampleUnits(c.dpiX, c.dpiY);
        EXPECT_EQ(units.line, c.line);
        EXPECT_EQ(units.tenth, c.tenth);
    }
}

// Every text of the page in order, at 600 dots per inch: the step is 119 down, 60 across.
TEST(SamplePage, WholePageAt600DotsPerInch) {
    const samplepage::MakerDetails& maker = samplepage::Maker();
    const std::string arial = "Arial";
    const std::string family = "UPCE d Ferrule";
    const std::string data = "0 rstuv=w/f.e.u.j.v";
    const std::vector<RecordingCanvas::Output> expected = {
        {300, 238, arial, 24, maker.name},
        {300, 476, arial, 14, maker.address},
        {300, 595, arial, 12, "Phone: " + maker.phone + "    Fax: " + maker.fax},
        {300, 714, arial, 12, maker.webAddresses},
        {300, 952, arial, 12,
         "UPC bar codes are used to identify all retail products in the US and Canada. You must "
         "purchase your"},
        {300, 1071, arial, 12,
         "number assignment from " + maker.numberingDomain + ", " + maker.shopDomain +
             ", or other sources to use UPC bar codes."},
        {300, 1666, arial, 12,
         "This UPC bar code set includes UPC-A, an 11 digit code, and UPC-E, a 6 digit bar code."},
        {300, 1785, arial, 12,
         "Both of these bar codes require a checksum. Read the documentation file if you want to"},
        {300, 1904, arial, 12,
         "print these bar codes yourself, without using our VBA macros or Tallon utility "
         "program."},
        {300, 2142, arial, 12, "Font name:       UPCE d Ferrule"},
        {300, 2261, arial, 12, "Bar code data: "},
        {1020, 2261, arial, 12, "04252614"},
        {1800, 2261, arial, 12, "Supplemental data: "},
        {2700, 2261, arial, 12, "54495"},
        {300, 2380, arial, 12, "Data encoding: "},
        {1020, 2380, arial, 12, "typed over"},
        {300, 2499, arial, 12, "Bar code type: "},
        {1020, 2499, arial, 12, "UPC-E with 5 digit supplemental code"},
        {300, 2737, arial, 10, "36 points:"},
        {900, 2737, family, 36, data},
        {300, 3213, arial, 10, "40 points:"},
        {900, 3213, family, 40, data},
        {300, 3689, arial, 10, "44 points:"},
        {900, 3689, family, 44, data},
        {300, 4284, arial, 10, "48 points:"},
        {900, 4284, family, 48, data},
        {300, 4879, arial, 10, "52 points:"},
        {900, 4879, family, 52, data},
    };
    int documents = 0;
    EXPECT_EQ(Print(UpcEWithFiveDigits(), 600, documents), expected);
    EXPECT_EQ(documents, 1);
}

TEST(SamplePage, SampleRowsAt300DotsPerInch) {
    int documents = 0;
    const auto outputs = Print(UpcEWithFiveDigits(), 300, documents);
    ASSERT_EQ(outputs.size(), 28U);
    const int rowLines[] = {23, 27, 31, 36, 41};
    for (std::size_t row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const auto& caption = outputs[18 + 2 * row];
        const auto& barCode = outputs[19 + 2 * row];
        EXPECT_EQ(caption.x, 150);
        EXPECT_EQ(barCode.x, 450);
        EXPECT_EQ(caption.y, rowLines[row] * 59);
        EXPECT_EQ(barCode.y, caption.y);
        EXPECT_EQ(barCode.pointSize, 36 + 4 * static_cast<int>(row));
    }
    EXPECT_EQ(outputs.front().x, 150);
    EXPECT_EQ(outputs.front().y, 118);
}

// At 600 dots per inch the line step is 119: the rows' own tops are 2737, 3213, 3689, 4284 and
// 4879; a row that has to move goes a quarter step (29) below the ink above; one that keeps its
// line needs 7 pixels of paper above its ink.
TEST(SamplePage, RowsKeepTheirLinesUnlessTheInkAboveReachesThem) {
    using Ink = samplepage::TextInk;
    const Ink tall{5, 605}; // 600 pixels of ink, 5 below the top of its cell
    const struct {
        const char* what;
        std::array<Ink, 5> ink;
        int printableHeight;
        std::array<int, 5> tops;
    } cases[] = {
        {"short rows keep their lines",
         {Ink{5, 321}, Ink{6, 351}, Ink{7, 386}, Ink{7, 421}, Ink{8, 456}},
         6600,
         {2737, 3213, 3689, 4284, 4879}},
        // The 40 point row's ink ends at 3213 + 514 = 3727, below the 44 point row's own ink
        // top 3689 + 6: that row moves to 3727 + 29 - 6 = 3750 and pushes the next two.
        {"bars as tall as height D's",
         {Ink{5, 463}, Ink{6, 514}, Ink{6, 566}, Ink{7, 617}, Ink{8, 668}},
         6600,
         {2737, 3213, 3750, 4338, 4976}},
        // The first row's ink ends at 2737 + 470 = 3207: 6 pixels of paper above the second
        // row's ink at 3213 are too few, 7 are enough.
        {"a hair of paper is not enough",
         {Ink{0, 470}, Ink{0, 10}, Ink{0, 10}, Ink{0, 10}, Ink{0, 10}},
         6600,
         {2737, 3207 + 29, 3689, 4284, 4879}},
        {"seven pixels are",
         {Ink{0, 469}, Ink{0, 10}, Ink{0, 10}, Ink{0, 10}, Ink{0, 10}},
         6600,
         {2737, 3213, 3689, 4284, 4879}},
        // Each row 29 below the one above: 2737 + 605 + 29 - 5 = 3366, and so on to 5253, whose
        // ink ends at 5858.
        {"tall rows one below the other",
         {tall, tall, tall, tall, tall},
         6600,
         {2737, 3366, 3995, 4624, 5253}},
        // 58 pixels short: the four gaps narrow from 29 to 14.
        {"a shorter page narrows the gaps",
         {tall, tall, tall, tall, tall},
         5800,
         {2737, 3351, 3965, 4579, 5193}},
        // Even 7-pixel gaps end at 5770: the last row ends at the page's bottom and the others
        // stand 7 pixels above each other, the first above its own line.
        {"rows that cannot fit move up",
         {tall, tall, tall, tall, tall},
         5700,
         {2667, 3274, 3881, 4488, 5095}},
    };
    const samplepage::SamplePageUnits units = samplepage::SampleUnits(600, 600);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(samplepage::SampleRowTops(units, c.ink, c.printableHeight), c.tops);
    }
}

// The page asks the canvas where each row's ink lies, caption and bar code together, and sets
// both at the row's top.
TEST(SamplePage, RowsStandWhereTheCanvasSaysTheInkLies) {
    const samplepage::SamplePageInputs page = UpcEWithFiveDigits();
    std::vector<RecordingCanvas::Output> outputs;
    int documents = 0;
    RecordingCanvas canvas(600, outputs, documents);
    canvas.ink = [&](const std::string& family, int pointSize, const std::string& text) {
        if (family == page.fontFamily && text == page.dataString) {
            return samplepage::TextInk{5, 505 + pointSize}; // 541 to 557 pixels down
        }
        // A caption reaching below its bar code (which no real one does) counts as well.
        return text == "44 points:" ? samplepage::TextInk{14, 700} : samplepage::TextInk{14, 93};
    };
    ASSERT_TRUE(samplepage::PrintSamplePage(page, canvas));
    ASSERT_EQ(outputs.size(), 28U);
    // 2737 + 541 + 29 - 5 = 3302; 3302 + 545 + 24 = 3871; 3871 + 700 + 24 = 4595;
    // 4595 + 553 + 24 = 5172.
    const int tops[] = {2737, 3302, 3871, 4595, 5172};
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        const auto& caption = outputs[18 + 2 * row];
        const auto& barCode = outputs[19 + 2 * row];
        EXPECT_EQ(caption.text, std::to_string(36 + 4 * row) + " points:");
        EXPECT_EQ(caption.y, tops[row]);
        EXPECT_EQ(barCode.y, tops[row]);
        EXPECT_EQ(barCode.pointSize, 36 + 4 * row);
    }
}

TEST(SamplePage, TypeTextAndSupplementLine) {
    const struct {
        SymbolType type;
        SupplementKind supplement;
        const char* typeText;
    } cases[] = {
        {SymbolType::UpcA, SupplementKind::None, "UPC-A"},
        {SymbolType::UpcA, SupplementKind::TwoDigit, "UPC-A with 2 digit supplemental code"},
        {SymbolType::UpcA, SupplementKind::FiveDigit, "UPC-A with 5 digit supplemental code"},
        {SymbolType::UpcE, SupplementKind::None, "UPC-E"},
        {SymbolType::UpcE, SupplementKind::TwoDigit, "UPC-E with 2 digit supplemental code"},
        {SymbolType::UpcE, SupplementKind::FiveDigit, "UPC-E with 5 digit supplemental code"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeText);
        samplepage::SamplePageInputs page = UpcEWithFiveDigits();
        page.type = c.type;
        page.supplement = c.supplement;
        int documents = 0;
        const auto outputs = Print(page, 600, documents);
        std::vector<std::string> lineTexts; // everything on the supplement's and the type's lines
        for (const auto& o : outputs) {
            if (o.y == 19 * 119 || o.y == 21 * 119) {
                lineTexts.push_back(o.text);
            }
        }
        std::vector<std::string> expected = {"Bar code data: ", "04252614"};
        if (c.supplement != SupplementKind::None) {
            expected.insert(expected.end(), {"Supplemental data: ", "54495"});
        }
        expected.insert(expected.end(), {"Bar code type: ", std::string(c.typeText)});
        EXPECT_EQ(lineTexts, expected);
    }
}

} // namespace
} // namespace stripewell::testing
