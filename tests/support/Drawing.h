// SPDX-License-Identifier: MIT
#pragma once

#include "drawing/DrawGraphic.h"
#include "encoding/MakeBarCode.h"

#include <string>

namespace stripewell::testing {

// What the export draws after a successful Make with these inputs; throws when Make fails.
drawing::GraphicInputs ExportInputs(const MakeInputs& inputs, formats::ExportResolution resolution);

MakeInputs Inputs(SymbolType symbol, std::string number,
                  SupplementKind supplement = SupplementKind::None, std::string supplementText = {},
                  BarHeight height = BarHeight::D, bool humanReadable = true);

std::string ResolutionName(formats::ExportResolution resolution);

// Two pictures on one, white around them: side by side, or the first above the second.
formats::Bitmap Beside(const formats::Bitmap& left, const formats::Bitmap& right);
formats::Bitmap Above(const formats::Bitmap& top, const formats::Bitmap& bottom);

} // namespace stripewell::testing
