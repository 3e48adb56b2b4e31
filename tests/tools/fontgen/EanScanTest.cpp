// SPDX-License-Identifier: MIT
// EAN data strings set in our EAN families and drawn as the picture export draws them: both
// decoders must read what the encoder was given, and the white GS1 asks for must be on the
// picture, in the glyphs themselves.

#include "drawing/DrawGraphic.h"
#include "encoding/FontFamily.h"
#include "encoding/StandardNumbers.h"
#include "grade/GradePicture.h"
#include "scan/PictureReaders.h"
#include "tests/support/Decoders.h"
#include "tests/support/Drawing.h"
#include "tests/support/PictureFile.h"
#include "tests/support/Process.h"
#include "tests/support/QuietZones.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <random>

namespace stripewell {
namespace {

using formats::ExportResolution;

// A drawn picture as the grade reads a file that states no resolution.
scan::GreyPicture Grey(const formats::Bitmap& picture) {
    scan::GreyPicture grey;
    grey.width = picture.width;
    grey.height = picture.height;
    grey.pixels = picture.grey();
    return grey;
}

constexpr BarHeight Heights[] = {BarHeight::A, BarHeight::B, BarHeight::C, BarHeight::D,
                                 BarHeight::E};

// GS1's white in modules: 11 before an EAN-13 and 7 after it, 7 on each side of an EAN-8, 5
// after an add-on. Written out here, not taken from our table.
testing::QuietZoneNeeds Gs1Needs(EanSymbol symbol) {
    return symbol == EanSymbol::Ean13 ? testing::QuietZoneNeeds{95, 11, 7, 5}
                                      : testing::QuietZoneNeeds{67, 7, 7, 5};
}

// What the decoders call the symbol and read from it: an EAN-13 starting with 0 is a UPC-A.
std::pair<std::string, std::string> Reading(const EanCode& code) {
    if (code.symbol == EanSymbol::Ean8) {
        return {"EAN-8", code.digits};
    }
    if (code.digits.front() == '0') {
        return {"UPC-A", code.digits.substr(1)};
    }
    return {"EAN-13", code.digits};
}

drawing::GraphicInputs Graphic(const EanCode& code, BarHeight height, ExportResolution resolution) {
    drawing::GraphicInputs inputs;
    inputs.data = code.data;
    inputs.fontFamily = std::string(SelectEanFontFamily(code.symbol, height));
    inputs.height = height;
    inputs.resolution = resolution;
    return inputs;
}

// The columns of the text cell alone: what the glyphs draw, without the picture's margins.
formats::Bitmap TextCell(const drawing::DrawnGraphic& drawn) {
    const drawing::GraphicLayout& layout = drawn.layout;
    formats::Bitmap cell = formats::Bitmap::White(layout.textWidth, drawn.picture.height);
    for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
            const int from = layout.cellX + x;
            if (from >= 0 && from < drawn.picture.width && drawn.picture.isBlack(from, y)) {
                cell.setBlack(x, y);
            }
        }
    }
    return cell;
}

std::string RandomDigits(std::mt19937& rng, int count) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::string digits;
    for (int i = 0; i < count; ++i) {
        digits += static_cast<char>('0' + digit(rng));
    }
    return digits;
}

struct Case {
    EanResult made;
    BarHeight height;
    ExportResolution resolution;
};

// Random numbers, a new one for each height, resolution and add-on, and two published ones
// with the add-ons books and periodicals carry.
std::vector<Case> Cases() {
    std::mt19937 rng(2713);
    std::vector<Case> cases;
    for (const ExportResolution resolution :
         {ExportResolution::Dpi300, ExportResolution::Dpi1200}) {
        for (const BarHeight height : Heights) {
            cases.push_back({EncodeEan13(RandomDigits(rng, 12)), height, resolution});
            cases.push_back({EncodeEan13(RandomDigits(rng, 12),
                                         {SupplementKind::TwoDigit, RandomDigits(rng, 2)}),
                             height, resolution});
            cases.push_back({EncodeEan13(RandomDigits(rng, 12),
                                         {SupplementKind::FiveDigit, RandomDigits(rng, 5)}),
                             height, resolution});
            cases.push_back({EncodeEan8(RandomDigits(rng, 7)), height, resolution});
        }
    }
    // A number of each first digit, so that every row of the parity table is drawn.
    for (char first = '0'; first <= '9'; ++first) {
        cases.push_back(
            {EncodeEan13(first + RandomDigits(rng, 11)), BarHeight::D, ExportResolution::Dpi600});
    }
    cases.push_back({EncodeIsbn("3-16-148410-X", {SupplementKind::FiveDigit, "90000"}),
                     BarHeight::D, ExportResolution::Dpi600});
    cases.push_back({EncodeIssn("0317-8471", "", {SupplementKind::TwoDigit, "12"}), BarHeight::C,
                     ExportResolution::Dpi600});
    return cases;
}

