// SPDX-License-Identifier: MIT
#pragma once

#include "fontgen/FamilyDesign.h"

#include <string>
#include <vector>

namespace stripewell::fontgen {

// The designs as the C++ source of the table that drawing/BuiltInFaces.h declares: each family's
// glyphs in font-file order, with their contours, advances and the vertical metrics, so that the
// program draws outlines without opening the font files.
std::string OutlineTableSource(const std::vector<FontDesign>& designs);

} // namespace stripewell::fontgen
