#pragma once

#include "encoding/MakeBarCode.h"
#include "output/DrawGraphic.h"

#include <string>

namespace stripewell::testing {

// What the export draws after a successful Make with these inputs; throws when Make fails.
output::GraphicInputs ExportInputs(const MakeInputs& inputs, output::ExportResolution resolution);

MakeInputs Inputs(SymbolType symbol, std::string number,
                  SupplementKind supplement = SupplementKind::None, std::string supplementText = {},
                  BarHeight height = BarHeight::D, bool humanReadable = true);

std::string ResolutionName(output::ExportResolution resolution);

// Two pictures on one, white around them: side by side, or the first above the second.
output::Bitmap Beside(const output::Bitmap& left, const output::Bitmap& right);
output::Bitmap Above(const output::Bitmap& top, const output::Bitmap& bottom);

} // namespace stripewell::testing
