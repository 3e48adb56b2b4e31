#include "cli/Csv.h"

namespace stripewell::cli {

bool CsvReader::Next(std::vector<std::string>& fields) {
    fields.clear();
    if (!m_started) {
        m_started = true;
        if (m_in.peek() == 0xEF) {
            char bom[3] = {};
            m_in.read(bom, 3);
            if (std::string_view(bom, static_cast<std::size_t>(m_in.gcount())) != "\xEF\xBB\xBF") {
                m_in.clear();
                m_in.seekg(0);
            }
        }
    }
    int c = m_in.get();
    if (c == std::char_traits<char>::eof()) {
        return false;
    }
    m_recordLine = m_line;
    std::string field;
    bool quoted = false;
    for (;; c = m_in.get()) {
        if (c == std::char_traits<char>::eof()) {
            break;
        }
        if (quoted) {
            if (c == '"') {
                if (m_in.peek() == '"') {
                    m_in.get();
                    field += '"';
                } else {
                    quoted = false;
                }
            } else {
                m_line += c == '\n' ? 1 : 0;
                field += static_cast<char>(c);
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.push_back(std::move(field));
            field.clear();
        } else if (c == '\n') {
            ++m_line;
            break;
        } else if (c == '\r' && m_in.peek() == '\n') {
            continue;
        } else {
            field += static_cast<char>(c);
        }
    }
    fields.push_back(std::move(field));
    return true;
}

std::string CsvField(std::string_view text) {
    const bool plain = text.find_first_of(",\"\r\n") == std::string_view::npos &&
                       (text.empty() || (text.front() != ' ' && text.back() != ' '));
    if (plain) {
        return std::string(text);
    }
    std::string out = "\"";
    for (const char c : text) {
        out += c;
        if (c == '"') {
            out += '"';
        }
    }
    return out + '"';
}

} // namespace stripewell::cli
