// SPDX-License-Identifier: MIT
#include "cli/RefusalWords.h"

#include "encoding/StandardNumbers.h"

#include <gtest/gtest.h>
#include <set>

namespace stripewell::cli {
namespace {

// What the EAN encoders refuse, in the command line's words: every kind of refusal they make,
// each fact in its place.
TEST(RefusalWords, EveryEanRefusalInTheCommandLinesWords) {
    const struct {
        EanResult refused;
        std::string text;
    } cases[] = {
        {EncodeEan13(""),
         "no number to bar code: give the EAN-13 number's 12 digits, 13 with its check digit"},
        {EncodeEan8(" "),
         "no number to bar code: give the EAN-8 number's 7 digits, 8 with its check digit"},
        {EncodeIssn("-"), "no ISSN to bar code: give its 8 characters"},
        {EncodeIsbn("ISBN "), "no ISBN to bar code: give its 10 or 13 characters"},
        {EncodeEan13("40063813339"),
         "an EAN-13 number has 12 digits, 13 with its check digit, and 11 digits were given"},
        {EncodeEan8("1"),
         "an EAN-8 number has 7 digits, 8 with its check digit, and 1 digit was given"},
        {EncodeIsbn("978-3-16-148410"),
         "an ISBN has 10 characters (an ISBN-10, whose check digit may be X) or 13 digits (an "
         "ISBN-13), and this one has 12 characters"},
        {EncodeIssn("0317-847"), "an ISSN has 8 characters, the last its check digit, which may "
                                 "be X, and this one has 7 characters"},
        {EncodeEan13("4006381333932"), "the check digit 2 is wrong: 400638133393 needs 1"},
        {EncodeIsbn("3-16-148410-0"), "the check digit 0 is wrong: 316148410 needs X"},
        {EncodeIsbn("978-3-16-148410-1"), "the check digit 1 is wrong: 978316148410 needs 0"},
        {EncodeIssn("1050-1240"), "the check digit 0 is wrong: 1050124 needs X"},
        {EncodeIsbn("3-16-148410-Y"),
         "an ISBN has no \"Y\" (character 13): it is written with digits, an X for a check digit "
         "of 10, and hyphens or spaces between them"},
        {EncodeIssn("0317\u20138471"),
         "an ISSN has no \"\u2013\" (character 5): it is written with digits, an X for a check "
         "digit of 10, and hyphens or spaces between them"},
        {EncodeIsbn("3\n16"), "an ISBN has no U+000A (character 2): it is written with digits, "
                              "an X for a check digit of 10, and hyphens or spaces between them"},
        {EncodeIsbn("3\xff"), "an ISBN has no \"\uFFFD\" (character 2): it is written with digits, "
                              "an X for a check digit of 10, and hyphens or spaces between them"},
        {EncodeIsbn("978316148410X"),
         "an X stands only for a check digit of 10, the last character of an ISBN-10, and this X "
         "is character 13"},
        {EncodeIssn("0317X471"), "an X stands only for a check digit of 10, the last character of "
                                 "an ISSN, and this X is character 5"},
        {EncodeIsbn("4006381333931"),
         "an ISBN-13 starts with 978 or 979, and this one starts with 400"},
        {EncodeIssn("0317-8471", "1"), "the variant of an ISSN's bar code has 2 digits (00 when "
                                       "none is given), and 1 digit was given"},
        {EncodeEan13("400638133393", {SupplementKind::FiveDigit, "123456"}),
         "the supplemental code must be 5 digits long, and 6 digits were given"},
        {EncodeIsbn("3-16-148410-X", {SupplementKind::TwoDigit, ""}),
         "the supplemental code must be 2 digits long, and 0 digits were given"},
        {EncodeEan8("96385074", {SupplementKind::TwoDigit, "12"}),
         "an EAN-8 takes no supplemental code: GS1 joins 2- and 5-digit add-ons to UPC-A, UPC-E "
         "and EAN-13 only"},
    };
    std::set<RefusalKind> worded;
    for (const auto& c : cases) {
        EXPECT_FALSE(c.refused);
        EXPECT_EQ(RefusalWords(c.refused.refusal), c.text);
        worded.insert(c.refused.refusal.kind);
    }
    for (auto kind = static_cast<int>(RefusalKind::Ean13Length);
         kind <= static_cast<int>(RefusalKind::AddOnOnEan8); ++kind) {
        EXPECT_TRUE(worded.contains(static_cast<RefusalKind>(kind)))
            << "kind " << kind << " is not tried here";
    }
}

} // namespace
} // namespace stripewell::cli
