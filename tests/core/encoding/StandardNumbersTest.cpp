// SPDX-License-Identifier: MIT
#include "encoding/StandardNumbers.h"

#include "encoding/RefusalWording.h"

#include <gtest/gtest.h>
#include <map>
#include <random>

namespace stripewell {
namespace {

// ISBN-10s and their ISBN-13s as published: the ISBN Users' Manual's ISBN-10 example
// (0-8436-1072-7) and ISBN-13 example (978-0-11-000222-4), and the article on ISBNs' examples,
// two of them with the check digit X.
TEST(Isbn, PublishedIsbn10sBecomeTheirIsbn13s) {
    const struct {
        std::string isbn10; // empty: only the ISBN-13 is published
        std::string isbn13;
    } pairs[] = {
        {"3-16-148410-X", "978-3-16-148410-0"},
        {"0-306-40615-2", "978-0-306-40615-7"},
        {"0-8436-1072-7", "978-0-8436-1072-7"},
        {"0-8044-2957-X", "978-0-8044-2957-3"},
        {"", "978-0-11-000222-4"},
    };
    for (const auto& pair : pairs) {
        // The expected 13 digits come from isbn13 with its hyphens dropped, so each row holds only
        // the published forms.
        std::string digits = pair.isbn13;
        std::erase(digits, '-');
        // Each pair is read in every form it is written: the hyphenated and bare ISBN-13, and
        // where the ISBN-10 is known, the hyphenated and bare ISBN-10, which makes up to four
        // texts per pair.
        std::vector<std::string> typed = {pair.isbn13, digits};
        if (!pair.isbn10.empty()) {
            std::string bare = pair.isbn10;
            std::erase(bare, '-');
            typed.insert(typed.end(), {pair.isbn10, bare});
        }
        for (const std::string& text : typed) {
            SCOPED_TRACE(text);
            // ReadIsbn turns a valid ISBN-10 into its ISBN-13, so every form of a pair must give
            // the same 13 digits.
            const IsbnReading reading = ReadIsbn(text);
            ASSERT_TRUE(reading) << static_cast<int>(reading.refusal.kind);
            EXPECT_EQ(reading.isbn.digits, digits);
            // The line follows the typed grouping. A hyphenated form, whether ISBN-10 or ISBN-13,
            // shows the published hyphenated ISBN-13, so 3-16-148410-X gives 978-3-16-148410-0. A
            // bare form shows the 13 digits alone.
            const bool hyphens = text.find('-') != std::string::npos;
            EXPECT_EQ(IsbnLine(reading.isbn), "ISBN " + (hyphens ? pair.isbn13 : digits));

            // EncodeIsbn must agree with the reader: its data string equals that of EncodeEan13 on
            // the same digits, and its line is the reader's ISBN line.
            const EanResult made = EncodeIsbn(text);
            ASSERT_TRUE(made);
            EXPECT_EQ(made.code.digits, digits);
            EXPECT_EQ(made.code.data, EncodeEan13(digits).code.data);
            EXPECT_EQ(made.code.line, IsbnLine(reading.isbn));
        }
    }
}

// The ways people write an ISBN: with the word before it, a label, spaces or runs of hyphens,
// a small x; the line keeps the groups that were typed, as hyphens.
TEST(Isbn, ReadsTheFormsItIsWrittenIn) {
    // Each row pairs a typing with the line it must give. In the ISBN-10 rows, 978 is added as a
    // group of its own and the check is recomputed, so the X of 316148410X becomes 0.
    const struct {
        std::string typed;
        std::string line;
    } cases[] = {
        {"ISBN 3-16-148410-X", "ISBN 978-3-16-148410-0"},
        {"isbn-10: 3 16 148410 x", "ISBN 978-3-16-148410-0"},
        {"ISBN-13: 978-3-16-148410-0", "ISBN 978-3-16-148410-0"},
        {"ISBN:9783161484100", "ISBN 9783161484100"},
        {"  316148410X  ", "ISBN 9783161484100"},
        {"978 3 16 148410 0", "ISBN 978-3-16-148410-0"},
        {"-3--16 - 148410-X-", "ISBN 978-3-16-148410-0"},
        {"316148410-X", "ISBN 978-316148410-0"},
        {"3-16-148410X", "ISBN 978-3-16-1484100"},
        {"979-10-90636-07-1", "ISBN 979-10-90636-07-1"},
    };
    // Runs of hyphens and spaces act as one break, and leading or trailing ones vanish, so -3--16
    // - 148410-X- lines up as 978-3-16-148410-0. Where no break comes before the check, as in
    // 3-16-148410X, the check joins the last group, giving 1484100.
    for (const auto& c : cases) {
        const EanResult made = EncodeIsbn(c.typed);
        ASSERT_TRUE(made) << c.typed << ": " << static_cast<int>(made.refusal.kind);
        EXPECT_EQ(made.code.line, c.line) << c.typed;
    }
}

// Builds the expected refusal from its kind, the number kind it names and the count of characters
// given. Every other fact keeps its default, so the whole value can be compared with what the
// encoder returns.
Refusal Expected(RefusalKind kind, NumberKind number, std::size_t given = 0) {
    Refusal refusal;
    refusal.kind = kind;
    refusal.number = number;
    refusal.given = given;
    return refusal;
}

// Adds the 1-based position of the offending character: in 3-16-14841X-0 the misplaced X is at 11,
// and in ISBN 3.16.148410.X the first dot is at 7. The character stays 0 for kinds that report
// none.
Refusal At(RefusalKind kind, NumberKind number, std::size_t position, char32_t character = 0) {
    Refusal refusal = Expected(kind, number);
    refusal.position = position;
    refusal.character = character;
    return refusal;
}

// Builds a check-digit refusal holding the digits the check covers, the typed check and the needed
// one. For 0-306-40615-X, 030640615 weighted 10 down to 2 sums to 130, which leaves 9 over 11, so
// the needed check is 11 − 9 = 2.
Refusal WrongCheck(NumberKind number, std::string checked, char typed, char needed) {
    Refusal refusal = Expected(RefusalKind::CheckDigit, number);
    refusal.checked = std::move(checked);
    refusal.typedCheck = typed;
    refusal.neededCheck = needed;
    return refusal;
}

// Builds the refusal for a 13-digit number whose three-digit prefix the ISBN reader refuses, such
// as 400 or 977. It is reported against the ISBN-13 and carries that prefix.
Refusal Prefix(std::string prefix) {
    Refusal refusal = Expected(RefusalKind::IsbnPrefix, NumberKind::Isbn13);
    refusal.prefix = std::move(prefix);
    return refusal;
}

// Lengths count the digits and any X with separators left out, so 3-16-14841-X gives 9 and
// 3-16-148410-XX gives 11. Only hyphens and spaces separate; a dot, tab or dash of another code
// point is refused at its position. Malformed bytes are reported as U+FFFD. A second ISBN word is
// refused at its I.
TEST(Isbn, RefusalsSayWhichRuleWasBrokenWithItsFacts) {
    const struct {
        std::string typed;
        Refusal refusal;
    } cases[] = {
        {"", Expected(RefusalKind::NoNumber, NumberKind::Isbn)},
        {"ISBN -", Expected(RefusalKind::NoNumber, NumberKind::Isbn)},
        {"3-16-14841-X", Expected(RefusalKind::IsbnLength, NumberKind::Isbn, 9)},
        {"3-16-148410-XX", Expected(RefusalKind::IsbnLength, NumberKind::Isbn, 11)},
        {"978-3-16-148410", Expected(RefusalKind::IsbnLength, NumberKind::Isbn, 12)},
        {"978-3-16-148410-00", Expected(RefusalKind::IsbnLength, NumberKind::Isbn, 14)},
        {"3-16-148410-0", WrongCheck(NumberKind::Isbn10, "316148410", '0', 'X')},
        {"0-306-40615-X", WrongCheck(NumberKind::Isbn10, "030640615", 'X', '2')},
        {"978-3-16-148410-1", WrongCheck(NumberKind::Isbn13, "978316148410", '1', '0')},
        {"4006381333931", Prefix("400")},
        {"977-0317-847-00-1", Prefix("977")},
        {"3-16-14841X-0", At(RefusalKind::XNotCheckDigit, NumberKind::Isbn10, 11)},
        {"978-3-16-148410-X", At(RefusalKind::XNotCheckDigit, NumberKind::Isbn10, 17)},
        {"3-16-148410-Y", At(RefusalKind::Character, NumberKind::Isbn, 13, U'Y')},
        {"ISBN 3.16.148410.X", At(RefusalKind::Character, NumberKind::Isbn, 7, U'.')},
        {"3\u201316\u2013148410\u2013X",
         At(RefusalKind::Character, NumberKind::Isbn, 2, U'\u2013')},
        {"3\t16", At(RefusalKind::Character, NumberKind::Isbn, 2, U'\t')},
        {"3\xff-16", At(RefusalKind::Character, NumberKind::Isbn, 2, U'\uFFFD')},
        {"3\xe2\x80", At(RefusalKind::Character, NumberKind::Isbn, 2, U'\uFFFD')},
        {"ISBN 978 ISBN", At(RefusalKind::Character, NumberKind::Isbn, 10, U'I')},
    };
    // Each typing must be refused with exactly these facts; kind, count and position are streamed
    // to show what differs.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const EanResult made = EncodeIsbn(c.typed);
        EXPECT_FALSE(made);
        EXPECT_EQ(made.refusal, c.refusal)
            << "kind " << static_cast<int>(made.refusal.kind) << ", given " << made.refusal.given
            << ", position " << made.refusal.position;
    }
}

// The ISBN-10's check: the sum of its digits weighted 10 down to 1, X counting 10, is a multiple
// of 11. It catches every changed digit and every swap of two unequal neighbours, and so must the
// reader.
TEST(Isbn, EveryChangedDigitAndSwapOfAnIsbn10IsRefused) {
    // The fixed seed makes the 500 sampled numbers the same on every run.
    std::mt19937 rng(10);
    std::uniform_int_distribution<int> digit(0, 9);
    // X stands for 10 in the weighted sum.
    const auto value = [](char c) { return c == 'X' ? 10 : c - '0'; };
    for (int sample = 0; sample < 500; ++sample) {
        std::string nine;
        for (int i = 0; i < 9; ++i) {
            nine += static_cast<char>('0' + digit(rng));
        }
        // The sum is recomputed with weights 10 down to 1 to confirm the helper's check character.
        // For 030640615 the character is 2, which makes 130 + 2 = 132 = 12 × 11.
        const char check = Mod11CheckCharacter(nine);
        const std::string isbn = nine + check;
        int sum = 0;
        for (int i = 0; i < 10; ++i) {
            sum += value(isbn[static_cast<std::size_t>(i)]) * (10 - i);
        }
        ASSERT_EQ(sum % 11, 0) << isbn;
        // The ISBN-13: 978, the nine digits, and the EAN check digit, weighted 1 and 3 in turn.
        std::string isbn13 = "978" + nine;
        int eanSum = 0;
        for (std::size_t i = 0; i < 12; ++i) {
            eanSum += (isbn13[i] - '0') * (i % 2 == 0 ? 1 : 3);
        }
        // For 978030640615 the sum is 93, so the check is (10 − 3) % 10 = 7. The outer % 10 turns
        // a sum ending in 0 into check 0 rather than 10.
        isbn13 += static_cast<char>('0' + (10 - eanSum % 10) % 10);
        // The reader must accept the ISBN-10 and report it as this ISBN-13, and it must also
        // accept the ISBN-13 itself.
        ASSERT_TRUE(ReadIsbn(isbn)) << isbn;
        EXPECT_EQ(ReadIsbn(isbn).isbn.digits, isbn13);
        EXPECT_TRUE(ReadIsbn(isbn13)) << isbn13;

        // Only the nine data places are changed; the swap at i = 8 exchanges the last digit with
        // the check character. A change by d at weight w moves the sum by d·w, and a swap of
        // neighbours a and b moves it by a − b. Since 11 is prime and both |d| and |a − b| are at
        // most 10, neither shift is a multiple of 11.
        for (std::size_t i = 0; i < 9; ++i) {
            std::string changed = isbn;
            // Adding 1 plus a value from 0 to 8, modulo 10, always gives a different digit: 7 with
            // 2 drawn becomes (7 + 3) % 10 = 0.
            changed[i] = static_cast<char>('0' + (value(isbn[i]) + 1 + digit(rng) % 9) % 10);
            EXPECT_FALSE(ReadIsbn(changed)) << changed;
            // Swapping equal neighbours leaves the number unchanged and still valid, so that swap
            // is skipped.
            if (isbn[i] != isbn[i + 1]) {
                std::string swapped = isbn;
                std::swap(swapped[i], swapped[i + 1]);
                EXPECT_FALSE(ReadIsbn(swapped)) << swapped;
            }
        }
    }
}

// ISSNs as their centre publishes them and their EAN-13s: 977, the seven digits, the variant,
// the EAN check digit.
TEST(Issn, PublishedIssnsBecomeTheirEan13s) {
    // With variant 03, 977031784703 has a weighted sum of 108, so its check is 2. The line keeps
    // the typed form, bare or hyphenated, with a space becoming a hyphen and x written as X. A
    // variant typed 0-0 reads as 00, and an empty variant gives the same digits as 00.
    const struct {
        std::string typed;
        std::string variant;
        std::string digits;
        std::string line;
    } cases[] = {
        {"0317-8471", "", "9770317847001", "ISSN 0317-8471"},
        {"ISSN 0317-8471", "00", "9770317847001", "ISSN 0317-8471"},
        {"03178471", "", "9770317847001", "ISSN 03178471"},
        {"0317 8471", "03", "9770317847032", "ISSN 0317-8471"},
        {"issn: 2049-3630", "", "9772049363002", "ISSN 2049-3630"},
        {"0378-5955", "", "9770378595002", "ISSN 0378-5955"},
        {"1050-124X", "", "9771050124008", "ISSN 1050-124X"},
        {"1050-124x", "0-0", "9771050124008", "ISSN 1050-124X"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed + " variant " + c.variant);
        const EanResult made = EncodeIssn(c.typed, c.variant);
        ASSERT_TRUE(made) << static_cast<int>(made.refusal.kind);
        EXPECT_EQ(made.code.digits, c.digits);
        EXPECT_EQ(made.code.data, EncodeEan13(c.digits).code.data);
        EXPECT_EQ(made.code.line, c.line);
        // No add-on is passed, so the code must carry none.
        EXPECT_EQ(made.code.addOn, "");
    }
}

TEST(Issn, TheIssueNumberIsTheAddOn) {
    // The issue number goes into the add-on, not into the 13 digits, and the data must match an
    // EAN-13 made with the same add-on.
    const EanResult made = EncodeIssn("0317-8471", "", {SupplementKind::TwoDigit, "12"});
    ASSERT_TRUE(made);
    EXPECT_EQ(made.code.digits, "9770317847001");
    EXPECT_EQ(made.code.addOn, "12");
    EXPECT_EQ(made.code.data,
              EncodeEan13("9770317847001", {SupplementKind::TwoDigit, "12"}).code.data);
}

TEST(Issn, RefusalsSayWhichRuleWasBrokenWithItsFacts) {
    // A one-digit text for a two-digit add-on is refused against the EAN-13, with 1 given and 2
    // needed.
    Refusal shortAddOn = Expected(RefusalKind::AddOnLength, NumberKind::Ean13, 1);
    shortAddOn.needed = 2;
    // 0317-8472 with variant 123 reports the wrong check digit, not the variant's length, so the
    // ISSN is checked before its variant. The check of 0317847 needs 1, and the check of 1050124
    // needs X.
    const struct {
        std::string typed;
        std::string variant;
        AddOn issue;
        Refusal refusal;
    } cases[] = {
        {"", "", {}, Expected(RefusalKind::NoNumber, NumberKind::Issn)},
        {"0317-847", "", {}, Expected(RefusalKind::IssnLength, NumberKind::Issn, 7)},
        {"0317-84710", "", {}, Expected(RefusalKind::IssnLength, NumberKind::Issn, 9)},
        {"0317-8472", "", {}, WrongCheck(NumberKind::Issn, "0317847", '2', '1')},
        {"1050-1240", "", {}, WrongCheck(NumberKind::Issn, "1050124", '0', 'X')},
        {"0317-X471", "", {}, At(RefusalKind::XNotCheckDigit, NumberKind::Issn, 6)},
        {"0317/8471", "", {}, At(RefusalKind::Character, NumberKind::Issn, 5, U'/')},
        {"0317-8471", "1", {}, Expected(RefusalKind::IssnVariantLength, NumberKind::Issn, 1)},
        {"0317-8471", "123", {}, Expected(RefusalKind::IssnVariantLength, NumberKind::Issn, 3)},
        {"0317-8472", "123", {}, WrongCheck(NumberKind::Issn, "0317847", '2', '1')},
        {"0317-8471", "", {SupplementKind::TwoDigit, "1"}, shortAddOn},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed + " variant " + c.variant);
        const EanResult made = EncodeIssn(c.typed, c.variant, c.issue);
        EXPECT_FALSE(made);
        EXPECT_EQ(made.refusal, c.refusal)
            << "kind " << static_cast<int>(made.refusal.kind) << ", given " << made.refusal.given
            << ", position " << made.refusal.position;
    }
}

