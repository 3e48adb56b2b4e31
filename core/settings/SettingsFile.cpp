// SPDX-License-Identifier: MIT
#include "settings/SettingsFile.h"

#include "text/SingleLine.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace stripewell::settings {
namespace {

// The longest value a read gives back, in bytes. CutToMaxLength may stop up to three bytes sooner
// so as not to split a UTF-8 character, and ReadsBack uses the same limit.
constexpr std::size_t MaxValueLength = 2047;

// These are the blanks that Trim drops. '\n' is not among them because LineAt has already split
// the text on it.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    return text;
}

std::string_view Trim(std::string_view text) {
    text = TrimLeft(text);
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// The offsets index the whole file text, so WithValue can cut and splice the text at a line's
// edges.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;  // before the line ending
    std::size_t next = 0; // after the line ending; equals end on a last line without one
};

// Reads the line that starts at begin. A CR just before the LF belongs to the ending, not the
// content: "a=1\r\n" at 0 gives end 3 and next 5. A CR anywhere else stays in the content.
Line LineAt(std::string_view text, std::size_t begin) {
    const std::size_t newline = text.find('\n', begin);
    if (newline == std::string_view::npos) {
        // A last line without LF ends at the text's end with next equal to end, which WithValue
        // tests to know whether a line ending must be added.
        return {begin, text.size(), text.size()};
    }
    std::size_t end = newline;
    if (end > begin && text[end - 1] == '\r') {
        --end;
    }
    return {begin, end, newline + 1};
}

// The first line alone decides the style. Text whose first LF has a CR before it gives CRLF;
// anything else, including an empty text or one without any LF, gives LF.
std::string_view LineEnding(std::string_view text) {
    const std::size_t newline = text.find('\n');
    return newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n"
                                                                                         : "\n";
}

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    std::string_view name;
    std::size_t valueOffset = 0; // of a key line: where its value starts, blanks skipped
};

// Sorts a line into a header, a key or anything else. A header needs '[' first after leading
// blanks and a ']' somewhere, and text after the ']' is ignored. A '[' line without ']' can still
// be a key if it holds '='. A key's name is everything before the first '=', trimmed, so "  Left =
// 5" names Left with its value at offset 9.
ParsedLine ParseLine(std::string_view line) {
    const std::string_view body = TrimLeft(line);
    if (body.empty() || body.front() == ';') {
        return {};
    }
    if (body.front() == '[') {
        const std::size_t close = body.find(']');
        if (close != std::string_view::npos) {
            return {LineKind::Section, Trim(body.substr(1, close - 1)), 0};
        }
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    const std::string_view name = Trim(line.substr(0, equals));
    if (name.empty()) {
        return {};
    }
    // The offset skips the blanks after '=', so WithValue keeps "key = " as written and replaces
    // only what follows it.
    std::size_t valueOffset = equals + 1;
    while (valueOffset < line.size() && IsBlank(line[valueOffset])) {
        ++valueOffset;
    }
    return {LineKind::Key, name, valueOffset};
}

// Holds what one pass of Find learns about a section. lastFilledLine is where WithValue adds a
// missing key, so blank lines that end a section stay after the new key, before the next header.
// keyLine stays empty when the key is absent or none was asked for.
struct Lookup {
    bool sectionFound = false;
    bool sectionHasKey = false;
    Line lastFilledLine; // the header or the section's last line that is not blank
    std::optional<Line> keyLine;
    std::size_t valueOffset = 0;
};

// Only the first section of the name is looked at; a key is looked for only when one is given.
Lookup Find(std::string_view text, std::string_view section, std::string_view key) {
    Lookup found;
    bool inside = false;
    // begin moves to line.next, so a text ending in LF yields no empty line after it and the loop
    // stops there.
    for (std::size_t begin = 0; begin < text.size();) {
        const Line line = LineAt(text, begin);
        begin = line.next;
        // The content excludes the line ending, so ParseLine never sees the CR of a CRLF file.
        const std::string_view content = text.substr(line.begin, line.end - line.begin);
        const ParsedLine parsed = ParseLine(content);
        if (parsed.kind == LineKind::Section) {
            // The section ends at the next header of any name, even its own, so a repeated section
            // is never read.
            if (inside) {
                break;
            }
            if (SameIgnoringCase(parsed.name, section)) {
                inside = true;
                found.sectionFound = true;
                found.lastFilledLine = line;
            }
            continue;
        }
        if (!inside) {
            continue;
        }
        // Comment lines count as filled too, so a new key goes after a section's trailing comment.
        if (!Trim(content).empty()) {
            found.lastFilledLine = line;
        }
        if (parsed.kind == LineKind::Key) {
            found.sectionHasKey = true;
            // Only the first line of the key is taken; later duplicates only count toward
            // sectionHasKey.
            if (!found.keyLine && !key.empty() && SameIgnoringCase(parsed.name, key)) {
                found.keyLine = line;
                found.valueOffset = parsed.valueOffset;
            }
        }
    }
    return found;
}

// Removes one pair of matching quotes and no more. A value quoted as 'a' gives a, while a value
// with a double quote at one end and a single quote at the other stays as it is, and so does one
// quote character alone.
std::string_view StripQuotes(std::string_view value) {
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == '"' || value.front() == '\'')) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A byte of the form 10xxxxxx continues a UTF-8 character; it never starts one.
bool IsUtf8Continuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// How many bytes the UTF-8 character that starts with this byte takes; 1 for anything else.
std::size_t Utf8Length(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
}

