// SPDX-License-Identifier: MIT
#include "drawing/BuiltInFaces.h"

#include <algorithm>

namespace stripewell::drawing {

namespace {

// FreeType's 16.16 fixed-point products and quotients, rounded half away from zero.
long long MulFix(long long a, long long b) {
    // The magnitudes are multiplied and the sign is put back afterwards, so 0x8000, half of 1 <<
    // 16, rounds half away from zero.
    const bool negative = (a < 0) != (b < 0);
    const long long product = ((a < 0 ? -a : a) * (b < 0 ? -b : b) + 0x8000) >> 16;
    return negative ? -product : product;
}

long long DivFix(long long a, long long b) {
    const bool negative = (a < 0) != (b < 0);
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    // A zero divisor saturates to 0x7FFFFFFF; adding b >> 1 rounds the quotient.
    const long long quotient = b > 0 ? ((a << 16) + (b >> 1)) / b : 0x7FFFFFFF;
    return negative ? -quotient : quotient;
}

long long PixCeil(long long x26) {
    // Rounds 26.6 fixed point up to a whole pixel: 65 becomes 128, and 64 stays 64.
    return (x26 + 63) & -64;
}

} // namespace

const BuiltInFace* FindBuiltInFace(std::string_view family) {
    for (const BuiltInFace& face : BuiltInFaces()) {
        if (face.family == family) {
            return &face;
        }
    }
    return nullptr;
}

unsigned GlyphIndex(const BuiltInFace& face, char32_t code) {
    // Index 0 is .notdef, so the search starts after it; code 0, or a face holding only .notdef,
    // maps straight to 0.
    if (code == 0 || face.glyphs.size() < 2) {
        return 0;
    }
    const auto found =
        std::lower_bound(face.glyphs.begin() + 1, face.glyphs.end(), code,
                         [](const BuiltInGlyph& glyph, char32_t c) { return glyph.code < c; });
    return found != face.glyphs.end() && found->code == code
               ? static_cast<unsigned>(found - face.glyphs.begin())
               : 0;
}

CellPixels CellAt(const BuiltInFace& face, int points, int pixelsPerInch) {
    // At least one point, in 26.6 units.
    const long long height26 = std::max(64LL, static_cast<long long>(points) * 64);
    // Points to 26.6 pixels, rounded by adding half of 72: 12 points at 96 pixels per inch is 768
    // * 96 + 36, divided by 72, giving 1024, that is 16 pixels.
    const long long scaled = (height26 * pixelsPerInch + 36) / 72;
    const long long yScale = DivFix(scaled, face.unitsPerEm);
    // The ascender rounded up to whole pixels, the descender down, as FreeType grid-fits them.
    const long long ascender = PixCeil(MulFix(face.ascent, yScale));
    const long long descender = PixCeil(MulFix(face.descent, yScale));
    return {(ascender + 63) / 64, (descender + 63) / 64};
}

} // namespace stripewell::drawing
