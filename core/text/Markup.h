// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace stripewell {

// The text as the content of an HTML or XML element or a double-quoted attribute.
inline std::string MarkupText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace stripewell
