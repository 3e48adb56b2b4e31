// SPDX-License-Identifier: MIT
#include "drawing/VectorPicture.h"
#include "tests/core/drawing/FontlessCases.h"
#include "tests/support/Process.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace stripewell {
namespace {

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A program finds the fonts beside its own folder: a copy of the drawing program in a folder of
// its own has none. Its SVG and PDF pictures are the ones drawn here, where the fonts are, while
// a picture of pixels, which is rendered from a font file, says the file is missing.
TEST(VectorPicture, NeedsNoFontFile) {
    const testing::TempDir folder;
    const std::filesystem::path program = folder.path() / "bin" / "draw-without-fonts";
    std::filesystem::create_directories(program.parent_path());
    std::filesystem::copy_file(DRAW_WITHOUT_FONTS, program);
    const std::filesystem::path drawn = folder.path() / "drawn";
    std::filesystem::create_directories(drawn);

    const testing::ProcessResult run = testing::RunProcess(program.string(), {drawn.string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<drawing::GraphicInputs> cases = testing::FontlessCases();
    EXPECT_EQ(run.out, "Cannot find the bar code font \"" + cases.front().fontFamily +
                           "\": the fonts belong in share/fonts/stripewell beside the program's "
                           "folder\n");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].fontFamily + " at point size " + std::to_string(cases[i].pointSize));
        const drawing::GraphicPlan plan = drawing::PlanGraphic(cases[i]);
        for (const auto& [format, extension] : {std::pair{formats::PictureFormat::Svg, ".svg"},
                                                std::pair{formats::PictureFormat::Pdf, ".pdf"}}) {
            std::vector<unsigned char> bytes;
            ASSERT_FALSE(drawing::EncodeVectorPicture(
                plan, format, formats::Resolution(cases[i].resolution).dotsPerInch, bytes));
            EXPECT_EQ(FileText(drawn / (std::to_string(i) + extension)),
                      std::string(bytes.begin(), bytes.end()))
                << extension;
        }
    }
}

} // namespace
} // namespace stripewell
