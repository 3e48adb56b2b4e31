// SPDX-License-Identifier: MIT
#include "clipboard/ClipboardForms.h"

#include "tests/support/LibreOffice.h"
#include "tests/support/TempDir.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace stripewell {
namespace {

using clipboard::ClipboardHtml;
using clipboard::ClipboardRtf;

constexpr const char* WorkedData = " (BCDEF|67890U";
constexpr const char* WorkedFamily = "UPCA d Ferrule";

TEST(ClipboardForms, WorkedBarCodeInEachForm) {
    const clipboard::ClipboardForms forms =
        clipboard::MakeClipboardForms(WorkedData, WorkedFamily, 48);
    EXPECT_EQ(forms.plainText, WorkedData);
    // The first space after \fs96 ends the control word; the second is the data's own.
    EXPECT_EQ(forms.rtf, "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil UPCA d Ferrule;}}"
                         "\\uc1\\pard\\plain\\f0\\fs96  (BCDEF|67890U}");
    EXPECT_EQ(forms.html, "<span style=\"font-family:'UPCA d Ferrule';font-size:48pt;"
                          "white-space:pre\"> (BCDEF|67890U</span>");
}

TEST(ClipboardForms, RtfSizeInHalfPoints) {
    const struct {
        int points;
        const char* control;
    } cases[] = {{1, "\\fs2 "}, {9, "\\fs18 "}, {48, "\\fs96 "}, {72, "\\fs144 "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.points);
        EXPECT_NE(ClipboardRtf("x", WorkedFamily, c.points).find(c.control), std::string::npos);
    }
}

// The data's text as the RTF document carries it, between the size control and the closing brace.
std::string RtfBody(const std::string& data) {
    const std::string rtf = ClipboardRtf(data, WorkedFamily, 48);
    const std::string start = "\\fs96 ";
    const std::size_t from = rtf.find(start) + start.size();
    return rtf.substr(from, rtf.size() - 1 - from);
}

TEST(ClipboardForms, RtfEscapesItsSpecialCharactersAndAnythingBeyondAscii) {
    const struct {
        const char* data;
        const char* rtf;
    } cases[] = {
        {"a\\b", "a\\\\b"},
        {"{x}", "\\{x\\}"},
        {"}{", "\\}\\{"},
        {"~ !|", "~ !|"},
        {"\t", "\\'09"},
        {"\x7F", "\\'7f"},
        {"\xC3\xA9", "\\u233?"},                     // e acute
        {"\xE2\x82\xAC", "\\u8364?"},                // euro sign
        {"\xEF\x80\x80", "\\u-4096?"},               // U+F000: above 32767, written negative
        {"\xF0\x9F\x98\x80", "\\u-10179?\\u-8704?"}, // U+1F600 as a surrogate pair
        {"\xFF", "\\u-3?"},                          // not UTF-8: the replacement character
        {"a\xC3", "a\\u-3?"},                        // a sequence cut short
        {"\xC0\xAF", "\\u-3?\\u-3?"},                // an overlong slash
        {"\xED\xA0\x80", "\\u-3?\\u-3?\\u-3?"},      // an encoded surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(RtfBody(c.data), c.rtf);
    }
}

TEST(ClipboardForms, FamilyNameIsEscapedInBothRichForms) {
    const std::string family = "Odd {\\} 'n\" <&>";
    EXPECT_NE(ClipboardRtf("x", family, 48).find("{\\f0\\fnil Odd \\{\\\\\\} 'n\" <&>;}"),
              std::string::npos);
    EXPECT_NE(
        ClipboardHtml("x", family, 48).find("font-family:'Odd {\\\\} \\'n&quot; &lt;&amp;&gt;';"),
        std::string::npos);
}

TEST(ClipboardForms, HtmlEscapesMarkupInTheText) {
    EXPECT_EQ(ClipboardHtml("<a href='x'>&\"", WorkedFamily, 12),
              "<span style=\"font-family:'UPCA d Ferrule';font-size:12pt;white-space:pre\">"
              "&lt;a href='x'&gt;&amp;&quot;</span>");
}

std::string FileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A word processor reads the RTF back: LibreOffice turns it into flat ODF, which names the
// family and size of the text and holds the text itself.
TEST(ClipboardForms, LibreOfficeReadsTheRtfAsTheBarCodeFont) {
    if (!std::filesystem::exists(testing::Soffice)) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    const testing::TempDir folder;
    const std::filesystem::path rtf = folder.path() / "paste.rtf";
    std::ofstream(rtf, std::ios::binary)
        << ClipboardRtf(std::string(WorkedData) + "{\\}\xC3\xA9", WorkedFamily, 48);
    const testing::OfficeRun run =
        testing::ConvertWithLibreOffice(folder.path() / "home", "fodt", folder.path(), {rtf});
    ASSERT_TRUE(run) << run.output;
    const std::string odf = FileText(folder.path() / "paste.fodt");
    EXPECT_NE(odf.find("style:font-name=\"UPCA d Ferrule\" fo:font-size=\"48pt\""),
              std::string::npos);
    // <text:s/> is ODF's way of keeping the leading space.
    EXPECT_NE(odf.find("><text:s/>(BCDEF|67890U{\\}\xC3\xA9</text:span>"), std::string::npos)
        << odf;
}

} // namespace
} // namespace stripewell
