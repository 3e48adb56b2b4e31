// SPDX-License-Identifier: MIT
#include "encoding/UpcE.h"

#include "encoding/RefusalWording.h"
#include "encoding/UpcA.h"

#include <gtest/gtest.h>

namespace stripewell {
namespace {

constexpr auto None = SupplementKind::None;
constexpr auto Two = SupplementKind::TwoDigit;
constexpr auto Five = SupplementKind::FiveDigit;

constexpr const char* BadChecksum = "The checksum you entered is not correct";
constexpr const char* ProductCode = "Error, product code must range from 5 though 9";
constexpr const char* NumberSystem = "Error, UPC-E numbers must start with 0";
constexpr const char* NotCompressible = "Error, this UPC-A number cannot be compressed to UPC-E";

struct Case {
    const char* digits;
    SupplementKind supplement;
    const char* expected; // the piece, or the failure message when failing is set
    bool failing = false;
};

void Check(const Case& c, const Encoded& result) {
    SCOPED_TRACE(c.digits);
    if (c.failing) {
        ASSERT_FALSE(result) << result.piece();
        EXPECT_EQ(WindowText(result.refusal()), c.expected);
    } else {
        ASSERT_TRUE(result) << WindowText(result.refusal());
        EXPECT_EQ(result.piece(), c.expected);
    }
}

TEST(UpcE, ParityOffsetFollowsTheTable) {
    // Row 4 is "EOEEOO".
    const int expected[] = {33, 17, 33, 33, 17, 17};
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(UpcEParityOffset(k, 4), expected[k - 1]) << "position " << k;
    }
    EXPECT_EQ(UpcEParityOffset(6, 0), 17);
    EXPECT_EQ(UpcEParityOffset(1, 0), 33);
    EXPECT_EQ(UpcEParityOffset(6, 9), 33);
}

TEST(UpcE, ShortForm) {
    const Case cases[] = {
        {"4252614", None, " 0[UCVSGB]4"},
        {"4252614", Two, " 0[UCVSGB]"},
        {"4252614", Five, " 0[UCVSGB]"},
        // One per expansion rule: last symbol digit 0, 3, 4 and 5 to 9.
        {"1234505", None, " 0[RCDUVA]5"},
        {"1234531", None, " 0[RSDUFD]1"},
        {"1234446", None, " 0[RCDEUU]6"},
        {"1234572", None, " 0[RSDEVH]2"},
        // The typed seventh digit must be the check digit of the expanded number.
        {"4252615", None, BadChecksum, true},
        {"4252610", Five, BadChecksum, true},
        {"1234500", None, BadChecksum, true},
    };
    for (const Case& c : cases) {
        Check(c, EncodeUpcEShort(c.digits, c.supplement));
    }
}

TEST(UpcE, ExpansionInvertsTheFourRules) {
    EXPECT_EQ(ExpandUpcE("425261"), "04210000526");
    EXPECT_EQ(ExpandUpcE("123450"), "01200000345");
    EXPECT_EQ(ExpandUpcE("123453"), "01230000045");
    EXPECT_EQ(ExpandUpcE("123444"), "01234000004");
    EXPECT_EQ(ExpandUpcE("123457"), "01234500007");
}

TEST(UpcE, CompressedFromUpcA) {
    const Case cases[] = {
        {"04210000526", None, " [UCVSGB]4"},
        {"042100005264", None, " [UCVSGB]4"},
        {"04210000526", Five, " [UCVSGB]"},
        {"01200000345", None, " [RCDUVA]5"},
        {"01230000045", None, " [RSDUFD]1"},
        {"01234000004", None, " [RCDEUU]6"},
        {"01234500007", None, " [RSDEVH]2"},
        {"01234500007", Two, " [RSDEVH]"},
        {"042100005263", None, BadChecksum, true},
        {"01234500004", None, ProductCode, true},
        // The checksum comes before the compression.
        {"012345000042", None, BadChecksum, true},
        // Refused: the symbol would stand for another number than the one typed.
        {"11234500005", None, NumberSystem, true},
        {"01234512345", None, NotCompressible, true},
        {"04210100526", None, NotCompressible, true}, // first rule drops d7 and d8
        {"01230001045", None, NotCompressible, true}, // second rule drops d7 to d9
        {"01234010004", None, NotCompressible, true}, // third rule drops d7 to d10
        {"01234500107", None, NotCompressible, true}, // fourth rule drops d7 to d10
        // The number system is judged after the rule was chosen.
        {"11234500004", None, ProductCode, true},
    };
    for (const Case& c : cases) {
        Check(c, EncodeUpcEFromUpcA(c.digits, c.supplement));
    }
}

} // namespace
} // namespace stripewell
