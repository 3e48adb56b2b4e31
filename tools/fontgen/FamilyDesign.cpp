// SPDX-License-Identifier: MIT
#include "fontgen/FamilyDesign.h"

#include "encoding/CharacterMap.h"
#include "encoding/FontFamily.h"
#include "encoding/QuietZones.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace stripewell::fontgen {

namespace {

constexpr int X = fonts::Module;

// Odd-parity (L) codes; the R codes are their complements and the even-parity (G) codes the R
// codes reversed.
constexpr std::array<std::string_view, 10> LCodes = {
    "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011",
};

std::string LCode(int digit) {
    return std::string(LCodes[static_cast<std::size_t>(digit)]);
}

std::string RCode(int digit) {
    std::string code = LCode(digit);
    for (char& c : code) {
        c = c == '1' ? '0' : '1';
    }
    return code;
}

std::string GCode(int digit) {
    std::string code = RCode(digit);
    std::reverse(code.begin(), code.end());
    return code;
}

// Horizontal widths in modules.
//
// GS1 asks for a quiet zone of 9 X before the symbol and 9 X (UPC-A) or 7 X (UPC-E) after it,
// and allows an add-on gap of 7 to 12 X. ZXing-cpp, though, attaches an add-on only when it
// starts within about 10 X of the main symbol's last bar (10 X still reads, 11 X does not), and
// the picture export halves the point size for height A, where a module may be only 2.5 pixels
// wide; a gap of exactly 9 X keeps clear of that limit and of the UPC-A minimum alike.
//
// The quiet zones travel with the guards, so that text set right before or after a data string
// cannot reach the bars: the glyph that opens a symbol leads with white (UPC-A's the whole quiet
// zone; UPC-E's left guard only 1 X, the rest coming from the space or the number-system digit
// set before it), the glyph that closes it ends with white, and the space only tops up what an
// add-on gap needs.
//
// UPC-A: the opening glyph leads with 9 X, which hold the number-system digit in the families
// with digits, and the closing glyph trails 9 X, which hold the check digit. The trail is the
// whole add-on gap, so the space has no width.
// UPC-E: the check digit's 6 X cell follows the right guard only when no add-on does, so the
// right guard trails 1 X to make 7 X with that cell and an 8 X space makes a 9 X add-on gap. The
// left guard leads 1 X, 9 X with the space in the compressed form " ["; the short form's
// number-system digit adds its own 6 X cell.
constexpr int UpcASpace = 0;
constexpr int UpcAGuardZone = 9;
constexpr int UpcESpace = 8;
constexpr int UpcEGuardZone = 1;
constexpr int UpcEOuterDigitCell = 6;
static_assert(UpcAGuardZone == QuietZonesOf(SymbolType::UpcA).before &&
                  UpcAGuardZone == QuietZonesOf(SymbolType::UpcA).after,
              "the UPC-A guards carry its quiet zones");
static_assert(UpcESpace + UpcEGuardZone == QuietZonesOf(SymbolType::UpcE).before &&
                  UpcEGuardZone + UpcEOuterDigitCell == QuietZonesOf(SymbolType::UpcE).after,
              "the UPC-E guards, with the space before and the check digit after, carry its "
              "quiet zones");
// EAN-13 and EAN-8: the guards carry GS1's quiet zones whole. The EAN-13 opening glyph leads
// with 11 X, which hold the first digit; EAN-8's left guard leads with 7 X; the right guard of
// both trails 7 X, and a 2 X space makes the same 9 X add-on gap as UPC's.
constexpr int EanSpace = 2;
constexpr int Ean13GuardZone = 11;
constexpr int Ean8GuardZone = 7;
constexpr int EanRightGuardZone = 7;
static_assert(Ean13GuardZone == QuietZonesOf(EanSymbol::Ean13).before &&
                  EanRightGuardZone == QuietZonesOf(EanSymbol::Ean13).after &&
                  Ean8GuardZone == QuietZonesOf(EanSymbol::Ean8).before &&
                  EanRightGuardZone == QuietZonesOf(EanSymbol::Ean8).after,
              "the EAN guards carry their quiet zones");
static_assert(EanSpace + EanRightGuardZone == UpcASpace + UpcAGuardZone,
              "an add-on follows an EAN-13 after the gap it has after a UPC-A");

static_assert(UpcASpace + UpcAGuardZone >= AddOnGapLeast &&
                  UpcASpace + UpcAGuardZone <= AddOnGapMost &&
                  UpcESpace + UpcEGuardZone >= AddOnGapLeast &&
                  UpcESpace + UpcEGuardZone <= AddOnGapMost,
              "an add-on follows its symbol within GS1's gap");

// Vertical positions in font units. The baseline is the foot of the human-readable digits.
constexpr int DigitHeight = 8 * X;
constexpr double OuterDigitRatio = 0.7; // UPC-A first and last digit, UPC-E outer digits
constexpr int NormalBarBottom = DigitHeight + X;
constexpr int GuardBarBottom = NormalBarBottom - 5 * X;
constexpr int StandardBarHeight = 69 * X;     // GS1's 22.85 mm at a 0.33 mm module
constexpr int Ean8StandardBarHeight = 55 * X; // 18.23 mm
constexpr int AddOnTopDrop = DigitHeight + X; // room for the add-on digits above its bars

int BarHeightUnits(FamilyKind kind, BarHeight height) {
    constexpr std::array<double, 5> factors = {0.30, 0.45, 0.65, 1.00, 1.30};
    const int standard = kind == FamilyKind::Ean8 ? Ean8StandardBarHeight : StandardBarHeight;
    return static_cast<int>(std::lround(standard * factors[static_cast<std::size_t>(height)]));
}

// Tolerance of the cubic to quadratic conversion, in font units (1/2048 em).
constexpr double CurveTolerance = 0.5;

class GlyphBuilder {
public:
    GlyphBuilder(const DigitOutlines& digits, int barTop)
        : m_digits(digits)
        , m_barTop(barTop) {}

