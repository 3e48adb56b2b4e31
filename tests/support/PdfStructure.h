// SPDX-License-Identifier: MIT
#pragma once

#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>

namespace stripewell::testing {

// Each object the cross-reference table lists starts at its offset, and startxref, on the
// file's last lines, finds the table.
inline ::testing::AssertionResult CrossReferencesHit(const std::string& pdf) {
    std::smatch match;
    const long start = std::regex_search(pdf, match, std::regex("startxref\\n(\\d+)\\n%%EOF\\n$"))
                           ? std::stol(match[1])
                           : -1;
    if (start < 0 || pdf.compare(static_cast<std::size_t>(start), 5, "xref\n") != 0) {
        return ::testing::AssertionFailure() << "startxref " << start << " misses the table";
    }
    std::istringstream table(pdf.substr(static_cast<std::size_t>(start) + 5));
    int first = 0;
    int count = 0;
    table >> first >> count;
    std::string offset;
    std::string generation;
    std::string use;
    table >> offset >> generation >> use; // object 0, the head of the free list
    for (int object = 1; object < count; ++object) {
        table >> offset >> generation >> use;
        const std::string header = std::to_string(object) + " 0 obj\n";
        if (use != "n" || pdf.compare(std::stoul(offset), header.size(), header) != 0) {
            return ::testing::AssertionFailure()
                   << "object " << object << " is not at offset " << offset;
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace stripewell::testing