// Typed text of every sort, bytes that are no UTF-8 among it: every encoder makes a data string
// of the characters our fonts draw, its digits a valid number, or refuses in words, each fact
// filled in.
TEST(StandardNumbers, RandomTextIsMadeOrRefusedInWords) {
    // The first ten pieces are the single digits; the rest are labels, prefixes, separators,
    // letters and stray bytes.
    static constexpr std::string_view pieces[] = {
        "0",    "1",    "2",  "3", "4",     "5",    "6", "7",   "8",   "9",
        "X",    "x",    "-",  " ", "ISBN ", "ISSN", ":", "978", "977", "\xe2\x80\x93",
        "\xff", "\xc3", "\t", "a"};
    std::mt19937 rng(2007);
    std::uniform_int_distribution<std::size_t> piece(0, std::size(pieces) - 1);
    // Zero pieces can be drawn, so the empty text is tried too.
    std::uniform_int_distribution<int> length(0, 18);
    std::bernoulli_distribution digitsOnly(0.5);
    const auto text = [&] {
        std::string typed;
        for (int n = length(rng); n > 0; --n) {
            const std::size_t p = piece(rng);
            // Half the time p % 10 maps the draw onto the ten digit pieces, so digit runs long
            // enough to reach the encoders are common.
            typed += pieces[digitsOnly(rng) ? p % 10 : p];
        }
        return typed;
    };
    // A number with its right check character, hyphens and spaces strewn in, now and then with
    // a byte changed: most reach the encoder, the rest its checks.
    std::uniform_int_distribution<int> digit(0, 9);
    std::bernoulli_distribution sometimes(0.2);
    // Nine digits with their check character form an ISBN-10 and seven form an ISSN, both checked
    // by Mod11CheckCharacter.
    const auto checked = [&](int digits) {
        std::string number;
        for (int n = 0; n < digits; ++n) {
            number += static_cast<char>('0' + digit(rng));
        }
        number += Mod11CheckCharacter(number);
        std::string typed = sometimes(rng) ? "ISBN " : "";
        for (const char c : number) {
            // Before each character comes a hyphen with chance 0.2, or otherwise a space with
            // chance 0.2, which is 0.16 overall, so numbers arrive grouped in many ways.
            typed += sometimes(rng) ? "-" : sometimes(rng) ? " " : "";
            typed += c;
        }
        if (sometimes(rng)) {
            // One byte at a random place is overwritten with the first byte of a random piece,
            // which may be the byte already there.
            typed[piece(rng) % typed.size()] = pieces[piece(rng)].front();
        }
        return typed;
    };
    // Counts each encoder's successes for the check after the loop.
    std::map<std::string, int> made;
    for (int i = 0; i < 100000; ++i) {
        // Of every four texts, one is a nine-digit number, one a seven-digit number and two are
        // random pieces.
        const std::string typed = i % 4 == 1 ? checked(9) : i % 4 == 2 ? checked(7) : text();
        // Every seventh add-on text is random; the rest are 12345.
        const std::string addOnText = i % 7 == 0 ? text() : "12345";
        // The supplement kind cycles through the values 0 to 2 with i % 3.
        const AddOn addOn{static_cast<SupplementKind>(i % 3), addOnText};
        // Every fifth ISSN gets a random variant and the others get none.
        const std::pair<std::string, EanResult> results[] = {
            {"EAN-13", EncodeEan13(typed, addOn)},
            {"EAN-8", EncodeEan8(typed)},
            {"ISBN", EncodeIsbn(typed, addOn)},
            {"ISSN", EncodeIssn(typed, i % 5 == 0 ? text() : "", addOn)},
        };
        for (const auto& [kind, result] : results) {
            if (!result) {
                // A refusal must word to some text with no brace left in it, so every placeholder
                // its wording uses was filled.
                const std::string words = WindowText(result.refusal);
                ASSERT_FALSE(words.empty()) << kind << " " << typed;
                ASSERT_EQ(words.find('{'), std::string::npos) << words;
                continue;
            }
            ++made[kind];
            const EanCode& code = result.code;
            // Each code that was made is checked on its own: the digit count by symbol, the check
            // digit, the drawable characters and the data length.
            const std::size_t length = code.symbol == EanSymbol::Ean13 ? 13 : 8;
            ASSERT_EQ(code.digits.size(), length) << kind << " " << typed;
            int sum = 0;
            for (std::size_t d = 0; d < length; ++d) {
                ASSERT_TRUE(code.digits[d] >= '0' && code.digits[d] <= '9') << code.digits;
                // Weights count from the right, 1 on the last digit and 3 on the one before, which
                // fits both lengths. For the EAN-8 96385074 the sum is 27 + 6 + 9 + 8 + 15 + 0 +
                // 21 + 4 = 90.
                sum += (code.digits[d] - '0') * ((length - d) % 2 == 0 ? 3 : 1);
            }
            ASSERT_EQ(sum % 10, 0) << code.digits;
            for (const char c : code.data) {
                ASSERT_TRUE(c >= 0x20 && c <= 0x7C)
                    << kind << " " << typed << " gives " << code.data;
            }
            // The data holds 15 characters for an EAN-13 or 11 for an EAN-8. An add-on adds two
            // per digit plus one: 5 for two digits and 11 for five.
            ASSERT_EQ(code.data.size(), (length == 13 ? 15u : 11u) +
                                            (code.addOn.empty() ? 0 : 2 * code.addOn.size() + 1))
                << code.data;
        }
    }
    for (const char* kind : {"EAN-13", "EAN-8", "ISBN", "ISSN"}) {
        EXPECT_GT(made[kind], 1000)
            << kind << ": the text must reach the encoders, not only the checks";
    }
}

} // namespace
} // namespace stripewell
