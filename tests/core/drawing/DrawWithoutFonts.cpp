// SPDX-License-Identifier: MIT
// Draws FontlessCases as SVG and PDF pictures into the folder it is given, as i.svg and i.pdf,
// and a picture of pixels of the first, printing that one's error: the test runs a copy of this
// program where no fonts lie beside it.

#include "drawing/VectorPicture.h"
#include "tests/core/drawing/FontlessCases.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    using namespace stripewell;
    if (argc != 2) {
        std::cerr << "usage: draw-without-fonts FOLDER\n";
        return 64;
    }
    const std::vector<drawing::GraphicInputs> cases = testing::FontlessCases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const drawing::GraphicPlan plan = drawing::PlanGraphic(cases[i]);
        for (const auto& [format, extension] : {std::pair{formats::PictureFormat::Svg, ".svg"},
                                                std::pair{formats::PictureFormat::Pdf, ".pdf"}}) {
            std::vector<unsigned char> bytes;
            if (const formats::OutputError error = drawing::EncodeVectorPicture(
                    plan, format, formats::Resolution(cases[i].resolution).dotsPerInch, bytes)) {
                std::cerr << error.message() << '\n';
                return 1;
            }
            std::ofstream out(std::filesystem::path(argv[1]) / (std::to_string(i) + extension),
                              std::ios::binary);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
        }
    }
    std::cout << drawing::DrawGraphic(cases.front()).error.message() << '\n';
    return 0;
}
