// SPDX-License-Identifier: MIT
#include "encoding/MakeBarCode.h"

#include "encoding/Ean.h"
#include "encoding/FontFamily.h"
#include "encoding/PointSize.h"
#include "encoding/RefusalWording.h"
#include "encoding/StandardNumbers.h"

#include <gtest/gtest.h>

namespace stripewell {
namespace {

// Short aliases keep each case row on one line.
constexpr auto A = SymbolType::UpcA;
constexpr auto E = SymbolType::UpcE;
constexpr auto None = SupplementKind::None;
constexpr auto Two = SupplementKind::TwoDigit;
constexpr auto Five = SupplementKind::FiveDigit;

// Height, human-readable flag and point size text keep the defaults of MakeInputs; the made rows
// below expect point size 48 from those defaults.
MakeInputs Inputs(std::string number, SymbolType symbol = A, SupplementKind supplement = None,
                  std::string supplementText = {}) {
    MakeInputs in;
    in.NumberText = std::move(number);
    in.Symbol = symbol;
    in.Supplement = supplement;
    in.SupplementText = std::move(supplementText);
    return in;
}

// expected holds the data string when made is true, otherwise the error message. cleanedSupplement
// stays nullopt whenever the supplement text is never read, either because no supplement was
// chosen or because the number was refused first.
struct Case {
    MakeInputs in;
    const char* expected; // data string when made, otherwise the error message
    const char* cleanedNumber;
    std::optional<std::string> cleanedSupplement;
    bool made = true;
};

// Where an input breaks more than one rule, the expected message shows which check ran first.
TEST(MakeBarCode, ChecksRunInTheFixedOrder) {
    // Spaces and hyphens are dropped before digits are counted, so "7 12345-67890" cleans to the
    // same 11 digits as the plain form. The last row shows that a number refused by its number
    // system leaves even the supplement "a1" unread.
    const Case cases[] = {
        {Inputs("71234567890"), " (BCDEF|67890U", "71234567890", std::nullopt},
        {Inputs("7 12345-67890"), " (BCDEF|67890U", "71234567890", std::nullopt},
        {Inputs("71234567890", A, Five, "54495"), " (BCDEF|67890U /f.e.u.j.v", "71234567890",
         "54495"},
        {Inputs("71234567890", A, Five, "54 495"), " (BCDEF|67890U /f.e.u.j.v", "71234567890",
         "54495"},
        {Inputs("71234567890", A, Five, "5-4495"), " (BCDEF|67890U /f.e.u.j.v", "71234567890",
         "54495"},
        {Inputs("4252614", E, Two, "05"), " 0[UCVSGB] /a.v", "4252614", "05"},
        {Inputs("04210000526", E, Two, "12"), " [UCVSGB] /b.c", "04210000526", "12"},
        {Inputs("4252614", E), " 0[UCVSGB]4", "4252614", std::nullopt},
        // The supplement text is not read while no supplement is chosen.
        {Inputs("71234567890", A, None, "x1"), " (BCDEF|67890U", "71234567890", std::nullopt},

        {Inputs("abc-"), "Error, no number to bar code", "", std::nullopt, false},
        {Inputs("", E), "Error, no number to bar code", "", std::nullopt, false},
        {Inputs("1234567890"), "Error, UPC-A must be 11 or 12 digits long", "1234567890",
         std::nullopt, false},
        {Inputs("1234567890123"), "Error, UPC-A must be 11 or 12 digits long", "1234567890123",
         std::nullopt, false},
        {Inputs("123456", E), "Error, UPC-E codes must be 7 digits", "123456", std::nullopt, false},
        {Inputs("1", E), "Error, UPC-E codes must be 7 digits", "1", std::nullopt, false},
        {Inputs("12345678", E), "Error, UPC-E codes must be 7 digits", "12345678", std::nullopt,
         false},
        {Inputs("1234567890", E), "Error, UPC-E codes must be 7 digits", "1234567890", std::nullopt,
         false},
        {Inputs("1234567890123", E), "Error, UPC-E is based on 11 data digits", "1234567890123",
         std::nullopt, false},
        {Inputs("712345678903"), "The checksum you entered is not correct", "712345678903",
         std::nullopt, false},
        {Inputs("01234500004", E), "Error, product code must range from 5 though 9", "01234500004",
         std::nullopt, false},
        // A bad number is reported before the supplement is even read.
        {Inputs("712345678903", A, Five, "5449"), "The checksum you entered is not correct",
         "712345678903", std::nullopt, false},
        {Inputs("71234567890", A, Five, "5449"), "This supplemental code must be 5 digits long",
         "71234567890", "5449", false},
        {Inputs("71234567890", A, Five, ""), "This supplemental code must be 5 digits long",
         "71234567890", "", false},
        {Inputs("71234567890", A, Two, "123"), "This supplemental code must be 2 digits long",
         "71234567890", "123", false},
        {Inputs("1123-4500005", E, Two, "a1"), "Error, UPC-E numbers must start with 0",
         "11234500005", std::nullopt, false},
    };
    // Rows have no names, so the trace labels each failure with its number and supplement text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in.NumberText + " / " + c.in.SupplementText);
        const MakeResult r = MakeBarCode(c.in);
        EXPECT_EQ(r.Made, c.made);
        // The cleaned number is reported on both outcomes, so even a refused "1234567890123" comes
        // back as those 13 digits.
        EXPECT_EQ(r.CleanedNumber, c.cleanedNumber);
        EXPECT_EQ(r.CleanedSupplement, c.cleanedSupplement);
        // A made code has no failure, point size 48 and no message. A refusal is an Input failure
        // and leaves Data and FontFamily empty.
        if (c.made) {
            EXPECT_EQ(r.Data, c.expected);
            EXPECT_EQ(r.Failure, MakeFailure::None);
            EXPECT_EQ(r.PointSizeValue, 48);
            EXPECT_TRUE(r.ErrorMessage.empty());
        } else {
            EXPECT_EQ(r.ErrorMessage, c.expected);
            EXPECT_EQ(r.Failure, MakeFailure::Input);
            EXPECT_TRUE(r.Data.empty());
            EXPECT_TRUE(r.FontFamily.empty());
        }
    }
}

// Each refusal carries its kind and the facts a front end words it with; the window's text is
// the row of its table for the kind.
TEST(MakeBarCode, RefusalsCarryTheirKindAndFacts) {
    // Only kind, number and hint are set here; every other field keeps its default, and the
    // helpers below fill in the facts each kind carries.
    const auto refusal = [](RefusalKind kind, NumberKind number, RefusalHint hint = {}) {
        Refusal r;
        r.kind = kind;
        r.number = number;
        r.hint = hint;
        return r;
    };
    const auto upcA = NumberKind::UpcA;
    const auto upcE = NumberKind::UpcE;
    // optional picks the CheckOptional hint. The rows use it for the 12-digit UPC-A and the
    // 12-digit UPC-E long form, and no hint for the 7-digit UPC-E short form.
    const auto checkDigit = [&](NumberKind number, const char* checked, char typed, char needed,
                                bool optional) {
        Refusal r = refusal(RefusalKind::CheckDigit, number,
                            optional ? RefusalHint::CheckOptional : RefusalHint::None);
        r.checked = checked;
        r.typedCheck = typed;
        r.neededCheck = needed;
        return r;
    };
    // A non-empty restored string overrides the passed hint with LostLeadingZeros. For example,
    // "12345678" (8 digits) is restored as "00012345678", zero-padded to 11.
    const auto length = [&](RefusalKind kind, NumberKind number, int given, const char* restored,
                            RefusalHint hint = RefusalHint::None) {
        Refusal r = refusal(kind, number, *restored ? RefusalHint::LostLeadingZeros : hint);
        r.given = given;
        r.restored = restored;
        return r;
    };
    // A UPC-E number typed in its 11-digit UPC-A form is refused with the AsUpcA hint, the checked
    // number and a digit; the NotCompressible row passes 0 as the digit.
    const auto asUpcA = [&](RefusalKind kind, const char* checked, char digit) {
        Refusal r = refusal(kind, upcE, RefusalHint::AsUpcA);
        r.checked = checked;
        r.digit = digit;
        return r;
    };
    // Three supplement digits given against five needed, matching the "544" row.
    Refusal addOn = refusal(RefusalKind::AddOnLength, upcA);
    addOn.given = 3;
    addOn.needed = 5;
    // The point size refusal keeps the text that failed, "4x".
    Refusal pointSize = refusal(RefusalKind::PointSizeNotNumber, upcA);
    pointSize.text = "4x";
    MakeInputs badPointSize = Inputs("71234567890");
    badPointSize.PointSizeText = "4x";

    // For UPC-A, 10 digits are restored with one leading zero and 8 digits with three. 7 digits
    // get the UPC-E short form hint, 13 get the EAN-13 hint, and 6 or 14 get none. For UPC-E,
    // "425261" is restored to "0425261".
    const std::pair<MakeInputs, Refusal> cases[] = {
        {Inputs("-"), refusal(RefusalKind::NoNumber, upcA)},
        {Inputs("", E), refusal(RefusalKind::NoNumber, upcE)},
        {Inputs("712345678905"), checkDigit(upcA, "71234567890", '5', '4', true)},
        {Inputs("4252615", E), checkDigit(upcE, "425261", '5', '4', false)},
        {Inputs("042100005265", E), checkDigit(upcE, "04210000526", '5', '4', true)},
        {Inputs("4252614"),
         length(RefusalKind::UpcALength, upcA, 7, "", RefusalHint::UpcEShortForm)},
        {Inputs("12345678"), length(RefusalKind::UpcALength, upcA, 8, "00012345678")},
        {Inputs("1234567890"), length(RefusalKind::UpcALength, upcA, 10, "01234567890")},
        {Inputs("123456"), length(RefusalKind::UpcALength, upcA, 6, "")},
        {Inputs("7123456789012"),
         length(RefusalKind::UpcALength, upcA, 13, "", RefusalHint::AsEan13)},
        {Inputs("71234567890123"), length(RefusalKind::UpcALength, upcA, 14, "")},
        {Inputs("425261", E), length(RefusalKind::UpcEShortLength, upcE, 6, "0425261")},
        {Inputs("1234", E), length(RefusalKind::UpcEShortLength, upcE, 4, "")},
        {Inputs("1234567890", E), length(RefusalKind::UpcEShortLength, upcE, 10, "01234567890")},
        {Inputs("1234567890123", E), length(RefusalKind::UpcETooLong, upcE, 13, "")},
        {Inputs("01234500004", E), asUpcA(RefusalKind::ProductCodeRange, "01234500004", '4')},
        {Inputs("11234500005", E), asUpcA(RefusalKind::UpcENumberSystem, "11234500005", '1')},
        {Inputs("01234512345", E), asUpcA(RefusalKind::NotCompressible, "01234512345", 0)},
        {Inputs("71234567890", A, Five, "544"), addOn},
        {badPointSize, pointSize},
    };
    // Each row is a refusal whose window text is exactly WindowText of the expected Refusal, and
    // no refused code names a UPC-A number.
    for (const auto& [in, expected] : cases) {
        SCOPED_TRACE(in.NumberText);
        const MakeResult r = MakeBarCode(in);
        EXPECT_FALSE(r.Made);
        EXPECT_EQ(r.Refused, expected);
        EXPECT_EQ(r.ErrorMessage, WindowText(expected));
        EXPECT_TRUE(r.UpcANumber.empty());
    }
    // A made code carries a default-constructed Refusal.
    EXPECT_EQ(MakeBarCode(Inputs("71234567890")).Refused, Refusal{});
}

// What a made bar code stands for: the UPC-A number with its check digit, whichever form it was
// typed in.
TEST(MakeBarCode, AMadeBarCodeNamesItsUpcANumber) {
    // Typed with or without its check digit, spaced, or in UPC-E short or long form, the result
    // names the same 12-digit number; UPC-E "4252614" expands to "042100005264".
    const std::pair<MakeInputs, const char*> cases[] = {
        {Inputs("71234567890"), "712345678904"},
        {Inputs("7 1234 567890-4"), "712345678904"},
        {Inputs("4252614", E), "042100005264"},
        {Inputs("04210000526", E), "042100005264"},
        {Inputs("042100005264", E, Two, "05"), "042100005264"},
    };
    for (const auto& [in, number] : cases) {
        EXPECT_EQ(MakeBarCode(in).UpcANumber, number) << in.NumberText;
    }
}

// A point size the command line has read as a number is taken as it is, the text not read.
TEST(MakeBarCode, APointSizeAlreadyReadIsTaken) {
    // "not read" would fail conversion, so a made code with 36 shows the text was skipped.
    MakeInputs in = Inputs("71234567890");
    in.PointSizeText = "not read";
    in.PointSize = 36;
    const MakeResult r = MakeBarCode(in);
    ASSERT_TRUE(r.Made) << r.ErrorMessage;
    EXPECT_EQ(r.PointSizeValue, 36);
}

// Number and supplement are valid in every row, so only the point size text decides Made. The
// cleaned fields being set even when it fails shows the conversion runs after them.
TEST(MakeBarCode, PointSizeIsConvertedAfterEveryInputCheck) {
    // Make takes any int with an optional single sign, including 5 and -3. It refuses surrounding
    // spaces, hex, decimals, a value too large for int, a doubled sign and empty text.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"48", 48},
        {"52", 52},
        {"5", 5},
        {"-3", -3},
        {"+60", 60},
        {"4x", std::nullopt},
        {"", std::nullopt},
        {" 48", std::nullopt},
        {"48 ", std::nullopt},
        {"0x30", std::nullopt},
        {"99999999999", std::nullopt},
        {"+-4", std::nullopt},
        {"4.5", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        MakeInputs in = Inputs("71234567890", A, Two, "1-2");
        in.PointSizeText = text;
        const MakeResult r = MakeBarCode(in);
        EXPECT_EQ(r.CleanedNumber, "71234567890");
        EXPECT_EQ(r.CleanedSupplement, "12");
        if (value) {
            EXPECT_TRUE(r.Made);
            EXPECT_EQ(r.PointSizeValue, *value);
        } else {
            EXPECT_FALSE(r.Made);
            EXPECT_EQ(r.Failure, MakeFailure::PointSizeNotNumber);
            // The failing text is wrapped in two pairs of single quotes.
            EXPECT_EQ(r.ErrorMessage, "''" + std::string(text) + "'' is not a valid integer value");
        }
    }

    // An input error wins over a bad point size.
    MakeInputs in = Inputs("123");
    // "123" already fails the UPC-A length check, so "4x" is never converted.
    in.PointSizeText = "4x";
    const MakeResult r = MakeBarCode(in);
    EXPECT_EQ(r.Failure, MakeFailure::Input);
    EXPECT_EQ(r.ErrorMessage, "Error, UPC-A must be 11 or 12 digits long");
}

// Make takes any integer, as the window always has; a point size typed on a command line or read
// from a file is a whole number of at least 1.
TEST(PointSize, APointSizeToMakeIsAWholeNumberFrom1) {
    // ParsePointSize is stricter than Make: "0", "-1" and "-0" are refused, while a leading plus
    // is still taken.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"1", 1},
        {"48", 48},
        {"+60", 60},
        {"0", std::nullopt},
        {"-1", std::nullopt},
        {"-0", std::nullopt},
        {"4x", std::nullopt},
        {"", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& [text, value] : cases) {
        EXPECT_EQ(ParsePointSize(text), value) << text;
    }
}

// The height and the HR flag choose the family and nothing else; the family names back the
// symbol it draws, which the pictures' quiet zones follow (a name none of ours is taken for
// UPC-A, whose quiet zones are the wider).
TEST(MakeBarCode, HeightAndHumanReadableChooseOnlyTheFamily) {
    struct FamilyCase {
        SymbolType symbol;
        BarHeight height;
        bool hr;
        const char* family;
    };
    // Without human-readable digits UPC-A switches to a "Plain" family, while both UPC-E rows at
    // height C name the same family.
    const FamilyCase cases[] = {
        {A, BarHeight::D, true, "UPCA d Ferrule"},
        {A, BarHeight::A, true, "UPCA a Ferrule"},
        {A, BarHeight::E, false, "UPCA e Plain Ferrule"},
        {A, BarHeight::B, false, "UPCA b Plain Ferrule"},
        {E, BarHeight::C, true, "UPCE c Ferrule"},
        {E, BarHeight::C, false, "UPCE c Ferrule"},
        {E, BarHeight::E, false, "UPCE e Ferrule"},
    };
    // Every row uses the same number and supplement per symbol, so the Data check below shows that
    // height and the flag leave the data string alone.
    for (const FamilyCase& c : cases) {
        MakeInputs in = Inputs(c.symbol == A ? "71234567890" : "4252614", c.symbol, Five, "54495");
        in.Height = c.height;
        in.HumanReadable = c.hr;
        const MakeResult r = MakeBarCode(in);
        ASSERT_TRUE(r.Made) << r.ErrorMessage;
        EXPECT_EQ(r.FontFamily, c.family);
        EXPECT_EQ(SymbolOfFamily(r.FontFamily), c.symbol) << "the symbol the family draws";
        EXPECT_EQ(r.Data, c.symbol == A ? " (BCDEF|67890U /f.e.u.j.v" : " 0[UCVSGB] /f.e.u.j.v");
    }
    // "UPCE" on its own names no family of ours, so it falls back to UPC-A.
    EXPECT_EQ(SymbolOfFamily("UPCE"), A);
}

// Each EAN type is made as its encoder makes it, set in the family of the symbol it prints at
// the height asked for (human-readable or not), and names the digits that symbol carries.
TEST(MakeBarCode, EveryEanTypeIsMadeInItsOwnFamilies) {
    // Each row holds its encoder's own result, so MakeBarCode is compared with EncodeEan13,
    // EncodeEan8, EncodeIsbn or EncodeIssn rather than hand-written strings. ISBN and ISSN print
    // in EAN-13 families and add a text line. "3-16-148410-X" gives "ISBN 978-3-16-148410-0",
    // while a bare 13-digit ISBN is printed as typed.
    const struct {
        MakeInputs in;
        BarHeight height;
        bool hr;
        EanResult encoded;
        const char* family;
        SymbolType drawn;
        const char* line;
    } cases[] = {
        {Inputs("400638133393", SymbolType::Ean13), BarHeight::D, true, EncodeEan13("400638133393"),
         "EAN13 d Ferrule", SymbolType::Ean13, ""},
        {Inputs("4006381333931", SymbolType::Ean13, Five, "54495"), BarHeight::A, false,
         EncodeEan13("4006381333931", {Five, "54495"}), "EAN13 a Ferrule", SymbolType::Ean13, ""},
        {Inputs("9638-5074", SymbolType::Ean8), BarHeight::E, true, EncodeEan8("96385074"),
         "EAN8 e Ferrule", SymbolType::Ean8, ""},
        {Inputs("3-16-148410-X", SymbolType::Isbn, Two, "12"), BarHeight::C, true,
         EncodeIsbn("3-16-148410-X", {Two, "12"}), "EAN13 c Ferrule", SymbolType::Ean13,
         "ISBN 978-3-16-148410-0"},
        {Inputs("9783161484100", SymbolType::Isbn), BarHeight::B, true, EncodeIsbn("9783161484100"),
         "EAN13 b Ferrule", SymbolType::Ean13, "ISBN 9783161484100"},
        {Inputs("0317-8471", SymbolType::Issn, Two, "05"), BarHeight::D, true,
         EncodeIssn("0317-8471", "", {Two, "05"}), "EAN13 d Ferrule", SymbolType::Ean13,
         "ISSN 0317-8471"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.NumberText);
        // An expected encoding that was itself refused would make the comparisons below
        // meaningless.
        ASSERT_TRUE(c.encoded);
        MakeInputs in = c.in;
        in.Height = c.height;
        in.HumanReadable = c.hr;
        const MakeResult r = MakeBarCode(in);
        ASSERT_TRUE(r.Made) << r.ErrorMessage;
        EXPECT_EQ(r.Data, c.encoded.code.data);
        EXPECT_EQ(r.FontFamily, c.family);
        EXPECT_EQ(SymbolOfFamily(r.FontFamily), c.drawn) << "the symbol the family draws";
        EXPECT_EQ(r.Digits, c.encoded.code.digits);
        EXPECT_EQ(r.Line, c.line);
        EXPECT_EQ(r.UpcANumber, "") << "an EAN stands for no UPC-A number";
        EXPECT_EQ(r.Height, c.height);
    }
}

// An EAN type is refused as its encoder refuses it, in the window's words; its add-on is read
// only once its number has passed, and the point size after both.
TEST(MakeBarCode, EanRefusalsComeInTheFixedOrder) {
    // supplementRead says whether CleanedSupplement should be set, which happens only once the
    // number has passed.
    const struct {
        MakeInputs in;
        RefusalKind kind;
        const char* message;
        bool supplementRead;
    } cases[] = {
        {Inputs("40063813339", SymbolType::Ean13, Five, "1"), RefusalKind::Ean13Length,
         "Error, EAN-13 must be 12 or 13 digits long", false},
        {Inputs("96385075", SymbolType::Ean8), RefusalKind::CheckDigit,
         "The checksum you entered is not correct", false},
        {Inputs("96385074", SymbolType::Ean8, Two, "12"), RefusalKind::AddOnOnEan8,
         "Error, EAN-8 takes no supplemental code", true},
        {Inputs("400638133393", SymbolType::Ean13, Five, "1"), RefusalKind::AddOnLength,
         "This supplemental code must be 5 digits long", true},
        {Inputs("3-16-148410-Y", SymbolType::Isbn), RefusalKind::Character,
         "Error, \"Y\" is not part of an ISBN", false},
        {Inputs("4006381333931", SymbolType::Isbn), RefusalKind::IsbnPrefix,
         "Error, an ISBN-13 must start with 978 or 979", false},
        {Inputs("0317-847", SymbolType::Issn), RefusalKind::IssnLength,
         "Error, an ISSN must be 8 characters long", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in.NumberText);
        const MakeResult r = MakeBarCode(c.in);
        EXPECT_FALSE(r.Made);
        EXPECT_EQ(r.Failure, MakeFailure::Input);
        EXPECT_EQ(r.Refused.kind, c.kind);
        EXPECT_EQ(r.ErrorMessage, c.message);
        EXPECT_EQ(r.CleanedSupplement.has_value(), c.supplementRead);
    }
    // A valid EAN-13 still reaches the point size conversion, which fails on "big".
    MakeInputs in = Inputs("400638133393", SymbolType::Ean13);
    in.PointSizeText = "big";
    EXPECT_EQ(MakeBarCode(in).Failure, MakeFailure::PointSizeNotNumber);
}

} // namespace
} // namespace stripewell
