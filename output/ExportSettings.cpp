#include "output/ExportSettings.h"

#include <algorithm>
#include <array>
#include <limits>

namespace stripewell::output {

namespace {

struct ResolutionRow {
    int factor;
    int side;
    int topHeightA;
    int topOtherHeights;
    int bottom;
};

// By ExportResolution: 300, 600, 900, 1200.
constexpr std::array<ResolutionRow, 4> ResolutionTable = {{
    {4, 10, 5, 10, 10},
    {8, 20, 10, 20, 20},
    {12, 30, 15, 30, 40},
    {16, 40, 20, 40, 60},
}};

const ResolutionRow& Row(ExportResolution resolution) {
    return ResolutionTable[static_cast<std::size_t>(resolution)];
}

} // namespace

int ResolutionFactor(ExportResolution resolution) {
    return Row(resolution).factor;
}

Margins ExportMargins(ExportResolution resolution, BarHeight height) {
    const ResolutionRow& row = Row(resolution);
    return {row.side, height == BarHeight::A ? row.topHeightA : row.topOtherHeights, row.bottom};
}

int GraphicFontSize(int pointSize, ExportResolution resolution, BarHeight height) {
    long long size = static_cast<long long>(pointSize) * Row(resolution).factor;
    if (height == BarHeight::A) {
        size /= 2;
    }
    return static_cast<int>(std::clamp<long long>(size, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

} // namespace stripewell::output