TEST(EanPictures, RandomNumbersScanAsMadeAndKeepGs1sQuietZonesAtEveryHeight) {
    for (const Case& c : Cases()) {
        ASSERT_TRUE(c.made);
        const EanCode& code = c.made.code;
        const drawing::GraphicInputs graphic = Graphic(code, c.height, c.resolution);
        SCOPED_TRACE(graphic.fontFamily + " \"" + code.data + "\" at " +
                     testing::ResolutionName(c.resolution));
        const drawing::DrawnGraphic drawn = drawing::DrawGraphic(graphic);
        ASSERT_FALSE(drawn.error) << drawn.error.message();

        const auto [kind, digits] = Reading(code);
        EXPECT_TRUE(testing::BothDecodersRead(drawn.picture, kind, digits, code.addOn));

        const bool addOn = !code.addOn.empty();
        const testing::QuietZoneNeeds needs = Gs1Needs(code.symbol);
        EXPECT_TRUE(testing::KeepsQuietZones(
            drawn.picture, testing::RowThroughTheBars(drawn.picture), needs, addOn));
        // The glyphs alone, a pixel given for the rounding of their edges to the grid: the
        // add-on's white after it is the picture's, as on a UPC.
        const formats::Bitmap cell = TextCell(drawn);
        testing::QuietZoneNeeds inGlyphs = needs;
        inGlyphs.afterAddOn = 0;
        EXPECT_TRUE(
            testing::KeepsQuietZones(cell, testing::RowThroughTheBars(cell), inGlyphs, addOn, 1))
            << "in the text cell";
    }
}

// zint's own EAN pictures of the same numbers read as ours do, in both decoders.
TEST(EanPictures, ZintsSymbolsOfTheSameNumbersReadAsOurs) {
    const testing::TempDir folder;
    std::mt19937 rng(1313);
    struct Number {
        EanResult made;
        std::string zintData;
    };
    std::vector<Number> numbers;
    for (int i = 0; i < 4; ++i) {
        const std::string twelve = RandomDigits(rng, 12);
        numbers.push_back({EncodeEan13(twelve), twelve});
    }
    const std::string withAddOn = RandomDigits(rng, 12);
    numbers.push_back(
        {EncodeEan13(withAddOn, {SupplementKind::FiveDigit, "54495"}), withAddOn + "+54495"});
    numbers.push_back(
        {EncodeEan13("0" + RandomDigits(rng, 11), {SupplementKind::TwoDigit, "05"}), ""});
    numbers.back().zintData = numbers.back().made.code.digits.substr(0, 12) + "+05";
    const std::string seven = RandomDigits(rng, 7);
    numbers.push_back({EncodeEan8(seven), seven});
    // Its guard, left half and centre guard read as the UPC-E 16931305 as well.
    numbers.push_back(
        {EncodeEan13("569313059756", {SupplementKind::FiveDigit, "54495"}), "569313059756+54495"});

    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const Number& number = numbers[i];
        ASSERT_TRUE(number.made);
        SCOPED_TRACE(number.zintData);
        const std::filesystem::path file = folder.path() / ("zint" + std::to_string(i) + ".png");
        const testing::ProcessResult made =
            testing::RunProcess(ZINT, {"-b", "13", "-d", number.zintData, "-o", file.string()});
        ASSERT_EQ(made.exitCode, 0) << made.err;
        const formats::Bitmap theirs = testing::ReadPictureFile(file);
        ASSERT_GT(theirs.width, 0);
        const drawing::DrawnGraphic ours =
            drawing::DrawGraphic(Graphic(number.made.code, BarHeight::D, ExportResolution::Dpi300));
        ASSERT_FALSE(ours.error) << ours.error.message();

        const auto [kind, digits] = Reading(number.made.code);
        EXPECT_TRUE(testing::BothDecodersRead(theirs, kind, digits, number.made.code.addOn))
            << "zint's picture";
        EXPECT_EQ(testing::Describe(testing::ReadWithZXing(theirs)),
                  testing::Describe(testing::ReadWithZXing(ours.picture)));
        EXPECT_EQ(testing::Describe(testing::ReadWithZbar(theirs)),
                  testing::Describe(testing::ReadWithZbar(ours.picture)));

        // Our grade of both, each with an aperture of half its own module: the same grade, A,
        // for the same digits.
        const auto grade = [](const scan::GreyPicture& picture) {
            return grade::GradePicture(picture, {}, "picture");
        };
        scan::GreyPicture zints = scan::ReadPicture(file.string());
        zints.dotsPerInchX = zints.dotsPerInchY = 0;
        const grade::GradeReport theirGrade = grade(zints);
        const grade::GradeReport ourGrade = grade(Grey(ours.picture));
        ASSERT_FALSE(theirGrade.error) << theirGrade.error.message();
        ASSERT_FALSE(ourGrade.error) << ourGrade.error.message();
        ASSERT_EQ(theirGrade.symbols.size(), 1u);
        ASSERT_EQ(ourGrade.symbols.size(), 1u);
        EXPECT_EQ(theirGrade.symbols.front().main.digits, digits);
        EXPECT_EQ(ourGrade.symbols.front().main.digits, digits);
        EXPECT_EQ(theirGrade.grade, 4) << "zint's picture";
        EXPECT_EQ(ourGrade.grade, theirGrade.grade);
    }
}

} // namespace
} // namespace stripewell
