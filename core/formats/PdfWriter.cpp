// SPDX-License-Identifier: MIT
#include "formats/PdfWriter.h"

#include <cstdio>
#include <string>
#include <utility>

namespace stripewell::formats {

PdfWriter::PdfWriter(Sink sink)
    : m_sink(std::move(sink)) {
    // The second line's high bytes mark the file as binary for programs that guess.
    Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfWriter::Reserve() {
    if (m_offsets.size() == static_cast<std::size_t>(MostPdfObjects)) {
        m_passed = m_passed == PdfLimit::None ? PdfLimit::Objects : m_passed;
        return MostPdfObjects;
    }
    m_offsets.push_back(0);
    return static_cast<int>(m_offsets.size());
}

void PdfWriter::Object(int number, std::string_view body) {
    if (m_passed == PdfLimit::None && m_offset > MostPdfOffset) {
        m_passed = PdfLimit::Offset;
    }
    if (m_passed != PdfLimit::None) {
        return;
    }
    m_offsets[static_cast<std::size_t>(number) - 1] = m_offset;
    Put(std::to_string(number) + " 0 obj\n");
    Put(body);
    Put("\nendobj\n");
}

void PdfWriter::Finish(int catalog, std::optional<int> info) {
    if (m_passed != PdfLimit::None) {
        return;
    }
    const std::uint64_t xref = m_offset;
    Put("xref\n0 " + std::to_string(m_offsets.size() + 1) + "\n0000000000 65535 f \n");
    for (const std::uint64_t offset : m_offsets) {
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                      static_cast<unsigned long long>(offset));
        Put(entry);
    }
    Put("trailer\n<< /Size " + std::to_string(m_offsets.size() + 1) + " /Root " +
        std::to_string(catalog) + " 0 R" +
        (info ? " /Info " + std::to_string(*info) + " 0 R" : std::string()) + " >>\nstartxref\n" +
        std::to_string(xref) + "\n%%EOF\n");
}

void PdfWriter::Put(std::string_view bytes) {
    m_sink(bytes);
    m_offset += bytes.size();
}

} // namespace stripewell::formats
