#include "encoding/RefusalWording.h"

#include "encoding/StandardNumbers.h"

#include <gtest/gtest.h>
#include <set>

namespace stripewell {
namespace {

// What the encoders refuse, in English: every kind of refusal, each fact in its place.
TEST(RefusalWording, EveryRefusalInEnglish) {
    const struct {
        EanResult refused;
        std::string text;
    } cases[] = {
        {EncodeEan13(""), "no EAN-13 to bar code"},
        {EncodeIsbn("ISBN "), "no ISBN to bar code"},
        {EncodeEan13("40063813339"),
         "an EAN-13 number has 12 digits, 13 with its check digit, and this one has 11 digits"},
        {EncodeEan8("1"),
         "an EAN-8 number has 7 digits, 8 with its check digit, and this one has 1 digit"},
        {EncodeIsbn("978-3-16-148410"),
         "an ISBN has 10 characters (an ISBN-10, whose check digit may be X) or 13 digits (an "
         "ISBN-13), and this one has 12 characters"},
        {EncodeIssn("0317-847"), "an ISSN has 8 characters, the last its check digit, which may "
                                 "be X, and this one has 7 characters"},
        {EncodeEan13("4006381333932"),
         "the check digit 2 is wrong: the EAN-13 400638133393 needs 1"},
        {EncodeIsbn("3-16-148410-0"), "the check digit 0 is wrong: the ISBN-10 316148410 needs X"},
        {EncodeIsbn("978-3-16-148410-1"),
         "the check digit 1 is wrong: the ISBN-13 978316148410 needs 0"},
        {EncodeIssn("1050-1240"), "the check digit 0 is wrong: the ISSN 1050124 needs X"},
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
                                       "none is given), and this one has 1 digit"},
        {EncodeEan13("400638133393", {SupplementKind::FiveDigit, "123456"}),
         "the supplemental code must be 5 digits long, and this one has 6 digits"},
        {EncodeIsbn("3-16-148410-X", {SupplementKind::TwoDigit, ""}),
         "the supplemental code must be 2 digits long, and this one has 0 digits"},
        {EncodeEan8("96385074", {SupplementKind::TwoDigit, "12"}),
         "an EAN-8 takes no supplemental code: GS1 joins 2- and 5-digit add-ons to UPC-A, UPC-E "
         "and EAN-13 only"},
    };
    std::set<RefusalKind> worded;
    for (const auto& c : cases) {
        EXPECT_FALSE(c.refused);
        EXPECT_EQ(EnglishText(c.refused.refusal), c.text);
        worded.insert(c.refused.refusal.kind);
    }
    EXPECT_EQ(worded.size(), EnglishRefusals.size()) << "a kind of refusal is not tried here";
}

// Each front end words the same refusal from a table of its own.
TEST(RefusalWording, AnotherTableWordsTheSameFacts) {
    constexpr RefusalWording window[] = {
        {RefusalKind::CheckDigit, "Error, {number} check digit must be {needed check}"},
        {RefusalKind::Ean13Length, "Error, EAN-13 must be 12 or 13 digits long ({given} given)"},
    };
    EXPECT_EQ(Word(EncodeIsbn("3-16-148410-0").refusal, window),
              "Error, ISBN-10 check digit must be X");
    EXPECT_EQ(Word(EncodeEan13("1").refusal, window),
              "Error, EAN-13 must be 12 or 13 digits long ({given} given)")
        << "a name the table does not know stays as it is";
    EXPECT_EQ(Word(EncodeEan8("1").refusal, window), "") << "no row for the kind";
    EXPECT_EQ(Word(EncodeEan8("96385074").refusal, window), "") << "no refusal";
}

} // namespace
} // namespace stripewell
