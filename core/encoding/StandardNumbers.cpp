// SPDX-License-Identifier: MIT
#include "encoding/StandardNumbers.h"

#include "encoding/CleanDigits.h"

#include <vector>

namespace stripewell {

namespace {

// One character of UTF-8 text and its length in bytes; a byte that starts no well-formed
// character is one character of its own, U+FFFD.
std::pair<char32_t, std::size_t> NextCharacter(std::string_view text) {
    // The text must not be empty, since the lead byte is read unchecked; ReadTyped calls this only
    // while text remains.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    // Lead bytes 0xC0 and 0xC1 could start only overlong two-byte forms, and 0xF5 and up would
    // pass U+10FFFF, so they fall to the else and give U+FFFD.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        c = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        c = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return {0xFFFD, 1};
    }
    // A sequence cut short by the end of the text consumes only its lead byte, so the bytes after
    // it are read again as characters of their own.
    if (text.size() < length) {
        return {0xFFFD, 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return {0xFFFD, 1};
        }
        c = (c << 6) | (byte(i) & 0x3F);
    }
    // least turns away overlong three- and four-byte forms, and the surrogates U+D800 to U+DFFF
    // are no characters in UTF-8.
    if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        return {0xFFFD, 1};
    }
    return {c, length};
}

// Only the text's lowercase ASCII letters are folded, so word must be given in upper case: "isbn"
// matches "ISBN".
bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) {
        return false;
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != word[i]) {
            return false;
        }
    }
    return true;
}

// The digits and Xs of a typed ISBN or ISSN, and where hyphens or spaces parted them.
struct TypedNumber {
    std::string characters;
    std::vector<std::size_t> positions; // of each character in the text, counted from 1
    std::vector<std::size_t> breaks;    // characters that follow a hyphen or space, the first not
    // Set, with kind Character, when a character other than a digit, X, x, hyphen or space is met;
    // reading stops there.
    Refusal refusal;
};

// Reads the text after the optional word (and, for an ISBN, "-10" or "-13" after it) and an
// optional colon.
TypedNumber ReadTyped(std::string_view text, std::string_view word, NumberKind number) {
    TypedNumber typed;
    std::size_t position = 0;
    const auto skip = [&](std::size_t bytes) {
        position += bytes; // all ASCII
        text.remove_prefix(bytes);
    };
    const auto skipSpaces = [&] {
        while (!text.empty() && text.front() == ' ') {
            skip(1);
        }
    };
    skipSpaces();
    // Without the word, the text is read from its first non-space character, and a colon there is
    // refused as a Character.
    if (StartsWithWord(text, word)) {
        skip(word.size());
        // The "-10" or "-13" is dropped only when the text, a space or a colon ends it. In
        // "ISBN-1034567890" it stays, and the hyphen reads as a separator, leaving the ten digits
        // 1034567890.
        if (number == NumberKind::Isbn &&
            (StartsWithWord(text, "-10") || StartsWithWord(text, "-13")) &&
            (text.size() == 3 || text[3] == ' ' || text[3] == ':')) {
            skip(3);
        }
        skipSpaces();
        if (!text.empty() && text.front() == ':') {
            skip(1);
        }
    }
    bool parted = false;
    while (!text.empty()) {
        const auto [c, bytes] = NextCharacter(text);
        ++position;
        text.remove_prefix(bytes);
        if (c == '-' || c == ' ') {
            // A separator before any digit records nothing, and a run of separators records one
            // break, at the index of the next character kept.
            parted = !typed.characters.empty();
            continue;
        }
        if ((c >= '0' && c <= '9') || c == 'X' || c == 'x') {
            if (parted) {
                typed.breaks.push_back(typed.characters.size());
                parted = false;
            }
            typed.characters += c == 'x' ? 'X' : static_cast<char>(c);
            typed.positions.push_back(position);
            continue;
        }
        // position counts every character read, the skipped prefix included, so in "ISBN 12a" the
        // a is reported at 8.
        typed.refusal.kind = RefusalKind::Character;
        typed.refusal.number = number;
        typed.refusal.character = c;
        typed.refusal.position = position;
        return typed;
    }
    return typed;
}