// Cuts at 2047 bytes unless that cut splits a character. It steps back over at most three
// continuation bytes to the character's lead, and cuts before the lead when the character would
// run past the limit. With a three-byte character at bytes 2045 to 2047, lead stops at 2045; 2045
// plus 3 exceeds 2047, so the value is cut to 2045 bytes. When byte 2047 is not a continuation
// byte, the cut stays at 2047.
std::string_view CutToMaxLength(std::string_view value) {
    if (value.size() <= MaxValueLength) {
        return value;
    }
    std::size_t lead = MaxValueLength;
    while (lead > 0 && MaxValueLength - lead < 3 && IsUtf8Continuation(value[lead])) {
        --lead;
    }
    const bool splitsCharacter = lead + Utf8Length(value[lead]) > MaxValueLength;
    return value.substr(0, lead < MaxValueLength && splitsCharacter ? lead : MaxValueLength);
}

// The value runs from the offset after '=' and its blanks to the line's end. It is trimmed first
// and its quotes stripped second, so blanks inside quotes survive. An empty value gives an empty
// text; only a missing section or key gives nullopt.
std::optional<std::string_view> FindValue(std::string_view text, std::string_view section,
                                          std::string_view key) {
    const Lookup found = Find(text, section, key);
    if (!found.keyLine) {
        return std::nullopt;
    }
    const Line& line = *found.keyLine;
    const std::string_view value =
        text.substr(line.begin + found.valueOffset, line.end - line.begin - found.valueOffset);
    return CutToMaxLength(StripQuotes(Trim(value)));
}

// -1 marks a character that is not a hex digit.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Takes two forms. "0x" followed by at least one digit reads values up to 0xFFFFFFFF as 32 bits,
// so 0x80000000 gives the lowest int; the check after each digit stops the 64-bit sum well before
// it could overflow. Otherwise the text is an optional sign and decimal digits. "0x" alone, a lone
// sign, blanks or any other character give nullopt.
std::optional<int> ParseInteger(std::string_view text) {
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        std::uint64_t value = 0;
        for (char c : text.substr(2)) {
            const int digit = HexDigitValue(c);
            if (digit < 0) {
                return std::nullopt;
            }
            value = value * 16 + static_cast<std::uint64_t>(digit);
            if (value > 0xFFFFFFFFu) {
                return std::nullopt;
            }
        }
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    // A negative number may reach one further than a positive one, as int's range does:
    // -2147483648 is accepted and 2147483648 is not.
    const std::int64_t limit = negative ? 2147483648LL : 2147483647LL;
    std::int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
        if (value > limit) {
            return std::nullopt;
        }
    }
    return static_cast<int>(negative ? -value : value);
}

// A name is storable when it is non-empty, has no blank at either end (a read would trim it away),
// and holds none of the forbidden characters.
bool IsStorableName(std::string_view name, std::string_view forbidden) {
    return !name.empty() && Trim(name).size() == name.size() &&
           name.find_first_of(forbidden) == std::string_view::npos;
}

// A ']' in a section name would close the header early, and an '=' in a key would split it. A key
// starting with '[' or ';' could read as a header or a comment. An empty key is rejected by
// IsStorableName before key.front() is reached.
void CheckNames(std::string_view section, std::string_view key) {
    using namespace std::string_view_literals;
    if (!IsStorableName(section, "\r\n]"sv) || !IsStorableName(key, "\r\n="sv) ||
        key.front() == '[' || key.front() == ';') {
        throw std::invalid_argument("Section or key name cannot be stored in an INI file");
    }
}

// Requires text that ends with LF. It drops that ending and any CR before it, then tells whether
// the line before is blank: "a=1\n" gives false, while "a=1\n\n" and a lone line ending give true.
bool EndsWithBlankLine(std::string_view text) {
    // text ends with a line ending here
    text.remove_suffix(1);
    if (!text.empty() && text.back() == '\r') {
        text.remove_suffix(1);
    }
    const std::size_t newline = text.rfind('\n');
    const std::string_view last =
        newline == std::string_view::npos ? text : text.substr(newline + 1);
    return Trim(last).empty();
}

