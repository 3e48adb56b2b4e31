// SPDX-License-Identifier: MIT
#pragma once

#include <string>

namespace stripewell::samplepage {

// The lines of a text's ink, in device pixels down from the top of its cell: the first line
// with ink and the first line below the ink. Both 0 for a text without ink.
struct TextInk {
    int top = 0;
    int bottom = 0;
};

// A printed page as the sample page sees it: a resolution, a document with pages, and text at
// a position in the device's pixels. Texts are UTF-8. The printer is one implementation; tests
// record.
class PageCanvas {
public:
    virtual ~PageCanvas() = default;

    // Device pixels per inch, across and down.
    virtual int DotsPerInchX() const = 0;
    virtual int DotsPerInchY() const = 0;
    // Device pixels down the printable area; the page's origin is its top-left corner.
    virtual int PrintableHeight() const = 0;

    virtual void BeginDocument(const std::string& title) = 0;
    // Text with the top-left corner of its cell at (x, y).
    virtual void Text(int x, int y, const std::string& family, int pointSize,
                      const std::string& text) = 0;
    // Where the ink of that text would lie, measured from the font as Text would set it.
    virtual TextInk Ink(const std::string& family, int pointSize,
                        const std::string& text) const = 0;
    // False when the document could not be finished (a printer that went away, a full disk).
    virtual bool EndDocument() = 0;
};

} // namespace stripewell::samplepage
