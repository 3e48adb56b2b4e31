// SPDX-License-Identifier: MIT
// The desktop program loads our fonts as this test does, and draws and measures text through the
// toolkit; the picture export measures with FreeType. Both must see the same families and sizes.

#include "drawing/DrawGraphic.h"
#include "encoding/Ean.h"
#include "encoding/FontFamily.h"
#include "fonts/FontFiles.h"
#include "tests/support/Drawing.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

namespace stripewell {
namespace {

// The fixture shares one toolkit application and the registered font ids across every test in the
// suite, through its static members.
class QtFonts : public ::testing::Test {
protected:
    // A QGuiApplication must exist before QFontDatabase can register fonts, so it is made first;
    // argc and argv are static because the application keeps referring to them for as long as it
    // lives.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "fonts_qt_tests";
        static char* argv[] = {name, nullptr};
        s_application = std::make_unique<QGuiApplication>(argc, argv);
        // Ids are pushed in the order FontFiles yields the files, and EachFileAddsItsFamily pairs
        // s_ids[i] with AllFontFamilies()[i], so both lists must come in the same order. A file
        // the database rejects is stored as -1.
        for (const std::filesystem::path& file : fonts::FontFiles()) {
            s_ids.push_back(
                QFontDatabase::addApplicationFont(QString::fromStdString(file.string())));
        }
    }
    // The fonts are removed while the application still exists, and only then is the application
    // destroyed.
    static void TearDownTestSuite() {
        QFontDatabase::removeAllApplicationFonts();
        s_application.reset();
    }

    static inline std::unique_ptr<QGuiApplication> s_application;
    // One id per font file, in file order, as addApplicationFont returned it.
    static inline std::vector<int> s_ids;
};

TEST_F(QtFonts, EachFileAddsItsFamily) {
    const auto families = AllFontFamilies();
    // One registered file for each family; a count mismatch stops the test before the indexed loop
    // could run past either list.
    ASSERT_EQ(s_ids.size(), families.size());
    for (std::size_t i = 0; i < families.size(); ++i) {
        SCOPED_TRACE(families[i]);
        const QString family = QString::fromUtf8(families[i].data(), qsizetype(families[i].size()));
        ASSERT_GE(s_ids[i], 0);
        // Each file must register exactly one family, named as the family list names it.
        EXPECT_EQ(QFontDatabase::applicationFontFamilies(s_ids[i]), QStringList{family});
        // QFontInfo reports the font the toolkit actually matched, so a silent fallback shows up
        // here as a different family name.
        EXPECT_EQ(QFontInfo(QFont(family)).family(), family) << "the toolkit chose another font";
    }
}

// The text cell of the picture is what the toolkit measures: H its height, W and W1 the advances
// of the text and of its first character.
TEST_F(QtFonts, ThePictureMeasuresTheTextAsTheToolkitDoes) {
    const struct {
        MakeInputs inputs;
        formats::ExportResolution resolution;
    } cases[] = {
        {testing::Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
         formats::ExportResolution::Dpi1200},
        {testing::Inputs(SymbolType::UpcA, "03600029145", SupplementKind::TwoDigit, "12",
                         BarHeight::C, false),
         formats::ExportResolution::Dpi600},
        {testing::Inputs(SymbolType::UpcE, "4252614", SupplementKind::None, "", BarHeight::A),
         formats::ExportResolution::Dpi300},
        {testing::Inputs(SymbolType::UpcE, "01234500007", SupplementKind::FiveDigit, "12345",
                         BarHeight::E),
         formats::ExportResolution::Dpi900},
    };
    std::vector<drawing::GraphicInputs> graphics;
    for (const auto& c : cases) {
        graphics.push_back(testing::ExportInputs(c.inputs, c.resolution));
    }
    // The EAN symbols are built straight into GraphicInputs from an encoding result, with the
    // family that SelectEanFontFamily picks for the symbol and bar height.
    const struct {
        EanResult made;
        BarHeight height;
        formats::ExportResolution resolution;
    } eans[] = {
        {EncodeEan13("400638133393"), BarHeight::D, formats::ExportResolution::Dpi600},
        {EncodeEan13("978316148410", {SupplementKind::FiveDigit, "54495"}), BarHeight::A,
         formats::ExportResolution::Dpi1200},
        {EncodeEan8("9638507"), BarHeight::E, formats::ExportResolution::Dpi300},
    };
    for (const auto& ean : eans) {
        drawing::GraphicInputs inputs;
        inputs.data = ean.made.code.data;
        inputs.fontFamily = std::string(SelectEanFontFamily(ean.made.code.symbol, ean.height));
        inputs.height = ean.height;
        inputs.resolution = ean.resolution;
        graphics.push_back(inputs);
    }
    for (const drawing::GraphicInputs& inputs : graphics) {
        const std::string_view family = inputs.fontFamily;
        SCOPED_TRACE(std::string(family) + " " + inputs.data);
        const drawing::DrawnGraphic drawn = drawing::DrawGraphic(inputs);
        ASSERT_FALSE(drawn.error) << drawn.error.message();

        QFont font(QString::fromUtf8(family.data(), qsizetype(family.size())));
        // Points to pixels at 96 pixels per inch and 72 points per inch: 12 points become 16
        // pixels.
        font.setPixelSize(drawn.layout.fontSize * 4 / 3); // 96 pixels per inch
        // Unhinted, so the toolkit's metrics are not snapped to the pixel grid.
        font.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetrics metrics(font);
        // Latin-1 maps each byte of the data to one character; trimming drops any leading or
        // trailing spaces before the advances are measured.
        const QString text = QString::fromLatin1(inputs.data).trimmed();
        // One pixel of slack allows for rounding on either side.
        EXPECT_NEAR(drawn.layout.textHeight, metrics.height(), 1);
        EXPECT_NEAR(drawn.layout.ascent, metrics.ascent(), 1);
        EXPECT_NEAR(drawn.layout.textWidth, metrics.horizontalAdvance(text), 1);
        EXPECT_NEAR(drawn.layout.firstWidth, metrics.horizontalAdvance(text.left(1)), 1);
    }
}

} // namespace
} // namespace stripewell
