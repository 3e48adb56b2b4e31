// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Types.h"
#include "fontgen/DigitOutlines.h"
#include "fontgen/Outline.h"
#include "fonts/BarModule.h"

#include <string>
#include <string_view>
#include <vector>

namespace stripewell::fontgen {

enum class FamilyKind { UpcAHumanReadable, UpcAPlain, UpcE, Ean13, Ean8 };

struct FamilyPlan {
    std::string_view name;
    FamilyKind kind;
    BarHeight height;
};

// Every family, in the order of AllFontFamilies().
std::vector<FamilyPlan> FamilyPlans();

struct FontDesign {
    std::string familyName;
    std::vector<Glyph> glyphs; // .notdef first, then by character code
    // Vertical metrics in font units, the same for hhea, OS/2 typo and OS/2 win.
    int ascent = 0;
    int descent = 0; // below the baseline, positive
};

FontDesign DesignFamily(const FamilyPlan& plan, const DigitOutlines& digits);

} // namespace stripewell::fontgen
