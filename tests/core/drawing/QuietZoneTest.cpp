// SPDX-License-Identifier: MIT
#include "exports/ExportRequest.h"
#include "grade/GradePicture.h"
#include "scan/PictureReaders.h"
#include "tests/support/Decoders.h"
#include "tests/support/Drawing.h"
#include "tests/support/PictureFile.h"
#include "tests/support/Process.h"
#include "tests/support/QuietZones.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

// The white before a bar code's first bar and after its last, measured on the pictures we draw,
// whichever form the number was typed in: GS1 asks for 9 modules before a UPC-A or UPC-E, 9
// after a UPC-A and 7 after a UPC-E, 11 before an EAN-13 and 7 after it, 7 on each side of an
// EAN-8, a gap of 7 to 12 before an add-on and 5 after it.
namespace stripewell {
namespace {

using formats::PictureFormat;

// The UPC-E 04252614 typed in its short form and as the UPC-A number it compresses.
struct Form {
    const char* name;
    const char* number;
};
constexpr Form UpcEForms[] = {{"short form", "4252614"}, {"compressed", "04210000526"}};

struct AddOn {
    SupplementKind kind;
    const char* digits;
};
constexpr AddOn AddOns[] = {{SupplementKind::None, ""},
                            {SupplementKind::TwoDigit, "05"},
                            {SupplementKind::FiveDigit, "54495"}};

constexpr BarHeight Heights[] = {BarHeight::A, BarHeight::B, BarHeight::C, BarHeight::D,
                                 BarHeight::E};

// The picture of a written file: a PNG as it is, SVG and PDF rendered by programs of their own
// at the picture's size.
std::filesystem::path Rendered(const std::filesystem::path& file, PictureFormat format,
                               const formats::Bitmap& drawn, int dotsPerInch) {
    if (format == PictureFormat::Png) {
        return file;
    }
    const std::filesystem::path png = file.string() + "-rendered";
    const testing::ProcessResult rendered =
        format == PictureFormat::Svg
            ? testing::RunProcess(RSVG_CONVERT, {"--width", std::to_string(drawn.width), "--height",
                                                 std::to_string(drawn.height), "-o",
                                                 png.string() + ".png", file.string()})
            : testing::RunProcess(PDFTOPPM, {"-r", std::to_string(dotsPerInch), "-png",
                                             "-singlefile", file.string(), png.string()});
    EXPECT_EQ(rendered.exitCode, 0) << rendered.err;
    return png.string() + ".png";
}

// Both forms, at every height, with and without add-ons, as PNG, SVG and PDF: the white on the
// picture itself, both decoders, and our grade, A on every line.
TEST(PictureQuietZones, EveryFormOfAUpcEPictureKeepsThemAndGradesA) {
    constexpr auto Resolution = formats::ExportResolution::Dpi600;
    constexpr int DotsPerInch = 600;
    const testing::TempDir folder;
    for (const Form& form : UpcEForms) {
        for (const BarHeight height : Heights) {
            for (const AddOn& addOn : AddOns) {
                const drawing::GraphicInputs graphic =
                    testing::ExportInputs(testing::Inputs(SymbolType::UpcE, form.number, addOn.kind,
                                                          addOn.digits, height),
                                          Resolution);
                const drawing::DrawnGraphic drawn = drawing::DrawGraphic(graphic);
                ASSERT_FALSE(drawn.error) << drawn.error.message();
                for (const PictureFormat format :
                     {PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf}) {
                    const std::string name = std::string(form.number) + "-" +
                                             graphic.fontFamily.substr(5, 1) + "-" +
                                             std::to_string(static_cast<int>(addOn.kind));
                    const std::filesystem::path file =
                        folder.path() / formats::ForceExtension(name, format);
                    SCOPED_TRACE(std::string(form.name) + " " + file.filename().string());
                    const formats::OutputError error =
                        exports::RunExport({graphic, format, file.string()});
                    ASSERT_FALSE(error) << error.message();
                    const std::filesystem::path png =
                        Rendered(file, format, drawn.picture, DotsPerInch);
                    const formats::Bitmap picture = testing::ReadPictureFile(png);
                    ASSERT_EQ(picture.width, drawn.picture.width);
                    ASSERT_EQ(picture.height, drawn.picture.height);

                    EXPECT_TRUE(testing::KeepsQuietZones(
                        picture, testing::RowThroughTheBars(picture), SymbolType::UpcE,
                        addOn.kind != SupplementKind::None));
                    EXPECT_TRUE(
                        testing::BothDecodersRead(picture, "UPC-E", "04252614", addOn.digits));
                    scan::GreyPicture grey = scan::ReadPicture(png.string());
                    grey.dotsPerInchX = grey.dotsPerInchY = DotsPerInch;
                    const grade::GradeReport report = grade::GradePicture(grey, {}, name);
                    ASSERT_FALSE(report.error) << report.error.message();
                    ASSERT_EQ(report.symbols.size(), 1u);
                    EXPECT_EQ(report.symbols.front().main.digits, "04252614");
                    EXPECT_EQ(report.grade, 4)
                        << "grades " << grade::GradeNotation(report.grade, report);
                }
            }
        }
    }
}

// EAN-13, ISBN, ISSN and EAN-8 at 1200 dpi, every height, with and without add-ons, as PNG,
// SVG and PDF: the white GS1 asks for on the picture itself, both decoders, and our grade, A.
TEST(PictureQuietZones, EveryEanPictureKeepsThemAndGradesA) {
    constexpr auto Resolution = formats::ExportResolution::Dpi1200;
    constexpr int DotsPerInch = 1200;
    const struct {
        SymbolType symbol;
        const char* number;
        const char* kind;
        const char* digits;
        bool takesAddOn;
        bool everyHeight; // an ISBN's and an ISSN's symbols are EAN-13s: one height tells them
    } symbols[] = {
        {SymbolType::Ean13, "400638133393", "EAN-13", "4006381333931", true, true},
        {SymbolType::Isbn, "3-16-148410-X", "EAN-13", "9783161484100", true, false},
        {SymbolType::Issn, "0317-8471", "EAN-13", "9770317847001", true, false},
        {SymbolType::Ean8, "9638507", "EAN-8", "96385074", false, true},
    };
    const testing::TempDir folder;
    for (const auto& symbol : symbols) {
        for (const BarHeight height : Heights) {
            for (const AddOn& addOn : AddOns) {
                if ((!symbol.takesAddOn && addOn.kind != SupplementKind::None) ||
                    (!symbol.everyHeight && height != BarHeight::D)) {
                    continue;
                }
                const drawing::GraphicInputs graphic = testing::ExportInputs(
                    testing::Inputs(symbol.symbol, symbol.number, addOn.kind, addOn.digits, height),
                    Resolution);
                const drawing::DrawnGraphic drawn = drawing::DrawGraphic(graphic);
                ASSERT_FALSE(drawn.error) << drawn.error.message();
                // Vector files once a symbol: their outlines are the picture's at every height.
                const bool vectors = height == BarHeight::D;
                for (const PictureFormat format :
                     {PictureFormat::Png, PictureFormat::Svg, PictureFormat::Pdf}) {
                    if (format != PictureFormat::Png && !vectors) {
                        continue;
                    }
                    const std::string name = std::string(symbol.digits) + "-" +
                                             std::string(Name(height)) + "-" +
                                             std::to_string(static_cast<int>(addOn.kind));
                    const std::filesystem::path file =
                        folder.path() / formats::ForceExtension(name, format);
                    SCOPED_TRACE(graphic.fontFamily + " " + file.filename().string());
                    const formats::OutputError error =
                        exports::RunExport({graphic, format, file.string()});
                    ASSERT_FALSE(error) << error.message();
                    const std::filesystem::path png =
                        Rendered(file, format, drawn.picture, DotsPerInch);
                    const formats::Bitmap picture = testing::ReadPictureFile(png);
                    ASSERT_EQ(picture.width, drawn.picture.width);

                    EXPECT_TRUE(testing::KeepsQuietZones(
                        picture, testing::RowThroughTheBars(picture), symbol.symbol,
                        addOn.kind != SupplementKind::None));
                    EXPECT_TRUE(testing::BothDecodersRead(picture, symbol.kind, symbol.digits,
                                                          addOn.digits));
                    scan::GreyPicture grey = scan::ReadPicture(png.string());
                    grey.dotsPerInchX = grey.dotsPerInchY = DotsPerInch;
                    const grade::GradeReport report = grade::GradePicture(grey, {}, name);
                    ASSERT_FALSE(report.error) << report.error.message();
                    ASSERT_EQ(report.symbols.size(), 1u);
                    EXPECT_EQ(report.symbols.front().format, symbol.kind);
                    EXPECT_EQ(report.symbols.front().main.digits, symbol.digits);
                    const auto& graded = report.symbols.front().addOn;
                    EXPECT_EQ(graded ? graded->digits : "", addOn.digits);
                    EXPECT_EQ(report.grade, 4)
                        << "grades " << grade::GradeNotation(report.grade, report);
                }
            }
        }
    }
}

// Every resolution and a range of point sizes, where a module is rarely a whole number of
// pixels: the white counts at least the modules GS1 asks for, in whole pixels.
TEST(PictureQuietZones, PicturesOfEverySizeKeepThem) {
    const struct {
        SymbolType symbol;
        const char* number;
        bool humanReadable;
    } symbols[] = {
        {SymbolType::UpcA, "71234567890", true},   {SymbolType::UpcA, "03600029145", false},
        {SymbolType::UpcE, "4252614", true},       {SymbolType::UpcE, "04210000526", true},
        {SymbolType::UpcE, "01234500007", true},   {SymbolType::UpcE, "042100005264", true},
        {SymbolType::Ean13, "400638133393", true}, {SymbolType::Isbn, "3-16-148410-X", true},
        {SymbolType::Issn, "0317-8471", true},     {SymbolType::Ean8, "9638507", true},
    };
    for (const auto& symbol : symbols) {
        for (const AddOn& addOn : {AddOns[0], AddOns[2]}) {
            if (symbol.symbol == SymbolType::Ean8 && addOn.kind != SupplementKind::None) {
                continue; // an EAN-8 takes no add-on
            }
            for (const BarHeight height : {BarHeight::A, BarHeight::D}) {
                MakeInputs made = testing::Inputs(symbol.symbol, symbol.number, addOn.kind,
                                                  addOn.digits, height, symbol.humanReadable);
                for (const auto resolution :
                     {formats::ExportResolution::Dpi300, formats::ExportResolution::Dpi600,
                      formats::ExportResolution::Dpi900, formats::ExportResolution::Dpi1200}) {
                    for (const int pointSize : {9, 19, 33, 48, 71, 110}) {
                        made.PointSizeText = std::to_string(pointSize);
                        const drawing::GraphicInputs graphic =
                            testing::ExportInputs(made, resolution);
                        if (drawing::ModulePixels(graphic) < 1) {
                            continue; // a module under a pixel draws no symbol to measure
                        }
                        SCOPED_TRACE(graphic.fontFamily + " " + symbol.number + " " + addOn.digits +
                                     " at " + made.PointSizeText + " points, " +
                                     testing::ResolutionName(resolution));
                        const drawing::DrawnGraphic drawn = drawing::DrawGraphic(graphic);
                        ASSERT_FALSE(drawn.error) << drawn.error.message();
                        EXPECT_TRUE(testing::KeepsQuietZones(
                            drawn.picture, testing::RowThroughTheBars(drawn.picture), symbol.symbol,
                            addOn.kind != SupplementKind::None));
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace stripewell