    int barTop() const { return m_barTop; }

    // Draws a module pattern ("1" bar, "0" space) starting at the module `start`.
    void bars(Glyph& glyph, std::string_view pattern, int start, int bottom, int top) const {
        std::size_t i = 0;
        while (i < pattern.size()) {
            if (pattern[i] != '1') {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < pattern.size() && pattern[end] == '1') {
                ++end;
            }
            const int left = (start + static_cast<int>(i)) * X;
            const int right = (start + static_cast<int>(end)) * X;
            glyph.contours.push_back({{left, bottom}, {left, top}, {right, top}, {right, bottom}});
            i = end;
        }
    }

    // Draws a digit `height` units tall with its foot at `foot`, its box starting at `left`.
    void digit(Glyph& glyph, int value, double left, double foot, double height) const {
        const double scale = height / (m_digits.top - m_digits.bottom);
        const double dx = left - m_digits.left * scale;
        const double dy = foot - m_digits.bottom * scale;
        for (Contour& c : PlacePath(m_digits.digits[static_cast<std::size_t>(value)], scale, dx, dy,
                                    CurveTolerance)) {
            glyph.contours.push_back(std::move(c));
        }
    }

    double digitWidth(double height) const {
        return (m_digits.right - m_digits.left) * height / (m_digits.top - m_digits.bottom);
    }

