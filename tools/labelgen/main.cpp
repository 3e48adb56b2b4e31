// SPDX-License-Identifier: MIT
#include "files/AtomicFile.h"
#include "labelgen/LabelTemplateRtf.h"
#include "labels/LabelStock.h"

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

// Writes the label templates we supply into the folder given, which it creates.
int main(int argc, char** argv) {
    // A wrong argument count exits with 2, which keeps it apart from the 1 returned for filesystem
    // failures.
    if (argc != 2) {
        std::cerr << "usage: stripewell-labelgen FOLDER\n";
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::error_code error;
    // The error_code overload reports a failure here instead of throwing it.
    std::filesystem::create_directories(folder, error);
    if (error) {
        std::cerr << "stripewell-labelgen: " << folder.string() << ": " << error.message() << '\n';
        return 1;
    }
    for (const auto& row : stripewell::labels::LabelTemplateTable) {
        // Rows without a layout get no template file.
        if (!row.layout) {
            continue;
        }
        const std::string rtf = stripewell::labelgen::LabelTemplateRtf(*row.layout);
        const std::filesystem::path file = folder / row.file;
        // A non-zero error code means the write failed. The run stops at the first failure, and
        // files written before it stay in the folder.
        if (const std::error_code written =
                stripewell::files::WriteFileAtomically(file.string(), rtf)) {
            std::cerr << "stripewell-labelgen: " << file.string() << ": " << written.message()
                      << '\n';
            return 1;
        }
    }
    return 0;
}
