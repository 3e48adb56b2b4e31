// SPDX-License-Identifier: MIT
#include "sheet/PdfFile.h"

#include "drawing/GlyphOutline.h"

#include <optional>

namespace stripewell::sheet {

namespace {

constexpr std::size_t FlushAt = 1 << 16;

} // namespace

PdfFile::PdfFile(const std::string& path, const files::WriteCall& write)
    : m_file(path, write)
    , m_pdf([this](std::string_view bytes) { Put(bytes); }) {
    m_error = m_file.Error();
}

int PdfFile::Reserve() {
    return m_pdf.Reserve();
}

void PdfFile::Object(int number, std::string_view body) {
    m_pdf.Object(number, body);
}

void PdfFile::Stream(int number, std::string_view entries, const std::string& data) {
    std::string packed;
    // zlib fails only on a bad argument; the data would then go in as it is.
    const bool compressed = !drawing::DeflateForPdf(data, packed, 6);
    std::string body = "<< /Length " + std::to_string(compressed ? packed.size() : data.size()) +
                       (compressed ? " /Filter /FlateDecode" : "");
    if (!entries.empty()) {
        body += ' ';
        body += entries;
    }
    body += " >>\nstream\n";
    body += compressed ? packed : data;
    body += "\nendstream";
    m_pdf.Object(number, body);
}

std::error_code PdfFile::Finish(int catalog, int info) {
    m_pdf.Finish(catalog, info);
    Flush();
    return m_error;
}

void PdfFile::Put(std::string_view bytes) {
    m_buffer += bytes;
    if (m_buffer.size() >= FlushAt) {
        Flush();
    }
}

void PdfFile::Flush() {
    if (!m_error) {
        m_error = m_file.Write(m_buffer.data(), m_buffer.size());
    }
    m_buffer.clear();
}

std::optional<char32_t> NextCodePoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
        least = 0x10000;
    } else {
        ++at;
        return std::nullopt;
    }
    if (at + static_cast<std::size_t>(length) > text.size()) {
        ++at;
        return std::nullopt;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) {
            ++at;
            return std::nullopt;
        }
        code = code << 6 | (next & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return std::nullopt;
    }
    at += static_cast<std::size_t>(length);
    return code;
}

std::string PdfTextString(std::string_view utf8) {
    bool plain = true;
    for (const char c : utf8) {
        plain = plain && c >= 0x20 && c < 0x7F;
    }
    if (plain) {
        std::string literal = "(";
        for (const char c : utf8) {
            if (c == '(' || c == ')' || c == '\\') {
                literal += '\\';
            }
            literal += c;
        }
        return literal + ")";
    }
    std::string hex = "<FEFF";
    const auto unit = [&hex](unsigned value) {
        char digits[8];
        std::snprintf(digits, sizeof digits, "%04X", value);
        hex += digits;
    };
    for (std::size_t at = 0; at < utf8.size();) {
        const char32_t code = NextCodePoint(utf8, at).value_or(0xFFFD);
        if (code >= 0x10000) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(static_cast<unsigned>(code));
        }
    }
    return hex + ">";
}

} // namespace stripewell::sheet
