// SPDX-License-Identifier: MIT
#pragma once

namespace stripewell::grade {

// The resolutions a picture to grade may state, from a pixel of about 1.3 mm to one of about a
// micrometre; no printer or scanner gives any other, and a header that states one is wrong. It
// is not used: the picture is graded as if it stated none.
inline constexpr double LeastDotsPerInch = 20;
inline constexpr double MostDotsPerInch = 20000;

// The options a grade takes: scan lines across the inspection band, and an aperture's diameter,
// over 0 and at most this many millimetres. A reflectance is from 0 to 100 per cent.
inline constexpr int LeastScanLines = 1;
inline constexpr int MostScanLines = 100;
inline constexpr double MostApertureMm = 2;

} // namespace stripewell::grade
