// SPDX-License-Identifier: MIT
#pragma once

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace stripewell::testing {

// Standard error without the warnings of a module under 80 % magnification, which every small
// point size gives.
inline std::string WithoutMagnificationWarnings(const std::string& err) {
    std::string kept;
    std::size_t start = 0;
    while (start < err.size()) {
        const std::size_t end = std::min(err.find('\n', start), err.size() - 1) + 1;
        const std::string line = err.substr(start, end - start);
        if (line.find("; under 80% scanners may not read it") == std::string::npos) {
            kept += line;
        }
        start = end;
    }
    return kept;
}

// A product sheet as a spreadsheet saves it in a European locale: fields separated by
// semicolons, a decimal comma, a quoted field holding the separator and quotes (LibreOffice's
// "Text CSV" with options 59,34,76), and columns neither batch nor sheet uses.
inline const std::string ProductSheetWithSemicolons =
    "type;number;name;price;Description\n"
    "A;71234567890;Cheddar;3,50;\"Cheese; aged \"\"extra\"\"\"\n"
    "E;4252614;;1;\n"
    "A;36000291452;;12;Milk\n";

// The same sheet separated by tabs, its quoted field keeping its semicolon.
inline std::string ProductSheetWithTabs() {
    std::string tabs = ProductSheetWithSemicolons;
    std::ranges::replace(tabs, ';', '\t');
    tabs.replace(tabs.find("Cheese\t"), 7, "Cheese;");
    return tabs;
}

// The text's lines, without their line ends.
inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

} // namespace stripewell::testing
