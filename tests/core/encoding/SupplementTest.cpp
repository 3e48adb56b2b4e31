// SPDX-License-Identifier: MIT
#include "encoding/Supplement.h"

#include <gtest/gtest.h>

namespace stripewell {
namespace {

// The value modulo 4 picks the pattern of sets for the two characters, so 00 and 12, both 0 modulo
// 4, share the pattern A A.
TEST(Supplement, TwoDigitSetsByValueModFour) {
    const std::pair<const char*, const char*> cases[] = {
        {"12", " /b.c"}, // 0: A A
        {"05", " /a.v"}, // 1: A B
        {"34", " /t.e"}, // 2: B A
        {"99", " /z.z"}, // 3: B B
        {"00", " /a.a"},
    };
    for (const auto& [digits, piece] : cases) {
        EXPECT_EQ(EncodeSupplement2(digits), piece) << digits;
    }
}

// t weights the first, third and fifth digits by 3 and the second and fourth by 9, and its last
// digit picks the row. For 54495 that is 3 × 14 + 9 × 13 = 159, which gives row 9.
TEST(Supplement, FiveDigitSetsByChecksum) {
    const std::pair<const char*, const char*> cases[] = {
        {"54495", " /f.e.u.j.v"}, // t = 159, row 9
        {"12345", " /r.c.t.e.f"}, // t = 81, row 1
        {"00000", " /q.q.a.a.a"}, // t = 0, row 0
        {"99999", " /z.j.j.j.z"}, // t = 3 * 27 + 9 * 18 = 243, row 3 "BAAAB"
    };
    for (const auto& [digits, piece] : cases) {
        EXPECT_EQ(EncodeSupplement5(digits), piece) << digits;
    }
}

TEST(Supplement, CharacterHelpers) {
    EXPECT_EQ(Supplement2Char("34", 1), 't');
    EXPECT_EQ(Supplement2Char("34", 2), 'e');
    EXPECT_EQ(Supplement5Char(9, '4', 3), 'u');
    EXPECT_EQ(Supplement5Char(0, '0', 5), 'a');
}

} // namespace
} // namespace stripewell
