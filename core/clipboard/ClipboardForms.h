// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <string_view>

namespace stripewell::clipboard {

// What the copy puts on the clipboard: the same bar code as plain text, as RTF (text/rtf) and
// as HTML (text/html). The two rich forms carry the font family and point size, so a word
// processor shows the bar code at once; a program that takes only plain text shows the data
// string in its own font.
struct ClipboardForms {
    std::string plainText;
    std::string rtf;
    std::string html;
};

// data and family are UTF-8. The data string is printable ASCII in practice, but anything is
// escaped so that the documents stay well formed.
ClipboardForms MakeClipboardForms(std::string_view data, std::string_view family, int pointSize);

// A complete RTF document holding the text in the family at the size (\fs in half-points).
std::string ClipboardRtf(std::string_view data, std::string_view family, int pointSize);

// An HTML fragment: one span with the family and size as inline style that never wraps.
std::string ClipboardHtml(std::string_view data, std::string_view family, int pointSize);

} // namespace stripewell::clipboard
