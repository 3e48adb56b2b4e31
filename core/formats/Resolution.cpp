// SPDX-License-Identifier: MIT
#include "formats/Resolution.h"

#include "text/Lists.h"

#include <algorithm>
#include <limits>

namespace stripewell::formats {

const ResolutionRow& Resolution(ExportResolution resolution) {
    return ResolutionTable[static_cast<std::size_t>(resolution)];
}

std::optional<ExportResolution> ResolutionFromText(std::string_view text) {
    const auto* row = std::ranges::find(ResolutionTable, text, &ResolutionRow::stored);
    return row != ResolutionTable.end() ? std::optional(row->resolution) : std::nullopt;
}

int ResolutionFactor(ExportResolution resolution) {
    return Resolution(resolution).factor;
}

Margins ExportMargins(ExportResolution resolution, BarHeight height) {
    const ResolutionRow& row = Resolution(resolution);
    return {row.side, height == BarHeight::A ? row.topHeightA : row.topOtherHeights, row.bottom};
}

int GraphicFontSize(int pointSize, ExportResolution resolution, BarHeight height) {
    long long size = static_cast<long long>(pointSize) * Resolution(resolution).factor;
    if (height == BarHeight::A) {
        size /= 2;
    }
    return static_cast<int>(std::clamp<long long>(size, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

std::string ResolutionChoices() {
    return ChoicesOf(ResolutionTable, [](const auto& row) { return row.stored; });
}

} // namespace stripewell::formats