// The first X that is not the last of exactly `length` characters, refused.
Refusal MisplacedX(const TypedNumber& typed, std::size_t length, NumberKind number) {
    Refusal refusal;
    for (std::size_t i = 0; i < typed.characters.size(); ++i) {
        // An X passes only as the last of exactly length characters; an ISBN is checked against
        // 10, so any X in a 13-character ISBN is refused.
        if (typed.characters[i] == 'X' && (i + 1 != length || typed.characters.size() != length)) {
            refusal.kind = RefusalKind::XNotCheckDigit;
            refusal.number = number;
            refusal.position = typed.positions[i];
            break;
        }
    }
    return refusal;
}

Refusal WrongCheck(NumberKind number, std::string checked, char typedCheck, char neededCheck) {
    Refusal refusal;
    refusal.kind = RefusalKind::CheckDigit;
    refusal.number = number;
    refusal.checked = std::move(checked);
    refusal.typedCheck = typedCheck;
    refusal.neededCheck = neededCheck;
    return refusal;
}

Refusal WrongLength(RefusalKind kind, NumberKind number, std::size_t given) {
    Refusal refusal;
    refusal.kind = kind;
    refusal.number = number;
    refusal.given = given;
    return refusal;
}

// The characters with a hyphen before each break.
std::string Hyphenated(std::string_view characters, const std::vector<std::size_t>& breaks) {
    std::string out;
    std::size_t next = 0;
    // breaks holds ascending indices into characters, so one pass with next walking them puts each
    // hyphen just before its character.
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (next < breaks.size() && breaks[next] == i) {
            out += '-';
            ++next;
        }
        out += characters[i];
    }
    return out;
}

} // namespace

char Mod11CheckCharacter(std::string_view digits) {
    int sum = 0;
    int weight = static_cast<int>(digits.size()) + 1;
    for (const char c : digits) {
        sum += DigitValue(c) * weight--;
    }
    // For ISSN 0317847 the weighted sum is 120, 120 % 11 is 10, and 11 - 10 gives 1. A sum
    // divisible by 11 gives 0 through the outer % 11 rather than 11.
    const int check = (11 - sum % 11) % 11;
    return check == 10 ? 'X' : static_cast<char>('0' + check);
}

IsbnReading ReadIsbn(std::string_view text) {
    IsbnReading reading;
    TypedNumber typed = ReadTyped(text, "ISBN", NumberKind::Isbn);
    const std::string& c = typed.characters;
    // Refusals are tried in order: a bad character, nothing typed, a wrong length, a misplaced X,
    // and then the prefix or check digit.
    if (typed.refusal) {
        reading.refusal = std::move(typed.refusal);
    } else if (c.empty()) {
        reading.refusal.kind = RefusalKind::NoNumber;
        reading.refusal.number = NumberKind::Isbn;
    } else if (c.size() != 10 && c.size() != 13) {
        reading.refusal = WrongLength(RefusalKind::IsbnLength, NumberKind::Isbn, c.size());
    } else if (Refusal x = MisplacedX(typed, 10, NumberKind::Isbn10)) {
        reading.refusal = std::move(x);
    } else if (c.size() == 10) {
        // An ISBN-10's own check character, possibly X, is only verified. The number printed is
        // 978, those nine digits and the EAN check digit of the twelve.
        const std::string nine = c.substr(0, 9);
        if (const char check = Mod11CheckCharacter(nine); c.back() != check) {
            reading.refusal = WrongCheck(NumberKind::Isbn10, nine, c.back(), check);
            return reading;
        }
        const std::string twelve = "978" + nine;
        const char check = static_cast<char>('0' + EanCheckDigit(twelve));
        reading.isbn.digits = twelve + check;
        if (!typed.breaks.empty()) {
            // breaks index the ten typed characters, and nine digits plus the new check are again
            // ten, so they still line up: "0-306-40615-2" becomes "978-0-306-40615-" and the new
            // check digit.
            reading.isbn.hyphenated = "978-" + Hyphenated(nine + check, typed.breaks);
        }
    } else if (const std::string prefix = c.substr(0, 3); prefix != "978" && prefix != "979") {
        reading.refusal.kind = RefusalKind::IsbnPrefix;
        reading.refusal.number = NumberKind::Isbn13;
        reading.refusal.prefix = prefix;
    } else {
        const std::string twelve = c.substr(0, 12);
        if (const char check = static_cast<char>('0' + EanCheckDigit(twelve)); c.back() != check) {
            reading.refusal = WrongCheck(NumberKind::Isbn13, twelve, c.back(), check);
            return reading;
        }
        reading.isbn.digits = c;
        if (!typed.breaks.empty()) {
            reading.isbn.hyphenated = Hyphenated(c, typed.breaks);
        }
    }
    return reading;
}

