#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace stripewell::output {

// The frame of a PDF file: its header, numbered objects and the cross-reference table that
// finds them. Each piece is handed to the sink as it is made, so that only the objects' offsets
// stay in memory, however long the document.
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

private:
    void Put(std::string_view bytes);

    Sink m_sink;
    std::uint64_t m_offset = 0;           // bytes handed to the sink so far
    std::vector<std::uint64_t> m_offsets; // by object number - 1; 0 until written
};

} // namespace stripewell::output
