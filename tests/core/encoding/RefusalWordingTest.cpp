// SPDX-License-Identifier: MIT
#include "encoding/RefusalWording.h"

#include "encoding/StandardNumbers.h"

#include <gtest/gtest.h>

namespace stripewell {
namespace {

// Each front end words the same refusal from a table of its own.
TEST(RefusalWording, AnotherTableWordsTheSameFacts) {
    // Braces name facts of the refusal that Word fills in; only two kinds have rows in this table.
    constexpr RefusalWording window[] = {
        {RefusalKind::CheckDigit, "Error, {number} check digit must be {needed check}"},
        {RefusalKind::Ean13Length, "Error, EAN-13 must be 12 or 13 digits long ({given} given)"},
    };
    // An ISBN-10 whose check should be X is worded by the CheckDigit row, with {number} becoming
    // ISBN-10 and {needed check} becoming X.
    EXPECT_EQ(Word(EncodeIsbn("3-16-148410-0").refusal, window),
              "Error, ISBN-10 check digit must be X");
    EXPECT_EQ(Word(EncodeEan13("1").refusal, window),
              "Error, EAN-13 must be 12 or 13 digits long ({given} given)")
        << "a name the table does not know stays as it is";
    // A kind with no row and a result with no refusal both word to the empty string.
    EXPECT_EQ(Word(EncodeEan8("1").refusal, window), "") << "no row for the kind";
    EXPECT_EQ(Word(EncodeEan8("96385074").refusal, window), "") << "no refusal";
}

} // namespace
} // namespace stripewell
