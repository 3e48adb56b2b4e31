// SPDX-License-Identifier: MIT
#pragma once

namespace stripewell::fonts {

// The bar code fonts' grid: every bar and space is a whole number of modules of this many font
// units. The generator draws the glyphs on it; the pictures measure their bars by it.
inline constexpr int UnitsPerEm = 2048;
inline constexpr int Module = 40; // 1024 pixels per em (48 points at 1200 dpi) make it 20

} // namespace stripewell::fonts
