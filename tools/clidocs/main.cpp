// SPDX-License-Identifier: MIT
#include "clidocs/CliDocs.h"
#include "files/AtomicFile.h"

#include <exception>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

// Writes stripewell-cli's man page, help page or bash completion: the template with its marked
// parts made from the command line's declaration.
int main(int argc, char** argv) {
    using namespace stripewell;
    // kind is empty unless there are exactly three arguments, so a wrong count falls into the
    // usage message with status 2.
    const std::string_view kind = argc == 4 ? argv[1] : "";
    if (kind != "man" && kind != "html" && kind != "bash") {
        std::cerr << "usage: stripewell-cli-docs man|html|bash TEMPLATE OUTPUT\n";
        return 2;
    }
    // Binary mode passes the template's bytes, line endings included, to FillIn unchanged.
    std::ifstream in(argv[2], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // in keeps the failbit from a failed open, so a missing or unreadable template stops here with
    // status 1.
    if (!in) {
        std::cerr << "stripewell-cli-docs: cannot read " << argv[2] << '\n';
        return 1;
    }
    try {
        const std::string filled =
            clidocs::FillIn(text.str(), kind == "man"    ? clidocs::ManPageParts()
                                        : kind == "html" ? clidocs::HelpPageParts()
                                                         : clidocs::CompletionParts());
        // A nonzero error code from the write is reported against the output path.
        if (const std::error_code written = files::WriteFileAtomically(argv[3], filled)) {
            std::cerr << "stripewell-cli-docs: " << argv[3] << ": " << written.message() << '\n';
            return 1;
        }
    } catch (const std::exception& failure) {
        // Errors from building the parts or from FillIn are reported against the template path.
        std::cerr << "stripewell-cli-docs: " << argv[2] << ": " << failure.what() << '\n';
        return 1;
    }
    return 0;
}
