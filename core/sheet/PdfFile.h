// SPDX-License-Identifier: MIT
#pragma once

#include "files/AtomicFile.h"
#include "formats/PdfWriter.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace stripewell::sheet {

// A PDF file written object by object as a drawing goes on, so that a long document never sits
// in memory (the frame is formats::PdfWriter's). The file is written beside its name and takes it
// when its AtomicFile is committed, as every file we write.
class PdfFile {
public:
    PdfFile(const std::string& path, const files::WriteCall& write);
    PdfFile(const PdfFile&) = delete;
    PdfFile& operator=(const PdfFile&) = delete;

    // The first failure to write; the rest of the calls then do nothing.
    std::error_code Error() const { return m_error; }

    // A number for an object written later; numbers run from 1.
    int Reserve();
    void Object(int number, std::string_view body);
    // A stream object of the data, compressed; extra entries go into its dictionary.
    void Stream(int number, std::string_view entries, const std::string& data);
    // The cross-reference table and trailer, the file then complete but for its commit.
    std::error_code Finish(int catalog, int info);
    files::AtomicFile& File() { return m_file; }

    // The limit of the format that the document would have passed; nothing is written then.
    formats::PdfLimit Passed() const { return m_pdf.Passed(); }

private:
    void Put(std::string_view bytes);
    void Flush();

    files::AtomicFile m_file;
    std::string m_buffer; // not yet written to m_file
    std::error_code m_error;
    formats::PdfWriter m_pdf; // last: its header goes through Put as it is made
};

// A text string as PDF reads it: printable ASCII as a literal, anything else in UTF-16 with its
// byte order mark; bytes that are not UTF-8 become U+FFFD.
std::string PdfTextString(std::string_view utf8);

// The next code point of UTF-8 text from at, which it moves on; nothing for a byte that starts
// no well-formed sequence (at then moves one byte).
std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at);

} // namespace stripewell::sheet
