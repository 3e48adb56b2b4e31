// SPDX-License-Identifier: MIT
#include "encoding/Ean.h"

#include <gtest/gtest.h>
#include <random>

namespace stripewell {
namespace {

// GS1's table of the number sets of an EAN-13's left half, by its first digit (A odd parity, B
// even), typed out here rather than taken from the encoder.
constexpr struct {
    int first;
    const char* sets;
} Gs1LeftHalfSets[] = {
    {0, "AAAAAA"}, {1, "AABABB"}, {2, "AABBAB"}, {3, "AABBBA"}, {4, "ABAABB"},
    {5, "ABBAAB"}, {6, "ABBBAA"}, {7, "ABABAB"}, {8, "ABABBA"}, {9, "ABBABA"},
};

// An EAN-13 data string read back through the character map as the fonts draw it: '!' to '*'
// the first digit with the left guard, 'A' to 'J' a set A digit, 'Q' to 'Z' a set B digit, '|'
// the centre guard, '0' to '9' a right-half digit, ']' the right guard.
struct ReadBack {
    std::string digits;
    std::string sets;
};

ReadBack ReadEan13(const std::string& data) {
    ReadBack back;
    if (data.size() < 15 || data[0] < '!' || data[0] > '*' || data[7] != '|' || data[14] != ']') {
        ADD_FAILURE() << "no EAN-13 layout: " << data;
        return back;
    }
    back.digits += static_cast<char>(data[0] - '!' + '0');
    for (std::size_t i = 1; i <= 6; ++i) {
        const char c = data[i];
        const bool a = c >= 'A' && c <= 'J';
        const bool b = c >= 'Q' && c <= 'Z';
        EXPECT_TRUE(a || b) << data;
        back.sets += a ? 'A' : 'B';
        back.digits += static_cast<char>(c - (a ? 'A' : 'Q') + '0');
    }
    for (std::size_t i = 8; i <= 13; ++i) {
        EXPECT_TRUE(data[i] >= '0' && data[i] <= '9') << data;
        back.digits += data[i];
    }
    return back;
}

TEST(Ean13, TheFirstDigitChoosesTheSetsOfTheLeftHalfAsGs1Tabulates) {
    std::mt19937 rng(13);
    std::uniform_int_distribution<int> digit(0, 9);
    for (const auto& row : Gs1LeftHalfSets) {
        for (int sample = 0; sample < 20; ++sample) {
            std::string twelve(1, static_cast<char>('0' + row.first));
            for (int i = 0; i < 11; ++i) {
                twelve += static_cast<char>('0' + digit(rng));
            }
            const EanResult made = EncodeEan13(twelve);
            ASSERT_TRUE(made) << twelve;
            const ReadBack back = ReadEan13(made.code.data);
            EXPECT_EQ(back.sets, row.sets) << twelve;
            EXPECT_EQ(back.digits, made.code.digits) << made.code.data;
            EXPECT_EQ(back.digits.substr(0, 12), twelve);
            EXPECT_EQ(made.code.data.size(), 15u);
        }
    }
}

// Published numbers: GS1's check digit example (629104150021 3), the EAN-13 and EAN-8 of the
// article on them, GS1 Poland's sample, and a data string worked out by hand from the tables.
TEST(Ean, PublishedNumbersGetTheirCheckDigitAndDataString) {
    const struct {
        EanSymbol symbol;
        std::string typed;
        std::string digits;
        std::string data; // empty: not worked out by hand
    } cases[] = {
        {EanSymbol::Ean13, "629104150021", "6291041500213", ""},
        {EanSymbol::Ean13, "6291041500213", "6291041500213", ""},
        {EanSymbol::Ean13, "400638133393", "4006381333931", "%AQGDYR|333931]"},
        {EanSymbol::Ean13, "4 006381 333931", "4006381333931", "%AQGDYR|333931]"},
        {EanSymbol::Ean13, "590123412345", "5901234123457", ""},
        {EanSymbol::Ean13, "978316148410", "9783161484100", "*HYTBWB|484100]"},
        {EanSymbol::Ean13, "003600029145", "0036000291452", "!ADGAAA|291452]"},
        {EanSymbol::Ean8, "9638507", "96385074", "[JGDI|5074]"},
        {EanSymbol::Ean8, "9638-5074", "96385074", "[JGDI|5074]"},
        {EanSymbol::Ean8, "5512345", "55123457", "[FFBC|3457]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const EanResult made =
            c.symbol == EanSymbol::Ean13 ? EncodeEan13(c.typed) : EncodeEan8(c.typed);
        ASSERT_TRUE(made) << static_cast<int>(made.refusal.kind);
        EXPECT_EQ(made.code.symbol, c.symbol);
        EXPECT_EQ(made.code.digits, c.digits);
        EXPECT_EQ(made.code.addOn, "");
        EXPECT_EQ(made.code.line, "");
        if (!c.data.empty()) {
            EXPECT_EQ(made.code.data, c.data);
        }
    }
}

Refusal Expected(RefusalKind kind, NumberKind number, std::size_t given = 0) {
    Refusal refusal;
    refusal.kind = kind;
    refusal.number = number;
    refusal.given = given;
    return refusal;
}

Refusal WrongCheck(NumberKind number, std::string checked, char typed, char needed) {
    Refusal refusal = Expected(RefusalKind::CheckDigit, number);
    refusal.checked = std::move(checked);
    refusal.typedCheck = typed;
    refusal.neededCheck = needed;
    return refusal;
}

Refusal AddOnLength(std::size_t given, std::size_t needed) {
    Refusal refusal = Expected(RefusalKind::AddOnLength, NumberKind::Ean13, given);
    refusal.needed = needed;
    return refusal;
}

// Each limit from both sides; the number is refused before its add-on is read.
TEST(Ean, RefusalsSayWhichRuleWasBrokenWithItsFacts) {
    const struct {
        EanSymbol symbol;
        std::string typed;
        AddOn addOn;
        Refusal refusal;
    } cases[] = {
        {EanSymbol::Ean13, "", {}, Expected(RefusalKind::NoNumber, NumberKind::Ean13)},
        {EanSymbol::Ean13, " - ", {}, Expected(RefusalKind::NoNumber, NumberKind::Ean13)},
        {EanSymbol::Ean13,
         "40063813339",
         {},
         Expected(RefusalKind::Ean13Length, NumberKind::Ean13, 11)},
        {EanSymbol::Ean13,
         "40063813339312",
         {},
         Expected(RefusalKind::Ean13Length, NumberKind::Ean13, 14)},
        {EanSymbol::Ean13,
         "4006381333932",
         {},
         WrongCheck(NumberKind::Ean13, "400638133393", '2', '1')},
        {EanSymbol::Ean13,
         "1",
         {SupplementKind::TwoDigit, "x"},
         Expected(RefusalKind::Ean13Length, NumberKind::Ean13, 1)},
        {EanSymbol::Ean13, "400638133393", {SupplementKind::TwoDigit, "1"}, AddOnLength(1, 2)},
        {EanSymbol::Ean13, "400638133393", {SupplementKind::TwoDigit, "123"}, AddOnLength(3, 2)},
        {EanSymbol::Ean13, "400638133393", {SupplementKind::FiveDigit, "1234"}, AddOnLength(4, 5)},
        {EanSymbol::Ean13,
         "400638133393",
         {SupplementKind::FiveDigit, "12 34 56"},
         AddOnLength(6, 5)},
        {EanSymbol::Ean13, "400638133393", {SupplementKind::FiveDigit, ""}, AddOnLength(0, 5)},
        {EanSymbol::Ean8, "", {}, Expected(RefusalKind::NoNumber, NumberKind::Ean8)},
        {EanSymbol::Ean8, "963850", {}, Expected(RefusalKind::Ean8Length, NumberKind::Ean8, 6)},
        {EanSymbol::Ean8, "963850745", {}, Expected(RefusalKind::Ean8Length, NumberKind::Ean8, 9)},
        {EanSymbol::Ean8, "96385075", {}, WrongCheck(NumberKind::Ean8, "9638507", '5', '4')},
        {EanSymbol::Ean8,
         "96385074",
         {SupplementKind::TwoDigit, "12"},
         Expected(RefusalKind::AddOnOnEan8, NumberKind::Ean8)},
        {EanSymbol::Ean8,
         "96385075",
         {SupplementKind::TwoDigit, "12"},
         WrongCheck(NumberKind::Ean8, "9638507", '5', '4')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed + " + " + std::string(c.addOn.text));
        const EanResult made = c.symbol == EanSymbol::Ean13 ? EncodeEan13(c.typed, c.addOn)
                                                            : EncodeEan8(c.typed, c.addOn);
        EXPECT_FALSE(made);
        EXPECT_EQ(made.refusal, c.refusal)
            << "kind " << static_cast<int>(made.refusal.kind) << ", given " << made.refusal.given;
    }
}

// The add-on's digits and piece follow the symbol's: " /" and the digits' characters with "."
// between them, their sets chosen as on a UPC (worked out by hand for 54495: checksum 9, sets
// AABAB; for 12: 12 mod 4 is 0, sets AA).
TEST(Ean13, AddOnsFollowTheSymbol) {
    const struct {
        std::string typed;
        AddOn addOn;
        std::string digits;
        std::string data;
    } cases[] = {
        {"9783161484100",
         {SupplementKind::FiveDigit, "54495"},
         "54495",
         "*HYTBWB|484100] /f.e.u.j.v"},
        {"400638133393", {SupplementKind::TwoDigit, "1-2"}, "12", "%AQGDYR|333931] /b.c"},
    };
    for (const auto& c : cases) {
        const EanResult made = EncodeEan13(c.typed, c.addOn);
        ASSERT_TRUE(made) << c.typed;
        EXPECT_EQ(made.code.addOn, c.digits);
        EXPECT_EQ(made.code.data, c.data);
    }
}

// Over random numbers: a number typed with its check digit gives what it gives without it, and
// every other last digit is refused, naming the one it needs.
TEST(Ean, EveryWrongCheckDigitIsRefusedAndTheRightOneChangesNothing) {
    std::mt19937 rng(8);
    std::uniform_int_distribution<int> digit(0, 9);
    for (const EanSymbol symbol : {EanSymbol::Ean13, EanSymbol::Ean8}) {
        const int length = symbol == EanSymbol::Ean13 ? 12 : 7;
        const auto encode = [&](const std::string& number) {
            return symbol == EanSymbol::Ean13 ? EncodeEan13(number) : EncodeEan8(number);
        };
        for (int sample = 0; sample < 2000; ++sample) {
            std::string number;
            for (int i = 0; i < length; ++i) {
                number += static_cast<char>('0' + digit(rng));
            }
            const EanResult without = encode(number);
            ASSERT_TRUE(without) << number;
            const char check = without.code.digits.back();
            // GS1's check: the weighted sum of all the digits, check digit included, ends in 0.
            int sum = 0;
            for (std::size_t i = 0; i < without.code.digits.size(); ++i) {
                const int weight = (without.code.digits.size() - i) % 2 == 0 ? 3 : 1;
                sum += (without.code.digits[i] - '0') * weight;
            }
            ASSERT_EQ(sum % 10, 0) << without.code.digits;
            for (char last = '0'; last <= '9'; ++last) {
                const EanResult with = encode(number + last);
                if (last == check) {
                    ASSERT_TRUE(with);
                    EXPECT_EQ(with.code.data, without.code.data);
                    EXPECT_EQ(with.code.digits, without.code.digits);
                } else {
                    ASSERT_FALSE(with);
                    EXPECT_EQ(with.refusal,
                              WrongCheck(symbol == EanSymbol::Ean13 ? NumberKind::Ean13
                                                                    : NumberKind::Ean8,
                                         number, last, check));
                }
            }
        }
    }
}

} // namespace
} // namespace stripewell
