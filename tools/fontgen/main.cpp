// Writes our bar code font families: stripewell-fontgen OCR-B-FONT OUTPUT-FOLDER

#include "fontgen/DigitOutlines.h"
#include "fontgen/FamilyDesign.h"
#include "fontgen/TrueTypeWriter.h"
#include "fonts/FontFiles.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char** argv) {
    using namespace stripewell::fontgen;
    using stripewell::fonts::FontFileName;
    if (argc != 3) {
        std::cerr << "usage: stripewell-fontgen OCR-B-FONT OUTPUT-FOLDER\n";
        return 64;
    }
    try {
        const DigitOutlines digits = ReadDigitOutlines(argv[1]);
        const std::filesystem::path folder = argv[2];
        std::filesystem::create_directories(folder);
        for (const FamilyPlan& plan : FamilyPlans()) {
            const auto bytes = WriteTrueType(DesignFamily(plan, digits));
            const std::filesystem::path file = folder / FontFileName(plan.name);
            std::ofstream out(file, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            out.close();
            if (!out) {
                std::cerr << "stripewell-fontgen: cannot write " << file << '\n';
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::cerr << "stripewell-fontgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
