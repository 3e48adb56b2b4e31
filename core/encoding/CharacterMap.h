// SPDX-License-Identifier: MIT
#pragma once

// Which character of a data string draws which element of a bar code in our font families. The
// encoders write these characters and the font generator draws a glyph for each, so both read
// them from here.

#include <array>
#include <cstddef>

namespace stripewell::charmap {

// Ten consecutive characters drawing the same element for digit 0 to 9.
struct DigitRun {
    char zero;

    constexpr char operator()(int digit) const { return static_cast<char>(zero + digit); }
};

// Before the symbol, and between the symbol and an add-on.
inline constexpr char Space = ' ';

// UPC-A families.
inline constexpr DigitRun UpcAOpening{'!'};   // left guard with the number-system digit
inline constexpr DigitRun UpcALeftDigit{'A'}; // odd parity
inline constexpr char UpcACentreGuard = '|';
inline constexpr DigitRun UpcARightDigit{'0'};
inline constexpr DigitRun UpcAClosing{'Q'}; // check digit with the right guard

// UPC-E families.
inline constexpr char UpcELeftGuard = '[';
inline constexpr DigitRun UpcEOddDigit{'A'};
inline constexpr DigitRun UpcEEvenDigit{'Q'};
inline constexpr char UpcERightGuard = ']';
inline constexpr DigitRun UpcEPrintedDigit{'0'}; // number system and check digit, no bars

// Add-ons, in both kinds of family.
inline constexpr char AddOnStart = '/';
inline constexpr char AddOnSeparator = '.';
inline constexpr DigitRun AddOnOddDigit{'a'};
inline constexpr DigitRun AddOnEvenDigit{'q'};

// EAN-13 and EAN-8 families. A digit drawn with the bars of UPC's digits takes their character:
// 'A' to 'J' number set A (odd parity), 'Q' to 'Z' set B (even), '0' to '9' set C (right half).
// The first digit of an EAN-13 has no bars of its own (the sets of the left half carry it), so
// its character draws it printed before the left guard, with that guard, as UPC-A's opening
// characters draw the number-system digit.
inline constexpr DigitRun Ean13Opening{'!'};
inline constexpr char Ean8LeftGuard = '[';
inline constexpr DigitRun EanLeftOddDigit{'A'};
inline constexpr DigitRun EanLeftEvenDigit{'Q'};
inline constexpr char EanCentreGuard = '|';
inline constexpr DigitRun EanRightDigit{'0'};
inline constexpr char EanRightGuard = ']';

namespace detail {

template <std::size_t Runs, std::size_t Singles>
constexpr bool AllDistinct(const std::array<DigitRun, Runs>& runs,
                           const std::array<char, Singles>& singles) {
    std::array<char, Runs * 10 + Singles> all{};
    std::size_t n = 0;
    for (const DigitRun run : runs) {
        for (int digit = 0; digit < 10; ++digit) {
            all[n++] = run(digit);
        }
    }
    for (const char c : singles) {
        all[n++] = c;
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (std::size_t j = i + 1; j < all.size(); ++j) {
            if (all[i] == all[j]) {
                return false;
            }
        }
    }
    return true;
}

} // namespace detail

// A family draws one element per character.
static_assert(detail::AllDistinct(std::array{UpcAOpening, UpcALeftDigit, UpcARightDigit,
                                             UpcAClosing, AddOnOddDigit, AddOnEvenDigit},
                                  std::array{Space, UpcACentreGuard, AddOnStart, AddOnSeparator}),
              "two elements of the UPC-A families share a character");
static_assert(detail::AllDistinct(std::array{UpcEOddDigit, UpcEEvenDigit, UpcEPrintedDigit,
                                             AddOnOddDigit, AddOnEvenDigit},
                                  std::array{Space, UpcELeftGuard, UpcERightGuard, AddOnStart,
                                             AddOnSeparator}),
              "two elements of the UPC-E families share a character");
static_assert(detail::AllDistinct(std::array{Ean13Opening, EanLeftOddDigit, EanLeftEvenDigit,
                                             EanRightDigit, AddOnOddDigit, AddOnEvenDigit},
                                  std::array{Space, EanCentreGuard, EanRightGuard, AddOnStart,
                                             AddOnSeparator}),
              "two elements of the EAN-13 families share a character");
static_assert(detail::AllDistinct(std::array{EanLeftOddDigit, EanRightDigit},
                                  std::array{Ean8LeftGuard, EanCentreGuard, EanRightGuard}),
              "two elements of the EAN-8 families share a character");

} // namespace stripewell::charmap
