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
