#include "output/SamplePage.h"

#include "tests/support/FakeDesktop.h"

#include <gtest/gtest.h>

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace stripewell::testing {

inline bool operator==(const RecordingCanvas::Output& a, const RecordingCanvas::Output& b) {
    return a.x == b.x && a.y == b.y && a.family == b.family && a.pointSize == b.pointSize &&
           a.text == b.text;
}
inline void PrintTo(const RecordingCanvas::Output& o, std::ostream* out) {
    *out << "(" << o.x << ", " << o.y << ") " << o.family.toStdString() << " " << o.pointSize
         << " \"" << o.text.toStdString() << "\"";
}

namespace {

using output::SamplePageInputs;

SamplePageInputs UpcEWithFiveDigits() {
    SamplePageInputs page;
    page.numberText = QStringLiteral("04252614");
    page.supplementText = QStringLiteral("54495");
    page.type = SymbolType::UpcE;
    page.supplement = SupplementKind::FiveDigit;
    page.dataString = QStringLiteral("0 rstuv=w/f.e.u.j.v");
    page.sampleText = QStringLiteral("typed over");
    page.fontFamily = QStringLiteral("UPCE d Ferrule");
    return page;
}

std::vector<RecordingCanvas::Output> Print(const SamplePageInputs& page, int dotsPerInch,
                                           int& documents) {
    std::vector<RecordingCanvas::Output> outputs;
    RecordingCanvas canvas(dotsPerInch, outputs, documents);
    EXPECT_TRUE(output::PrintSamplePage(page, canvas));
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
        const output::SamplePageUnits units = output::SampleUnits(c.dpiX, c.dpiY);
        EXPECT_EQ(units.line, c.line);
        EXPECT_EQ(units.tenth, c.tenth);
    }
}

// Every text of the page in order, at 600 dots per inch: the step is 119 down, 60 across.
TEST(SamplePage, WholePageAt600DotsPerInch) {
    const output::MakerDetails& maker = output::Maker();
    const QString arial = QStringLiteral("Arial");
    const QString family = QStringLiteral("UPCE d Ferrule");
    const QString data = QStringLiteral("0 rstuv=w/f.e.u.j.v");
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
        SamplePageInputs page = UpcEWithFiveDigits();
        page.type = c.type;
        page.supplement = c.supplement;
        int documents = 0;
        const auto outputs = Print(page, 600, documents);
        std::vector<QString> lineTexts; // everything on the supplement's and the type's lines
        for (const auto& o : outputs) {
            if (o.y == 19 * 119 || o.y == 21 * 119) {
                lineTexts.push_back(o.text);
            }
        }
        std::vector<QString> expected = {"Bar code data: ", "04252614"};
        if (c.supplement != SupplementKind::None) {
            expected.insert(expected.end(), {"Supplemental data: ", "54495"});
        }
        expected.insert(expected.end(), {"Bar code type: ", QString::fromUtf8(c.typeText)});
        EXPECT_EQ(lineTexts, expected);
    }
}

} // namespace
} // namespace stripewell::testing
