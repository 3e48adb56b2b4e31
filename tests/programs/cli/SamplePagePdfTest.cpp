#include "tests/support/Decoders.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

namespace stripewell {
namespace {

using testing::RunProcess;

// A horizontal band of the rendered page, as luminance turned black and white.
output::Bitmap Band(const QImage& page, int top, int height) {
    const QImage band =
        page.copy(0, top, page.width(), height).convertToFormat(QImage::Format_Grayscale8);
    return output::Bitmap::FromGrey(band.width(), band.height(), band.constBits(),
                                    static_cast<std::size_t>(band.bytesPerLine()));
}

// The page goes to a PDF at 600 dots per inch; rendered at 300, a line step of 119 becomes
// 59.5 pixels. Each sample row is read on its own, in the band down to the next row.
TEST(SamplePagePdf, EverySampleRowScans) {
    const struct {
        std::vector<std::string> options;
        std::string kind;
        std::string digits;
        std::string addOn;
    } cases[] = {
        {{"--sup5", "54495", "71234567890"}, "UPC-A", "712345678904", "54495"},
        {{"--type", "E", "--sup2", "05", "--height", "B", "4252614"}, "UPC-E", "04252614", "05"},
        {{"--no-hr", "--point-size", "52", "03600029145"}, "UPC-A", "036000291452", ""},
    };
    const int rowLines[] = {23, 27, 31, 36, 41, 46};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        const testing::TempDir folder;
        const std::filesystem::path pdf = folder.path() / "sample.pdf";
        std::vector<std::string> args = {"sample-page", "-o", pdf.string()};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const auto printed = RunProcess(STRIPEWELL_CLI, args);
        ASSERT_EQ(printed.exitCode, 0) << printed.err;
        EXPECT_EQ(printed.out, pdf.string() + "\n");
        // Nothing but the page is left in the folder.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);

        const std::filesystem::path png = folder.path() / "page";
        const auto rendered =
            RunProcess(PDFTOPPM, {"-r", "300", "-png", "-singlefile", pdf.string(), png});
        ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
        const QImage page(QString::fromStdString(png.string() + ".png"));
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(page.size(), QSize(2550, 3300)); // one US Letter page

        for (int row = 0; row < 5; ++row) {
            SCOPED_TRACE(row);
            const int top = rowLines[row] * 119 / 2;
            const int bottom = rowLines[row + 1] * 119 / 2;
            EXPECT_TRUE(testing::BothDecodersRead(Band(page, top, bottom - top), c.kind, c.digits,
                                                  c.addOn));
        }
    }
}

TEST(SamplePagePdf, RefusedNumberOrUnwritableFileWritesNothing) {
    const testing::TempDir folder;
    const std::filesystem::path pdf = folder.path() / "sample.pdf";
    const auto refused = RunProcess(STRIPEWELL_CLI, {"sample-page", "-o", pdf.string(), "123"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_FALSE(refused.err.empty());
    const std::string missing = (folder.path() / "no such folder" / "sample.pdf").string();
    const auto unwritable =
        RunProcess(STRIPEWELL_CLI, {"sample-page", "-o", missing, "71234567890"});
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_TRUE(unwritable.err.starts_with("Cannot write the sample page to \"" + missing + "\": "))
        << unwritable.err;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 0);
    const auto noFile = RunProcess(STRIPEWELL_CLI, {"sample-page", "71234567890"});
    EXPECT_EQ(noFile.exitCode, 64);
    EXPECT_EQ(noFile.err.substr(0, noFile.err.find('\n')), "stripewell-cli: missing -o FILE");
}

} // namespace
} // namespace stripewell
