// SPDX-License-Identifier: MIT
#include "encoding/MakeBarCode.h"
#include "encoding/RefusalWording.h"
#include "encoding/UpcA.h"
#include "encoding/UpcE.h"

#include <gtest/gtest.h>
#include <random>

namespace stripewell {
namespace {

std::string RandomText(std::mt19937& rng, int maxDigits) {
    static constexpr std::string_view junk = " -./xA\t\xc2\xa0\xd9\xa3";
    std::uniform_int_distribution<int> count(0, maxDigits);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> junkChar(0, static_cast<int>(junk.size()) - 1);
    std::bernoulli_distribution addJunk(0.15);
    std::string text;
    for (int n = count(rng); n > 0; --n) {
        if (addJunk(rng)) {
            text += junk[static_cast<std::size_t>(junkChar(rng))];
        }
        text += static_cast<char>('0' + digit(rng));
    }
    return text;
}

std::size_t SymbolLength(const MakeInputs& in, const std::string& digits) {
    const bool none = in.Supplement == SupplementKind::None;
    if (in.Symbol == SymbolType::UpcA) {
        return 14;
    }
    return (digits.size() == 7 ? 11 : 10) - (none ? 0 : 1);
}

TEST(Property, EveryMadeStringIsPrintableAndEachPieceHasItsLength) {
    std::mt19937 rng(20261215);
    std::uniform_int_distribution<int> pick(0, 4);
    int made = 0;
    for (int i = 0; i < 200000; ++i) {
        MakeInputs in;
        in.Symbol = pick(rng) % 2 == 0 ? SymbolType::UpcA : SymbolType::UpcE;
        in.NumberText = RandomText(rng, 13);
        in.Supplement = static_cast<SupplementKind>(pick(rng) % 3);
        in.SupplementText = RandomText(rng, 6);
        in.Height = static_cast<BarHeight>(pick(rng));
        in.HumanReadable = pick(rng) % 2 == 0;
        const MakeResult r = MakeBarCode(in);
        if (!r.Made) {
            EXPECT_FALSE(r.ErrorMessage.empty());
            continue;
        }
        ++made;
        for (char c : r.Data) {
            ASSERT_TRUE(c >= 0x20 && c <= 0x7C) << in.NumberText << " gives " << r.Data;
        }
        const std::size_t symbolLength = SymbolLength(in, r.CleanedNumber);
        const std::size_t supplementLength = in.Supplement == SupplementKind::None       ? 0
                                             : in.Supplement == SupplementKind::TwoDigit ? 5
                                                                                         : 11;
        ASSERT_EQ(r.Data.size(), symbolLength + supplementLength) << r.Data;
        if (in.Symbol == SymbolType::UpcE && supplementLength > 0) {
            EXPECT_EQ(r.Data[symbolLength - 1], ']') << r.Data;
        }
        if (supplementLength > 0) {
            EXPECT_EQ(r.Data.substr(symbolLength, 2), " /") << r.Data;
        }
    }
    EXPECT_GT(made, 2000); // the generator must reach the encoders, not only the length checks
}

// The parity of the six symbol digits of a number-system-0 UPC-E symbol by its check digit, as
// GS1 publishes it: the check digit is carried by these patterns alone.
constexpr const char* ParityByCheckDigit[10] = {
    "EEEOOO", "EEOEOO", "EEOOEO", "EEOOOE", "EOEEOO",
    "EOOEEO", "EOOOEE", "EOEOEO", "EOEOOE", "EOOEOE",
};

// Reads the six symbol digits back from a UPC-E piece, checking their parity against the
// pattern of the check digit: the families draw an odd-parity digit for 'A' to 'J' and an
// even-parity one for 'Q' to 'Z'.
std::string SymbolDigitsOf(std::string_view piece, std::size_t first, int check) {
    std::string digits;
    for (std::size_t k = 0; k < 6; ++k) {
        const char c = piece[first + k];
        const bool odd = c >= 'A' && c <= 'J';
        const bool even = c >= 'Q' && c <= 'Z';
        EXPECT_TRUE(odd || even) << piece;
        EXPECT_EQ(odd ? 'O' : 'E', ParityByCheckDigit[check][k])
            << piece << ": symbol digit " << k + 1 << " for check digit " << check;
        digits += static_cast<char>(odd ? c - 'A' + '0' : c - 'Q' + '0');
    }
    return digits;
}

TEST(Property, UpcESymbolsScanAsTheNumberTheyWereMadeFrom) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> six(0, 999999);
    for (int i = 0; i < 100000; ++i) {
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "%06d", six(rng));
        const std::string symbol = buffer;
        const std::string upcA = ExpandUpcE(symbol);
        const int check = UpcCheckDigit(upcA);

        // The short form with its right check digit.
        const Encoded shortForm =
            EncodeUpcEShort(symbol + static_cast<char>('0' + check), SupplementKind::None);
        ASSERT_TRUE(shortForm) << symbol;
        EXPECT_EQ(SymbolDigitsOf(shortForm.piece(), 3, check), symbol);

        // The expanded number compresses to a symbol that expands back to it.
        const Encoded compressed = EncodeUpcEFromUpcA(upcA, SupplementKind::None);
        ASSERT_TRUE(compressed) << upcA << ": " << WindowText(compressed.refusal());
        EXPECT_EQ(ExpandUpcE(SymbolDigitsOf(compressed.piece(), 2, check)), upcA);
        EXPECT_EQ(compressed.piece().back(), '0' + check);
    }
}

} // namespace
} // namespace stripewell
