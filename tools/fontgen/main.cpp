// SPDX-License-Identifier: MIT
// Writes our bar code font families, and the C++ table of their outlines that the program
// compiles in: stripewell-fontgen OCR-B-FONT OUTPUT-FOLDER OUTLINE-TABLE.cpp

#include "fontgen/DigitOutlines.h"
#include "fontgen/FamilyDesign.h"
#include "fontgen/OutlineTable.h"
#include "fontgen/TrueTypeWriter.h"
#include "fonts/FontFiles.h"

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Truncates or creates the file. Closing flushes before the stream state is checked, so a failure
// to open, write or flush all come back as false, with the path reported on stderr.
bool WriteFile(const std::filesystem::path& file, const char* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data, static_cast<std::streamsize>(size));
    out.close();
    if (!out) {
        std::cerr << "stripewell-fontgen: cannot write " << file << '\n';
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    using namespace stripewell::fontgen;
    using stripewell::fonts::FontFileName;
    // A wrong argument count exits with 64, which keeps it apart from the 1 returned for failures
    // while reading, designing or writing.
    if (argc != 4) {
        std::cerr << "usage: stripewell-fontgen OCR-B-FONT OUTPUT-FOLDER OUTLINE-TABLE.cpp\n";
        return 64;
    }
    try {
        const DigitOutlines digits = ReadDigitOutlines(argv[1]);
        const std::filesystem::path folder = argv[2];
        std::filesystem::create_directories(folder);
        // Each design is kept because the outline table is built from all of them once every font
        // file is written.
        std::vector<FontDesign> designs;
        for (const FamilyPlan& plan : FamilyPlans()) {
            // The design is pushed first so that back() is this plan's design.
            designs.push_back(DesignFamily(plan, digits));
            const auto bytes = WriteTrueType(designs.back());
            // A failed font write stops the run before later families and before the outline
            // table.
            if (!WriteFile(folder / FontFileName(plan.name),
                           reinterpret_cast<const char*>(bytes.data()), bytes.size())) {
                return 1;
            }
        }
        const std::string table = OutlineTableSource(designs);
        std::filesystem::create_directories(std::filesystem::path(argv[3]).parent_path());
        if (!WriteFile(argv[3], table.data(), table.size())) {
            return 1;
        }
    } catch (const std::exception& e) {
        std::cerr << "stripewell-fontgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
