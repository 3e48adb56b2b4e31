// SPDX-License-Identifier: MIT
#pragma once

#include "fontgen/FamilyDesign.h"

#include <cstdint>
#include <vector>

namespace stripewell::fontgen {

// The design as a TrueType file: glyf outlines, a Unicode cmap, consistent hhea, OS/2 typo and
// OS/2 win metrics, fsType 0 (installable embedding), and no hinting.
std::vector<std::uint8_t> WriteTrueType(const FontDesign& design);

} // namespace stripewell::fontgen