std::string IsbnLine(const Isbn& isbn) {
    return "ISBN " + (isbn.hyphenated.empty() ? isbn.digits : isbn.hyphenated);
}

EanResult EncodeIsbn(std::string_view text, const AddOn& addOn) {
    const IsbnReading reading = ReadIsbn(text);
    // A refusal from reading is passed on unchanged; otherwise EncodeEan13 makes the symbol, and
    // only a success gets the ISBN line.
    if (!reading) {
        EanResult result;
        result.refusal = reading.refusal;
        return result;
    }
    EanResult result = EncodeEan13(reading.isbn.digits, addOn);
    if (result) {
        result.code.line = IsbnLine(reading.isbn);
    }
    return result;
}

IssnReading ReadIssn(std::string_view text) {
    IssnReading reading;
    TypedNumber typed = ReadTyped(text, "ISSN", NumberKind::Issn);
    const std::string& c = typed.characters;
    if (typed.refusal) {
        reading.refusal = std::move(typed.refusal);
    } else if (c.empty()) {
        reading.refusal.kind = RefusalKind::NoNumber;
        reading.refusal.number = NumberKind::Issn;
    } else if (c.size() != 8) {
        reading.refusal = WrongLength(RefusalKind::IssnLength, NumberKind::Issn, c.size());
    } else if (Refusal x = MisplacedX(typed, 8, NumberKind::Issn)) {
        reading.refusal = std::move(x);
    } else if (const char check = Mod11CheckCharacter(c.substr(0, 7)); c.back() != check) {
        reading.refusal = WrongCheck(NumberKind::Issn, c.substr(0, 7), c.back(), check);
    } else {
        reading.issn.characters = c;
        // Only whether any break was typed is kept; IssnLine puts its one hyphen after the fourth
        // character, wherever the typed ones were.
        reading.issn.hyphenated = !typed.breaks.empty();
    }
    return reading;
}

std::string IssnLine(const Issn& issn) {
    const std::string_view c = issn.characters;
    return "ISSN " + std::string(c.substr(0, 4)) + (issn.hyphenated ? "-" : "") +
           std::string(c.substr(4));
}

EanResult EncodeIssn(std::string_view text, std::string_view variantText, const AddOn& issue) {
    EanResult result;
    const IssnReading reading = ReadIssn(text);
    if (!reading) {
        result.refusal = reading.refusal;
        return result;
    }
    std::string variant = CleanDigits(variantText);
    // A variant with no digits becomes 00; any count other than 2 is refused with the count of
    // digits found.
    if (variant.empty()) {
        variant = "00";
    } else if (variant.size() != 2) {
        result.refusal =
            WrongLength(RefusalKind::IssnVariantLength, NumberKind::Issn, variant.size());
        return result;
    }
    // 977, the ISSN's seven digits and the two variant digits make the twelve digits EncodeEan13
    // is given; the ISSN's own check character is left out.
    result = EncodeEan13("977" + reading.issn.characters.substr(0, 7) + variant, issue);
    if (result) {
        result.code.line = IssnLine(reading.issn);
    }
    return result;
}

} // namespace stripewell
