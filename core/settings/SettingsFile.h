// SPDX-License-Identifier: MIT
#pragma once

#include "settings/FileStore.h"

#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

namespace stripewell::settings {

// One value to write: the text as ReadString gives it back.
struct SettingWrite {
    std::string_view section;
    std::string_view key;
    std::string value;

    bool operator==(const SettingWrite&) const = default;

    static SettingWrite Integer(std::string_view section, std::string_view key, int value) {
        return {section, key, std::to_string(value)};
    }
    static SettingWrite Boolean(std::string_view section, std::string_view key, bool value) {
        return {section, key, value ? "1" : "0"};
    }
};

// Raised by a write that the file store refuses; the file is then unchanged.
class SettingsWriteError : public std::runtime_error {
public:
    explicit SettingsWriteError(const std::filesystem::path& file);
};

// An INI file read and written the way the Windows profile functions do it:
//
// - "[name]" opens a section and "key=value" holds a value. Names match without regard to ASCII
//   case; blanks around names and values are dropped, and so is one pair of matching double or
//   single quotes around a value. Lines that start with ";" are comments.
// - Only the first section of a name counts, for reads and for writes; a later section of the
//   same name is kept in the file but never looked at. Within a section the first line of a key
//   counts. A section exists only while it holds a key.
// - A value read is cut after 2047 bytes (earlier if the cut would split a UTF-8 character).
// - Every operation reads the file anew, and every write replaces the whole file at once. A
//   write changes only the value of the key's line, or adds the key at the end of its section,
//   or the section at the end of the file; every other byte stays. New lines take the file's
//   own line ending (CRLF when its first line ends so, else LF).
//
// Section and key names are the program's constants; a write with a name that could not be read
// back (empty, with blanks around it, a line break, "]" in a section or "=" in a key) is a
// programming error and raises std::invalid_argument.
class SettingsFile {
public:
    SettingsFile(std::filesystem::path file, FileStore& store);

    const std::filesystem::path& Path() const { return m_file; }

    bool SectionExists(std::string_view section) const;

    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view defaultValue) const;
    // Decimal with an optional sign, or "0x" and up to 32 bits of hexadecimal (0xFFFFFFFF is -1);
    // anything else gives the default.
    int ReadInteger(std::string_view section, std::string_view key, int defaultValue) const;
    // Read as an integer with the default 1 or 0; any integer other than 0 is true.
    bool ReadBool(std::string_view section, std::string_view key, bool defaultValue) const;

    // Each throws SettingsWriteError when the store refuses the write.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // Writes every value, in order, with one replacement of the file: afterwards the file holds
    // all of them or, when the write is refused (SettingsWriteError), none.
    void WriteAll(std::span<const SettingWrite> writes);

    // Whether a value written reads back as it was: no line break, no blanks or quotes around
    // it, no longer than a read keeps.
    static bool ReadsBack(std::string_view value);

private:
    std::filesystem::path m_file;
    FileStore& m_store;
};

} // namespace stripewell::settings
