#pragma once

#include <algorithm>
#include <string>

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

} // namespace stripewell::testing
