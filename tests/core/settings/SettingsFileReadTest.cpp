// SPDX-License-Identifier: MIT
#include "settings/SettingsFile.h"
#include "tests/support/FakeFileStore.h"

#include <climits>
#include <gtest/gtest.h>
#include <string>

namespace stripewell::settings {
namespace {

using namespace std::string_literals;
using testing::FakeFileStore;

const std::filesystem::path File = "/home/user/Documents/Tallon/stripewelltips.ini";

// A new store and SettingsFile for each call keeps cases independent. The "<default>" result shows
// that the key was not found.
std::string ReadFrom(const std::string& content, const char* section, const char* key) {
    FakeFileStore store;
    store.SetFile(File, content);
    return SettingsFile(File, store).ReadString(section, key, "<default>");
}

// Rules shown by these cases: names match without regard to case, and blanks around names and
// values are trimmed. One matching pair of quotes is then removed; a lone or mismatched quote is
// kept. The first of two equal keys wins, and only the first section with a name is searched.
// Lines before any header, lines starting with ';' and lines without a key or '=' are skipped.
// "[Tips" is no header, so Data=1 still belongs to Settings. NUL and non-UTF-8 bytes pass through
// unchanged.
TEST(SettingsFileRead, Strings) {
    const struct {
        std::string content;
        const char* section;
        const char* key;
        std::string expected;
    } cases[] = {
        {"[Settings]\nData=123\n", "Settings", "Data", "123"},
        {"[SETTINGS]\ndata=1\n", "Settings", "DATA", "1"},
        {"[Settings]\nData=AbC\n", "settings", "data", "AbC"},
        {"  [ Settings ]  \n  Data  =  a b  \n", "Settings", "Data", "a b"},
        {"[Settings]\n\tData\t=\tx\t\n", "Settings", "Data", "x"},
        {"[Settings]\nLabel Size=4\n", "Settings", "Label Size", "4"},
        {"[Settings]\nData=\" 12 \"\n", "Settings", "Data", " 12 "},
        {"[Settings]\nData='x'\n", "Settings", "Data", "x"},
        {"[Settings]\nData=  \"x\"  \n", "Settings", "Data", "x"},
        {"[Settings]\nData=\"x'\n", "Settings", "Data", "\"x'"},
        {"[Settings]\nData=\"\n", "Settings", "Data", "\""},
        {"[Settings]\nData=\"\"\n", "Settings", "Data", ""},
        {"[Settings]\nData=\"\"x\"\"\n", "Settings", "Data", "\"x\""},
        {"[Settings]\nData=a\"b\"\n", "Settings", "Data", "a\"b\""},
        {"[Settings]\nData=\n", "Settings", "Data", ""},
        {"[Settings]\nData=a=b\n", "Settings", "Data", "a=b"},
        {"[Settings]\nData=1\ndata=2\n", "Settings", "Data", "1"},
        {"[Settings]\nA=1\n[Tips]\nData=x\n[settings]\nData=2\n", "Settings", "Data", "<default>"},
        {"[Settings]\nA=1\n[Tips]\n[settings]\nA=2\n", "Settings", "A", "1"},
        {"[Tips]\nData=1\n[Settings]\n", "Settings", "Data", "<default>"},
        {"Data=1\n[Settings]\n", "Settings", "Data", "<default>"},
        {"[Settings2]\nData=1\n", "Settings", "Data", "<default>"},
        {"[Settings]\nDataX=1\nXData=2\n", "Settings", "Data", "<default>"},
        {"[Settings]\n;Data=1\n", "Settings", "Data", "<default>"},
        {"[Settings]\n  ; Data=1\nData=2\n", "Settings", "Data", "2"},
        {"[Settings]\n=1\nData\nData=2\n", "Settings", "Data", "2"},
        {"[Settings]\n[Tips\nData=1\n", "Settings", "Data", "1"},
        {"[Settings] ; note\nData=1\n", "Settings", "Data", "1"},
        {"[Settings]\nData=1", "Settings", "Data", "1"},
        {"[Settings]\r\nData=1 \r\n", "Settings", "Data", "1"},
        {"[Settings]\nData=a\0b\n"s, "Settings", "Data", "a\0b"s},
        {"\0\0\n[Settings]\n\xff\xfe=\0\nData=\xc3\xa9\n"s, "Settings", "Data", "\xc3\xa9"},
        {"", "Settings", "Data", "<default>"},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the file content to any failure message, naming the failing case.
        SCOPED_TRACE(c.content);
        EXPECT_EQ(ReadFrom(c.content, c.section, c.key), c.expected);
    }
}

// The cut comes after trimming and removing quotes: a quoted 2047-byte value is 2049 raw bytes and
// still reads whole. A UTF-8 sequence that does not fit is dropped whole. For example, 2046 'a'
// plus the two-byte é makes 2048 bytes, so é goes and 2046 remain. Stray continuation bytes such
// as "\x80" belong to no sequence, so they are cut one by one and 2047 bytes stay.
TEST(SettingsFileRead, LongValuesAreCutAfter2047Bytes) {
    const std::string a2047(2047, 'a');
    const std::string e = "\xc3\xa9";            // two bytes
    const std::string euro = "\xe2\x82\xac";     // three bytes
    const std::string face = "\xf0\x9f\x98\x80"; // four bytes
    const struct {
        std::string value;
        std::string expected;
    } cases[] = {
        {a2047, a2047},
        {a2047 + "b", a2047},
        {std::string(10000, 'a'), a2047},
        {"  " + a2047 + "  ", a2047},
        {"\"" + a2047 + "\"", a2047},
        {"\"" + a2047 + "b\"", a2047},
        {std::string(2045, 'a') + e + "b", std::string(2045, 'a') + e},
        {std::string(2046, 'a') + e, std::string(2046, 'a')},
        {std::string(2045, 'a') + euro, std::string(2045, 'a')},
        {std::string(2044, 'a') + euro + "b", std::string(2044, 'a') + euro},
        {std::string(2044, 'a') + face, std::string(2044, 'a')},
        {std::string(2046, 'a') + "\x80\x80", std::string(2046, 'a') + "\x80"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.size());
        EXPECT_EQ(ReadFrom("[Settings]\nData=" + c.value + "\n", "Settings", "Data"), c.expected);
    }
}

// Decimal text takes one optional sign and leading zeros and must fit in int, else the default 77
// comes back. Trimming and quote removal happen first, so " 12 " works but a blank inside the
// quotes fails. Hex needs 0x or 0X, takes no sign, and reads up to 32 bits as unsigned: 0x80000000
// gives INT_MIN, 0xFFFFFFFF gives -1. 0x100000000 overflows and gives the default.
TEST(SettingsFileRead, Integers) {
    const struct {
        const char* value;
        int expected;
    } cases[] = {
        {"0", 0},
        {"42", 42},
        {"+42", 42},
        {"-42", -42},
        {"-0", 0},
        {"007", 7},
        {"000000000000000000001", 1},
        {"2147483647", INT_MAX},
        {"2147483648", 77},
        {"-2147483648", INT_MIN},
        {"-2147483649", 77},
        {"99999999999999999999", 77},
        {" 12 ", 12},
        {"\"12\"", 12},
        {"\" 12\"", 77},
        {"", 77},
        {"+", 77},
        {"-", 77},
        {"+-5", 77},
        {"--5", 77},
        {"4x", 77},
        {"x4", 77},
        {"4 5", 77},
        {"1e3", 77},
        {"1.5", 77},
        {"0x10", 16},
        {"0X1f", 31},
        {"0xfF", 255},
        {"0x7FFFFFFF", INT_MAX},
        {"0x80000000", INT_MIN},
        {"0xFFFFFFFF", -1},
        {"0x00000000FF", 255},
        {"0x100000000", 77},
        {"0x", 77},
        {"0X", 77},
        {"0xG", 77},
        {"0x1G", 77},
        {"0x-1", 77},
        {"0x 1", 77},
        {"-0x1", 77},
        {"00x1", 77},
        {"x1", 77},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        FakeFileStore store;
        store.SetFile(File, "[Settings]\nCount=" + std::string(c.value) + "\n");
        EXPECT_EQ(SettingsFile(File, store).ReadInteger("Settings", "Count", 77), c.expected);
    }
}

// Booleans follow the integer rules: any nonzero number is true and zero is false. Text that is no
// number, such as "yes" or "true", gives the default, not true.
TEST(SettingsFileRead, Booleans) {
    const struct {
        const char* value;
        bool defaultValue;
        bool expected;
    } cases[] = {
        {"1", false, true},    {"0", true, false},     {"2", false, true},    {"-1", false, true},
        {" 0 ", true, false},  {"0x0", true, false},   {"0x10", false, true}, {"yes", true, true},
        {"yes", false, false}, {"true", false, false}, {"", true, true},      {"", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.value) + (c.defaultValue ? " default true" : " default false"));
        FakeFileStore store;
        store.SetFile(File, "[Settings]\nHR=" + std::string(c.value) + "\n");
        EXPECT_EQ(SettingsFile(File, store).ReadBool("Settings", "HR", c.defaultValue), c.expected);
    }
}

// A section counts only if its own lines hold at least one key with '=', even with an empty value.
// In the duplicate-header case the first Settings section is empty, so the Count under the second
// does not count.
TEST(SettingsFileRead, ASectionExistsOnlyWithAKey) {
    const struct {
        const char* content;
        bool exists;
    } cases[] = {
        {"[Settings]\nCount=1\n", true},
        {"[sETTINGS]\nCount=1", true},
        {"[Settings]\nData=\n", true},
        {"[Settings]\n", false},
        {"[Settings]", false},
        {"[Settings]\n\n; a comment\n[Tips]\nT=1\n", false},
        {"[Settings]\nno equals sign\n=no key\n", false},
        {"[Settings]\n; Count=1\n", false},
        {"Count=1\n[Settings]\n", false},
        {"[Tips]\nCount=1\n", false},
        {"[Settings]\n[Settings]\nCount=1\n", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        FakeFileStore store;
        store.SetFile(File, c.content);
        EXPECT_EQ(SettingsFile(File, store).SectionExists("Settings"), c.exists);
    }
}

TEST(SettingsFileRead, AMissingFileGivesTheDefaults) {
    FakeFileStore store;
    // The store holds no file at all, so each read returns the default it was given.
    const SettingsFile settings(File, store);
    EXPECT_FALSE(settings.SectionExists("Settings"));
    EXPECT_EQ(settings.ReadString("Settings", "Data", "71234567890"), "71234567890");
    EXPECT_EQ(settings.ReadInteger("Settings", "Count", 10), 10);
    EXPECT_TRUE(settings.ReadBool("Settings", "HR", true));
    EXPECT_FALSE(settings.ReadBool("Settings", "Simple", false));
}

// The SettingsFile is made before the file exists and is never rebuilt. Each result follows the
// store's content at that moment, so nothing is cached between reads.
TEST(SettingsFileRead, EveryReadSeesTheFileAsItIsNow) {
    FakeFileStore store;
    const SettingsFile settings(File, store);
    store.SetFile(File, "[Settings]\nCount=1\n");
    EXPECT_EQ(settings.ReadInteger("Settings", "Count", 10), 1);
    store.SetFile(File, "[Settings]\nCount=2\n");
    EXPECT_EQ(settings.ReadInteger("Settings", "Count", 10), 2);
    store.RemoveFile(File);
    EXPECT_EQ(settings.ReadInteger("Settings", "Count", 10), 10);
    EXPECT_FALSE(settings.SectionExists("Settings"));
}

} // namespace
} // namespace stripewell::settings