    // A full-size digit centred under a 7-module digit that starts at module `start`.
    void centredDigit(Glyph& glyph, int value, int start, double foot) const {
        const double left = (start + 3.5) * X - digitWidth(DigitHeight) / 2;
        digit(glyph, value, left, foot, DigitHeight);
    }

private:
    const DigitOutlines& m_digits;
    int m_barTop;
};

Glyph MakeGlyph(char code, int modules) {
    return Glyph{static_cast<unsigned char>(code), modules * X, {}};
}

// A hollow box, so that a character the family does not draw shows up as one.
Glyph NotDefined(int barTop) {
    Glyph glyph = MakeGlyph('\0', 7);
    const int left = X;
    const int right = 6 * X;
    const int bottom = NormalBarBottom;
    const int top = barTop;
    glyph.contours.push_back({{left, bottom}, {left, top}, {right, top}, {right, bottom}});
    glyph.contours.push_back({{left + X, bottom + X},
                              {right - X, bottom + X},
                              {right - X, top - X},
                              {left + X, top - X}});
    return glyph;
}

void AddOnGlyphs(const GlyphBuilder& b, bool humanReadable, std::vector<Glyph>& glyphs) {
    const int top = b.barTop() - AddOnTopDrop;
    Glyph start = MakeGlyph(charmap::AddOnStart, 4);
    b.bars(start, "1011", 0, GuardBarBottom, top);
    glyphs.push_back(std::move(start));
    Glyph separator = MakeGlyph(charmap::AddOnSeparator, 2);
    b.bars(separator, "01", 0, GuardBarBottom, top);
    glyphs.push_back(std::move(separator));
    for (int d = 0; d < 10; ++d) {
        for (const bool odd : {true, false}) {
            Glyph glyph = MakeGlyph((odd ? charmap::AddOnOddDigit : charmap::AddOnEvenDigit)(d), 7);
            b.bars(glyph, odd ? LCode(d) : GCode(d), 0, GuardBarBottom, top);
            if (humanReadable) {
                b.centredDigit(glyph, d, 0, b.barTop() - DigitHeight);
            }
            glyphs.push_back(std::move(glyph));
        }
    }
}

void UpcAGlyphs(const GlyphBuilder& b, bool humanReadable, std::vector<Glyph>& glyphs) {
    const int top = b.barTop();
    const int zone = UpcAGuardZone;
    const double outerHeight = DigitHeight * OuterDigitRatio;
    const double outerWidth = b.digitWidth(outerHeight);

    glyphs.push_back(MakeGlyph(charmap::Space, UpcASpace));
    for (int d = 0; d < 10; ++d) {
        // Left guard and the number-system digit, whose bars reach down as far as the guard's.
        Glyph open = MakeGlyph(charmap::UpcAOpening(d), zone + 10);
        b.bars(open, "101" + LCode(d), zone, GuardBarBottom, top);
        if (humanReadable) {
            b.digit(open, d, (zone - 1) * X - outerWidth, 0, outerHeight);
        }
        glyphs.push_back(std::move(open));

        Glyph left = MakeGlyph(charmap::UpcALeftDigit(d), 7);
        b.bars(left, LCode(d), 0, NormalBarBottom, top);
        Glyph right = MakeGlyph(charmap::UpcARightDigit(d), 7);
        b.bars(right, RCode(d), 0, NormalBarBottom, top);
        if (humanReadable) {
            b.centredDigit(left, d, 0, 0);
            b.centredDigit(right, d, 0, 0);
        }
        glyphs.push_back(std::move(left));
        glyphs.push_back(std::move(right));

        // Check digit and right guard.
        Glyph close = MakeGlyph(charmap::UpcAClosing(d), 10 + zone);
        b.bars(close, RCode(d) + "101", 0, GuardBarBottom, top);
        if (humanReadable) {
            b.digit(close, d, 11 * X, 0, outerHeight);
        }
        glyphs.push_back(std::move(close));
    }
    Glyph centre = MakeGlyph(charmap::UpcACentreGuard, 5);
    b.bars(centre, "01010", 0, GuardBarBottom, top);
    glyphs.push_back(std::move(centre));
    AddOnGlyphs(b, humanReadable, glyphs);
}

void UpcEGlyphs(const GlyphBuilder& b, std::vector<Glyph>& glyphs) {
    const int top = b.barTop();
    const double outerHeight = DigitHeight * OuterDigitRatio;
    const double outerWidth = b.digitWidth(outerHeight);

    glyphs.push_back(MakeGlyph(charmap::Space, UpcESpace));
    for (int d = 0; d < 10; ++d) {
        // Number-system or check digit, printed beside the guards.
        Glyph printed = MakeGlyph(charmap::UpcEPrintedDigit(d), UpcEOuterDigitCell);
        b.digit(printed, d, (UpcEOuterDigitCell * X - outerWidth) / 2, 0, outerHeight);
        glyphs.push_back(std::move(printed));

        Glyph odd = MakeGlyph(charmap::UpcEOddDigit(d), 7);
        b.bars(odd, LCode(d), 0, NormalBarBottom, top);
        b.centredDigit(odd, d, 0, 0);
        glyphs.push_back(std::move(odd));

        Glyph even = MakeGlyph(charmap::UpcEEvenDigit(d), 7);
        b.bars(even, GCode(d), 0, NormalBarBottom, top);
        b.centredDigit(even, d, 0, 0);
        glyphs.push_back(std::move(even));
    }
    Glyph leftGuard = MakeGlyph(charmap::UpcELeftGuard, UpcEGuardZone + 3);
    b.bars(leftGuard, "101", UpcEGuardZone, GuardBarBottom, top);
    glyphs.push_back(std::move(leftGuard));
    Glyph rightGuard = MakeGlyph(charmap::UpcERightGuard, 6 + UpcEGuardZone);
    b.bars(rightGuard, "010101", 0, GuardBarBottom, top);
    glyphs.push_back(std::move(rightGuard));
    AddOnGlyphs(b, true, glyphs);
}

// The digits of both halves with their printed digits: sets A and C, and B for EAN-13.
void EanDigitGlyphs(const GlyphBuilder& b, bool evenSet, std::vector<Glyph>& glyphs) {
    const int top = b.barTop();
    for (int d = 0; d < 10; ++d) {
        const std::array<std::pair<char, std::string>, 3> sets = {{
            {charmap::EanLeftOddDigit(d), LCode(d)},
            {charmap::EanRightDigit(d), RCode(d)},
            {charmap::EanLeftEvenDigit(d), GCode(d)},
        }};
        for (std::size_t set = 0; set < (evenSet ? 3u : 2u); ++set) {
            Glyph glyph = MakeGlyph(sets[set].first, 7);
            b.bars(glyph, sets[set].second, 0, NormalBarBottom, top);
            b.centredDigit(glyph, d, 0, 0);
            glyphs.push_back(std::move(glyph));
        }
    }
    Glyph centre = MakeGlyph(charmap::EanCentreGuard, 5);
    b.bars(centre, "01010", 0, GuardBarBottom, top);
    glyphs.push_back(std::move(centre));
    Glyph right = MakeGlyph(charmap::EanRightGuard, 3 + EanRightGuardZone);
    b.bars(right, "101", 0, GuardBarBottom, top);
    glyphs.push_back(std::move(right));
}

void Ean13Glyphs(const GlyphBuilder& b, std::vector<Glyph>& glyphs) {
    glyphs.push_back(MakeGlyph(charmap::Space, EanSpace));
    for (int d = 0; d < 10; ++d) {
        // The first digit, as tall as the others, ends a module before the left guard.
        Glyph open = MakeGlyph(charmap::Ean13Opening(d), Ean13GuardZone + 3);
        b.bars(open, "101", Ean13GuardZone, GuardBarBottom, b.barTop());
        b.digit(open, d, (Ean13GuardZone - 1) * X - b.digitWidth(DigitHeight), 0, DigitHeight);
        glyphs.push_back(std::move(open));
    }
    EanDigitGlyphs(b, true, glyphs);
    AddOnGlyphs(b, true, glyphs);
}

// GS1 joins add-ons to UPC-A, UPC-E and EAN-13 only, so EAN-8 has neither add-on nor space.
void Ean8Glyphs(const GlyphBuilder& b, std::vector<Glyph>& glyphs) {
    Glyph left = MakeGlyph(charmap::Ean8LeftGuard, Ean8GuardZone + 3);
    b.bars(left, "101", Ean8GuardZone, GuardBarBottom, b.barTop());
    glyphs.push_back(std::move(left));
    EanDigitGlyphs(b, false, glyphs);
}

} // namespace

