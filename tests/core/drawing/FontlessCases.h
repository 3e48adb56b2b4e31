// SPDX-License-Identifier: MIT
#pragma once

#include "drawing/DrawGraphic.h"
#include "tests/support/Drawing.h"

#include <vector>

namespace stripewell::testing {

// Bar codes of each symbol, with and without add-ons and narrowed bars, that the vector
// pictures are drawn from both where the fonts are and where they are not.
inline std::vector<drawing::GraphicInputs> FontlessCases() {
    std::vector<drawing::GraphicInputs> cases = {
        ExportInputs(Inputs(SymbolType::UpcA, "71234567890", SupplementKind::FiveDigit, "54495"),
                     formats::ExportResolution::Dpi1200),
        ExportInputs(
            Inputs(SymbolType::UpcE, "4252614", SupplementKind::TwoDigit, "12", BarHeight::A),
            formats::ExportResolution::Dpi300),
        ExportInputs(
            Inputs(SymbolType::UpcA, "03600029145", SupplementKind::None, {}, BarHeight::E, false),
            formats::ExportResolution::Dpi600),
    };
    cases[1].pointSize = 30;
    cases[2].barWidthReduction = {3, units::Unit::Pixels};
    return cases;
}

} // namespace stripewell::testing
