// SPDX-License-Identifier: MIT
#include "grade/ReferenceDecode.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace stripewell::grade {
namespace {

// The published module patterns, "1" a bar: set A (odd), from which C (the right half) is the
// complement and B (even) C reversed.
const char* const SetA[] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                            "0110001", "0101111", "0111011", "0110111", "0001011"};

std::string SetC(int digit) {
    std::string modules = SetA[digit];
    for (char& m : modules) {
        m = m == '1' ? '0' : '1';
    }
    return modules;
}

std::string SetB(int digit) {
    const std::string c = SetC(digit);
    return {c.rbegin(), c.rend()};
}

std::string UpcAModules(const std::string& twelve) {
    std::string modules = "101";
    for (int i = 0; i < 6; ++i) {
        modules += SetA[twelve[static_cast<std::size_t>(i)] - '0'];
    }
    modules += "01010";
    for (int i = 6; i < 12; ++i) {
        modules += SetC(twelve[static_cast<std::size_t>(i)] - '0');
    }
    return modules + "101";
}

// GS1's sets of an EAN-13's left half by its first digit, written out here.
const char* const FirstDigitSets[] = {"AAAAAA", "AABABB", "AABBAB", "AABBBA", "ABAABB",
                                      "ABBAAB", "ABBBAA", "ABABAB", "ABABBA", "ABBABA"};

// An EAN-13 of 13 digits, the left half in the sets given (those of its first digit when none
// are).
std::string Ean13Modules(const std::string& thirteen, std::string sets = {}) {
    if (sets.empty()) {
        sets = FirstDigitSets[thirteen[0] - '0'];
    }
    std::string modules = "101";
    for (std::size_t i = 1; i <= 6; ++i) {
        const int digit = thirteen[i] - '0';
        modules += sets[i - 1] == 'A' ? std::string(SetA[digit]) : SetB(digit);
    }
    modules += "01010";
    for (std::size_t i = 7; i < 13; ++i) {
        modules += SetC(thirteen[i] - '0');
    }
    return modules + "101";
}

std::string Ean8Modules(const std::string& eight) {
    std::string modules = "101";
    for (std::size_t i = 0; i < 4; ++i) {
        modules += SetA[eight[i] - '0'];
    }
    modules += "01010";
    for (std::size_t i = 4; i < 8; ++i) {
        modules += SetC(eight[i] - '0');
    }
    return modules + "101";
}

// The widths of the runs of a pattern from its first bar to its last, module pixels wide, each
// bar grown by gain and each space shrunk by it, as ink spread does.
std::vector<double> Widths(const std::string& modules, double module, double gain = 0) {
    std::vector<double> widths;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (i == 0 || modules[i] != modules[i - 1]) {
            widths.push_back(modules[i] == '1' ? gain : -gain);
        }
        widths.back() += module;
    }
    return widths;
}

