#pragma once

#include <QString>

namespace stripewell::platform {

// A printed page as the sample page sees it: a resolution, a document with pages, and text at
// a position in the device's pixels. The printer is one implementation; tests record.
class PageCanvas {
public:
    virtual ~PageCanvas() = default;

    // Device pixels per inch, across and down.
    virtual int DotsPerInchX() const = 0;
    virtual int DotsPerInchY() const = 0;

    virtual void BeginDocument(const QString& title) = 0;
    // Text with the top-left corner of its cell at (x, y).
    virtual void Text(int x, int y, const QString& family, int pointSize, const QString& text) = 0;
    // False when the document could not be finished (a printer that went away, a full disk).
    virtual bool EndDocument() = 0;
};

} // namespace stripewell::platform
