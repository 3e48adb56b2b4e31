// SPDX-License-Identifier: MIT
#include "clipboard/ClipboardForms.h"

#include "text/Markup.h"

#include <cstdint>
#include <string>

namespace stripewell::clipboard {

namespace {

constexpr char32_t ReplacementCharacter = 0xFFFD;

// Decodes one UTF-8 sequence at text[i] and moves i past it; a malformed sequence yields
// U+FFFD and skips one byte.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    // The cast makes bytes from 0x80 up compare as large values rather than negative chars.
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int length = 0;
    char32_t code = 0;
    char32_t smallest = 0;
    // The lead byte gives the length: 110xxxxx for two bytes, 1110xxxx for three, 11110xxx for
    // four. smallest is the least code that length may carry, so an overlong form such as C0 80
    // for NUL is rejected below.
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
        smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
        smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
        smallest = 0x10000;
    } else {
        ++i;
        return ReplacementCharacter;
    }
    // A sequence cut short by the end of the text skips only its lead byte, so each byte after it
    // is decoded again on its own.
    if (i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return ReplacementCharacter;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return ReplacementCharacter;
        }
        // Each continuation byte adds six bits; E2 82 AC builds 0x2, then 0x82, then 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return ReplacementCharacter;
    }
    i += static_cast<std::size_t>(length);
    return code;
}

// \uN takes a signed 16-bit number; characters beyond the BMP go as a surrogate pair.
void AppendRtfUnicode(std::string& out, char32_t code) {
    const auto unit = [&out](std::uint16_t u) {
        out += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + '?';
    };
    // U+1F600 becomes 0xF600 after the subtraction, giving the pair D83D and DE00.
    if (code > 0xFFFF) {
        code -= 0x10000;
        unit(static_cast<std::uint16_t>(0xD800 + (code >> 10)));
        unit(static_cast<std::uint16_t>(0xDC00 + (code & 0x3FF)));
    } else {
        unit(static_cast<std::uint16_t>(code));
    }
}

std::string RtfText(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t code = NextCodePoint(text, i);
        // Backslash and braces are RTF syntax, and control codes go as \'hh; a tab, for example,
        // becomes \'09.
        if (code == '\\' || code == '{' || code == '}') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code < 0x20 || code == 0x7F) {
            out += "\\'";
            out += Hex[code >> 4];
            out += Hex[code & 0xF];
        } else if (code < 0x80) {
            out += static_cast<char>(code);
        } else {
            AppendRtfUnicode(out, code);
        }
    }
    return out;
}

// The family as a CSS string in single quotes, inside a double-quoted attribute.
std::string CssString(std::string_view text) {
    // O'Neil becomes 'O\'Neil'; ClipboardHtml still passes the result through MarkupText for the
    // attribute.
    std::string out = "'";
    for (const char c : text) {
        if (c == '\\' || c == '\'') {
            out += '\\';
        }
        out += c;
    }
    return out + "'";
}

} // namespace

// \fs counts half-points, so 12 points gives \fs24. The space after it ends the control word, so
// data starting with a digit is not read as part of the number.
std::string ClipboardRtf(std::string_view data, std::string_view family, int pointSize) {
    // \fnil leaves the font's own character set alone: our families map the ASCII codes.
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil " + RtfText(family) +
           ";}}\\uc1\\pard\\plain\\f0\\fs" + std::to_string(2 * pointSize) + ' ' + RtfText(data) +
           '}';
}

std::string ClipboardHtml(std::string_view data, std::string_view family, int pointSize) {
    return "<span style=\"font-family:" + MarkupText(CssString(family)) +
           ";font-size:" + std::to_string(pointSize) + "pt;white-space:pre\">" + MarkupText(data) +
           "</span>";
}

// The values follow the member order plainText, rtf, html.
ClipboardForms MakeClipboardForms(std::string_view data, std::string_view family, int pointSize) {
    return {std::string(data), ClipboardRtf(data, family, pointSize),
            ClipboardHtml(data, family, pointSize)};
}

} // namespace stripewell::clipboard