// Builds the new text in one of three ways. When the key is found, only its value changes. When
// only the section is found, the new key goes after the section's last filled line. When neither
// is found, the section and key go at the file's end.
std::string WithValue(std::string_view text, std::string_view section, std::string_view key,
                      std::string_view value) {
    const Lookup found = Find(text, section, key);
    const std::string_view eol = LineEnding(text);
    std::string result;
    result.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    if (found.keyLine) {
        const Line& line = *found.keyLine;
        // Everything before the value, including the name, the '=' and the blanks after it, stays
        // as written. The old value is replaced up to the line's end, so old trailing blanks or
        // quotes go, and the line ending and the rest of the file follow unchanged.
        result.append(text.substr(0, line.begin + found.valueOffset));
        result.append(value);
        result.append(text.substr(line.end));
        return result;
    }
    if (found.sectionFound) {
        const Line& after = found.lastFilledLine;
        result.append(text.substr(0, after.next));
        // The last filled line was the file's last line and had no ending, so one is added before
        // the new key.
        if (after.next == after.end) {
            result.append(eol);
        }
        result.append(key).append("=").append(value).append(eol);
        result.append(text.substr(after.next));
        return result;
    }
    result.append(text);
    // A non-empty file first gets a final line ending, then a blank line, so "[A]\nk=1" becomes
    // "[A]\nk=1\n\n" before the new header. An empty file gets the header on its first line.
    if (!result.empty()) {
        if (result.back() != '\n') {
            result.append(eol);
        }
        if (!EndsWithBlankLine(result)) {
            result.append(eol);
        }
    }
    result.append("[").append(section).append("]").append(eol);
    result.append(key).append("=").append(value).append(eol);
    return result;
}

} // namespace

SettingsWriteError::SettingsWriteError(const std::filesystem::path& file)
    : std::runtime_error("Unable to write to " + file.string()) {}

// The store is held by reference, so it must outlive this object.
SettingsFile::SettingsFile(std::filesystem::path file, FileStore& store)
    : m_file(std::move(file))
    , m_store(store) {}

// Runs the value through what a write and then a read do to it, and compares the result. Any
// change, whether from a line break, outer blanks or quotes, or length, means the file would give
// back something else.
bool SettingsFile::ReadsBack(std::string_view value) {
    return CutToMaxLength(StripQuotes(Trim(SingleLine(value)))) == value;
}

// A missing file, a missing header, and a header with no key line under it all give false. The
// empty key makes Find look for the section alone.
bool SettingsFile::SectionExists(std::string_view section) const {
    const std::optional<std::string> text = m_store.Read(m_file);
    return text && Find(*text, section, {}).sectionHasKey;
}

// A missing file or key gives the default; a key that is present with an empty value gives the
// empty text instead.
std::string SettingsFile::ReadString(std::string_view section, std::string_view key,
                                     std::string_view defaultValue) const {
    const std::optional<std::string> text = m_store.Read(m_file);
    if (!text) {
        return std::string(defaultValue);
    }
    return std::string(FindValue(*text, section, key).value_or(defaultValue));
}

// Text that ParseInteger rejects, such as "12abc" or "1.5", gives the default just as a missing
// key does.
int SettingsFile::ReadInteger(std::string_view section, std::string_view key,
                              int defaultValue) const {
    const std::optional<std::string> text = m_store.Read(m_file);
    if (!text) {
        return defaultValue;
    }
    const std::optional<std::string_view> value = FindValue(*text, section, key);
    if (!value) {
        return defaultValue;
    }
    return ParseInteger(*value).value_or(defaultValue);
}

bool SettingsFile::ReadBool(std::string_view section, std::string_view key,
                            bool defaultValue) const {
    // A stored "2" or "-1" reads as true.
    return ReadInteger(section, key, defaultValue ? 1 : 0) != 0;
}

// Goes through WriteAll with a one-element span, so a single value gets the same name check,
// line-break removal and whole-file replacement.
void SettingsFile::WriteString(std::string_view section, std::string_view key,
                               std::string_view value) {
    const SettingWrite write{section, key, std::string(value)};
    WriteAll({&write, 1});
}

void SettingsFile::WriteAll(std::span<const SettingWrite> writes) {
    for (const SettingWrite& write : writes) {
        // Every name is checked before the file is read, so one bad name throws with nothing
        // written.
        CheckNames(write.section, write.key);
    }
    std::string text = m_store.Read(m_file).value_or(std::string());
    // Each write edits the text the previous one left. A later write therefore sees a section an
    // earlier one added, and of two writes to the same key the later value stays. An empty span
    // still rewrites the file as it was read.
    for (const SettingWrite& write : writes) {
        // A line break in a value would end the line early and let the rest of the value pass
        // for a key or a section.
        text = WithValue(text, write.section, write.key, SingleLine(write.value));
    }
    if (!m_store.WriteAtomically(m_file, text)) {
        throw SettingsWriteError(m_file);
    }
}

void SettingsFile::WriteInteger(std::string_view section, std::string_view key, int value) {
    // std::to_string gives plain decimal, which ReadInteger parses back to the same int, the
    // lowest int included.
    WriteString(section, key, std::to_string(value));
}

void SettingsFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

} // namespace stripewell::settings
