// SPDX-License-Identifier: MIT
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace stripewell::formats {

// The cross-reference table gives each object's offset in ten digits, so no object may start
// further into the file; and PDF readers are only sure to take this many objects (the
// implementation limit the PDF reference gives).
inline constexpr std::uint64_t MostPdfOffset = 9'999'999'999;
inline constexpr int MostPdfObjects = 8'388'607;

// Which of the two a document would pass.
enum class PdfLimit { None, Objects, Offset };

// The frame of a PDF file: its header, numbered objects and the cross-reference table that
// finds them. Each piece is handed to the sink as it is made, so that only the objects' offsets
// stay in memory, however long the document. An object that would pass a limit is not written,
// nor is anything after it: the document would not be one.
class PdfWriter {
public:
    using Sink = std::function<void(std::string_view bytes)>;

    // Writes the header.
    explicit PdfWriter(Sink sink);

    // A number for an object written later; numbers run from 1.
    int Reserve();
    void Object(int number, std::string_view body);
    // The cross-reference table and the trailer, naming the catalog and the document
    // information when there is one.
    void Finish(int catalog, std::optional<int> info = std::nullopt);

    PdfLimit Passed() const { return m_passed; }
    std::uint64_t Size() const { return m_offset; } // bytes handed to the sink so far

private:
    void Put(std::string_view bytes);

    Sink m_sink;
    std::uint64_t m_offset = 0;           // bytes handed to the sink so far
    std::vector<std::uint64_t> m_offsets; // by object number - 1; 0 until written
    PdfLimit m_passed = PdfLimit::None;
};

} // namespace stripewell::formats
