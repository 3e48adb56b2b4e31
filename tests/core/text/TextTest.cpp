// SPDX-License-Identifier: MIT
#include "text/Markup.h"
#include "text/SingleLine.h"

#include <gtest/gtest.h>
#include <string>

namespace stripewell {
namespace {

// Echoed keeps at most 40 characters, counting a UTF-8 sequence as one, and marks a cut with
// "...". So 39 letters and two two-byte characters make 41, and one of those characters is kept
// before the "...". 39 letters and one three-byte character make exactly 40 and stay whole. CR and
// LF each become a space.
TEST(Text, EchoedValuesAreCutAfterFortyCharacters) {
    const struct {
        std::string value;
        std::string echoed;
    } cases[] = {
        {"", ""},
        {std::string(40, 'a'), std::string(40, 'a')},
        {std::string(41, 'a'), std::string(40, 'a') + "..."},
        {"two\r\nlines", "two  lines"},
        // Characters, not bytes: a UTF-8 sequence is never cut.
        {std::string(39, 'a') + "\xC3\xA9\xC3\xA9", std::string(39, 'a') + "\xC3\xA9..."},
        {std::string(40, 'a') + "\xE2\x82\xAC", std::string(40, 'a') + "..."},
        {std::string(39, 'a') + "\xE2\x82\xAC", std::string(39, 'a') + "\xE2\x82\xAC"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Echoed(c.value), c.echoed);
    }
}

// CR, LF and tab turn into spaces. Other control characters, including NUL, ESC, DEL and the
// two-byte C1 CSI, are each replaced one for one, and the text after them is kept. A sequence cut
// short at the end is left as it is.
TEST(Text, PrintableLinesHoldNoControlCharacters) {
    using namespace std::string_literals;
    // The three-byte sequence each replaced control character turns into.
    const std::string replaced = "\xEF\xBF\xBD";
    const struct {
        std::string value;
        std::string printable;
    } cases[] = {
        {"plain \xC3\xA9t\xC3\xA9", "plain \xC3\xA9t\xC3\xA9"},
        {"a\r\nb\tc", "a  b c"},
        {"7123\0"s + "4", "7123" + replaced + "4"},
        {"\x1B[31mred\x7F", replaced + "[31mred" + replaced},
        {"\x01\x1F", replaced + replaced},
        {"\xC2\x9B"
         "2J",
         replaced + "2J"},                // C1's CSI
        {"\xC2\xA0\xC2", "\xC2\xA0\xC2"}, // a no-break space, and a sequence cut short
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printable);
        EXPECT_EQ(PrintableLine(c.value), c.printable);
    }
}

// Only <, >, & and the double quote are escaped; apostrophes pass unchanged, as the second check
// shows.
TEST(Text, MarkupTextEscapesWhatWouldEndTheTextOrItsAttribute) {
    EXPECT_EQ(MarkupText(R"(<a href="x">Tom & "Jerry"</a>)"),
              "&lt;a href=&quot;x&quot;&gt;Tom &amp; &quot;Jerry&quot;&lt;/a&gt;");
    EXPECT_EQ(MarkupText("plain 'text'"), "plain 'text'");
}

} // namespace
} // namespace stripewell
