// SPDX-License-Identifier: MIT
#include "encoding/UpcA.h"

#include "encoding/RefusalWording.h"

#include <gtest/gtest.h>

namespace stripewell {
namespace {

// Each case gives one expected outcome per input: the piece when one is made, otherwise the
// refusal's words as WindowText gives them.
struct Case {
    const char* digits;
    const char* piece;   // expected piece, or nullptr when a failure is expected
    const char* message; // expected failure message
};

// A correct twelfth digit is accepted and gives the same 14-character piece as the eleven digits
// alone, while a wrong one is refused with the checksum message.
TEST(UpcA, PiecesAndChecksums) {
    const Case cases[] = {
        {"71234567890", " (BCDEF|67890U", nullptr},
        {"712345678904", " (BCDEF|67890U", nullptr}, // a correct twelfth digit is not copied
        {"712345678903", nullptr, "The checksum you entered is not correct"},
        {"712345678900", nullptr, "The checksum you entered is not correct"},
        {"00000000000", " !AAAAA|00000Q", nullptr},
        {"000000000000", " !AAAAA|00000Q", nullptr},
        {"91234567890", " *BCDEF|67890Y", nullptr},
        {"10000000000", " \"AAAAA|00000X", nullptr},
        {"03600029145", " !DGAAA|29145S", nullptr},
        {"036000291452", " !DGAAA|29145S", nullptr},
        {"01234567890", " !BCDEF|67890V", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        const Encoded result = EncodeUpcA(c.digits);
        if (c.piece != nullptr) {
            ASSERT_TRUE(result) << WindowText(result.refusal());
            EXPECT_EQ(result.piece(), c.piece);
            EXPECT_EQ(result.piece().size(), 14u);
        } else {
            ASSERT_FALSE(result);
            EXPECT_EQ(WindowText(result.refusal()), c.message);
        }
    }
}

// The odd places from the left are weighted 3 and the even places 1, and the check is (10 − s %
// 10) % 10. For 71234567890 the odd places sum to 27 and the even to 25, so s = 81 + 25 = 106 and
// the check is 4.
TEST(UpcA, CheckDigitWeightsThreeFromTheLeft) {
    EXPECT_EQ(UpcCheckDigit("71234567890"), 4); // s = 106
    EXPECT_EQ(UpcCheckDigit("00000000000"), 0); // s = 0: 10 becomes 0
    EXPECT_EQ(UpcCheckDigit("10000000000"), 7); // d1 carries weight 3
    EXPECT_EQ(UpcCheckDigit("01000000000"), 9); // d2 carries weight 1
    EXPECT_EQ(UpcCheckDigit("99999999999"), 3); // s = 6 * 27 + 5 * 9 = 207
}

} // namespace
} // namespace stripewell