TEST(ReferenceDecode, ReadsEverySymbolKindAtItsPatterns) {
    // UPC-E 04252614: number system 0 and check digit 4 set the digits 425261 to EOEEOO.
    const std::string upcE =
        std::string("101") + SetB(4) + SetA[2] + SetB(5) + SetB(2) + SetA[6] + SetA[1] + "010101";
    // Add-on 05: 5 % 4 = 1, sets A then B; 54495: checksum 3 (5+4+5) + 9 (4+9) = 159, row 9:
    // AABAB.
    const std::string addOn2 = std::string("1011") + SetA[0] + "01" + SetB(5);
    const std::string addOn5 = std::string("1011") + SetA[5] + "01" + SetA[4] + "01" + SetB(4) +
                               "01" + SetA[9] + "01" + SetB(5);
    const struct {
        SymbolKind kind;
        std::string modules;
        std::string digits;
    } cases[] = {
        {SymbolKind::UpcA, UpcAModules("712345678904"), "712345678904"},
        {SymbolKind::UpcA, UpcAModules("036000291452"), "036000291452"},
        {SymbolKind::UpcE, upcE, "04252614"},
        {SymbolKind::AddOn2, addOn2, "05"},
        {SymbolKind::AddOn5, addOn5, "54495"},
        {SymbolKind::Ean13, Ean13Modules("4006381333931"), "4006381333931"},
        {SymbolKind::Ean13, Ean13Modules("9783161484100"), "9783161484100"},
        {SymbolKind::Ean13, Ean13Modules("0036000291452"), "0036000291452"},
        {SymbolKind::Ean8, Ean8Modules("96385074"), "96385074"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        ASSERT_EQ(c.modules.size(), static_cast<std::size_t>(LayoutOf(c.kind).modules));
        for (const double module : {1.0, 2.5, 20.0}) {
            const ReferenceDecode read = DecodeSymbol(c.kind, Widths(c.modules, module));
            EXPECT_TRUE(read.decoded) << read.failure;
            EXPECT_EQ(read.digits, c.digits);
            EXPECT_DOUBLE_EQ(read.decodability, 1.0);
        }
    }
}

// Ink spread moves no edge-to-similar-edge distance; only the bars of 1, 2, 7 and 8 tell it,
// whose two bars together stand a module off the threshold between them: a gain of g modules on
// each bar leaves 1 - 2 g of that module. 712345678904 has all four.
TEST(ReferenceDecode, DecodabilityFallsWithBarGainByTheOneSevenTwoEightCheck) {
    const std::string modules = UpcAModules("712345678904");
    const struct {
        double gain; // modules
        double decodability;
    } cases[] = {{0.0, 1.0}, {0.1, 0.8}, {-0.1, 0.8}, {0.2, 0.6}, {0.3, 0.4}, {-0.4, 0.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gain);
        const ReferenceDecode read =
            DecodeSymbol(SymbolKind::UpcA, Widths(modules, 20, c.gain * 20));
        ASSERT_TRUE(read.decoded) << read.failure;
        EXPECT_NEAR(read.decodability, c.decodability, 1e-9);
    }
    // Past half a module the left 1 and 2 read as 7 and 8, the right 7 and 8 as 1 and 2, and
    // here the check digit does not catch it: only the decodability warns.
    const ReferenceDecode spread = DecodeSymbol(SymbolKind::UpcA, Widths(modules, 20, 0.55 * 20));
    EXPECT_TRUE(spread.decoded);
    EXPECT_EQ(spread.digits, "778345612904");
    EXPECT_NEAR(spread.decodability, 0.1, 1e-9);
}

// One edge out of place moves two distances between similar edges: its margin to the nearest
// half-module threshold shrinks by as much, out of the half module a perfect one keeps.
TEST(ReferenceDecode, DecodabilityIsTheSmallestEdgeMarginOfAnyCharacter) {
    const std::string modules = UpcAModules("036000291452");
    for (const double shift : {0.1, 0.25, 0.4}) {
        SCOPED_TRACE(shift);
        std::vector<double> widths = Widths(modules, 20);
        // The edge between the first two elements of the third character (elements 11 and 12).
        widths[11] += shift * 20;
        widths[12] -= shift * 20;
        const ReferenceDecode read = DecodeSymbol(SymbolKind::UpcA, widths);
        ASSERT_TRUE(read.decoded) << read.failure;
        EXPECT_NEAR(read.decodability, 1 - 2 * shift, 1e-9);
    }
}

TEST(ReferenceDecode, SaysWhyItReadsNothing) {
    // Character 1 (elements 3 to 6) with its first two elements over 5.5 of its 7 modules.
    std::vector<double> badCharacter = Widths(UpcAModules("712345678904"), 10);
    badCharacter[3] = 40;
    badCharacter[4] = 40;
    badCharacter[5] = 5;
    badCharacter[6] = 15;
    std::string ean13 = UpcAModules("712345678904");
    ean13.replace(3 + 7, 7, SetB(1)); // the second left digit in set B: an EAN-13 symbol
    std::vector<double> badGuard = Widths(UpcAModules("712345678904"), 10);
    badGuard[0] += 6;
    const struct {
        const char* name;
        SymbolKind kind;
        std::vector<double> widths;
        std::string failure;
    } cases[] = {
        {"too few elements", SymbolKind::UpcA, std::vector<double>(57, 10.0),
         "57 elements, not 59"},
        {"a wrong check digit", SymbolKind::UpcA, Widths(UpcAModules("712345678905"), 10),
         "the check digit of 712345678905 is wrong"},
        {"an EAN-13 symbol", SymbolKind::UpcA, Widths(ean13, 10), "an EAN-13 symbol, not UPC-A"},
        {"a character of no set", SymbolKind::UpcA, badCharacter,
         "character 1 is no character of its set"},
        {"a guard out of shape", SymbolKind::UpcA, badGuard,
         "the left guard is not a guard pattern"},
        {"an EAN-13 with a wrong check digit", SymbolKind::Ean13,
         Widths(Ean13Modules("4006381333932"), 10), "the check digit of 4006381333932 is wrong"},
        {"an EAN-13 whose sets give no first digit", SymbolKind::Ean13,
         Widths(Ean13Modules("4006381333931", "ABBBBB"), 10),
         "the digits' sets ABBBBB give no first digit"},
        {"an EAN-8 with a digit of set B", SymbolKind::Ean8,
         Widths(Ean8Modules("96385074").replace(3 + 7, 7, SetB(6)), 10),
         "an EAN-8's left half is in number set A, and its sets are ABAA"},
        {"an EAN-8 with a wrong check digit", SymbolKind::Ean8, Widths(Ean8Modules("96385075"), 10),
         "the check digit of 96385075 is wrong"},
        {"an add-on of the wrong sets", SymbolKind::AddOn2,
         Widths(std::string("1011") + SetA[0] + "01" + SetA[5], 10),
         "the sets AA do not match the add-on 05"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ReferenceDecode read = DecodeSymbol(c.kind, c.widths);
        EXPECT_FALSE(read.decoded);
        EXPECT_EQ(read.failure, c.failure);
    }
}

} // namespace
} // namespace stripewell::grade