std::vector<FamilyPlan> FamilyPlans() {
    std::vector<FamilyPlan> plans;
    for (const FontFamilyRow& row : FontFamilyTable) {
        plans.push_back({row.upcAHumanReadable, FamilyKind::UpcAHumanReadable, row.height});
        plans.push_back({row.upcAPlain, FamilyKind::UpcAPlain, row.height});
        plans.push_back({row.upcE, FamilyKind::UpcE, row.height});
    }
    for (const EanFontFamilyRow& row : EanFontFamilyTable) {
        plans.push_back({row.ean13, FamilyKind::Ean13, row.height});
        plans.push_back({row.ean8, FamilyKind::Ean8, row.height});
    }
    return plans;
}

FontDesign DesignFamily(const FamilyPlan& plan, const DigitOutlines& digits) {
    const int barTop = NormalBarBottom + BarHeightUnits(plan.kind, plan.height);
    const GlyphBuilder builder(digits, barTop);

    FontDesign design;
    design.familyName = std::string(plan.name);
    design.glyphs.push_back(NotDefined(barTop));
    switch (plan.kind) {
    case FamilyKind::UpcAHumanReadable:
    case FamilyKind::UpcAPlain:
        UpcAGlyphs(builder, plan.kind == FamilyKind::UpcAHumanReadable, design.glyphs);
        break;
    case FamilyKind::UpcE:
        UpcEGlyphs(builder, design.glyphs);
        break;
    case FamilyKind::Ean13:
        Ean13Glyphs(builder, design.glyphs);
        break;
    case FamilyKind::Ean8:
        Ean8Glyphs(builder, design.glyphs);
        break;
    }
    std::sort(design.glyphs.begin() + 1, design.glyphs.end(),
              [](const Glyph& a, const Glyph& b) { return a.code < b.code; });

    Bounds ink;
    for (const Glyph& glyph : design.glyphs) {
        ink.add(GlyphBounds(glyph));
    }
    // A module of white above and below the ink; the families without digits have white enough
    // under their bars, so their cell ends at the baseline.
    design.descent = std::max(0, X - ink.yMin);
    design.ascent = ink.yMax + X;
    if (plan.height == BarHeight::A) {
        // The picture export cuts the top quarter of the text cell off for height A, so that
        // quarter must hold no ink: a top margin m with 4 m >= ink + descent + m, plus a module
        // for the rounding of the cell to whole pixels.
        const int room = (ink.yMax + design.descent + 2) / 3;
        design.ascent = ink.yMax + room + X;
    }
    return design;
}

} // namespace stripewell::fontgen
