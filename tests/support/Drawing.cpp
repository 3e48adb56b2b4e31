// SPDX-License-Identifier: MIT
#include "tests/support/Drawing.h"

#include "exports/ExportRequest.h"

#include <algorithm>
#include <stdexcept>

namespace stripewell::testing {

drawing::GraphicInputs ExportInputs(const MakeInputs& inputs,
                                    formats::ExportResolution resolution) {
    const MakeResult made = MakeBarCode(inputs);
    if (!made.Made) {
        throw std::runtime_error("Make failed for " + inputs.NumberText + ": " + made.ErrorMessage);
    }
    return exports::GraphicInputsFor(made, resolution);
}

MakeInputs Inputs(SymbolType symbol, std::string number, SupplementKind supplement,
                  std::string supplementText, BarHeight height, bool humanReadable) {
    MakeInputs inputs;
    inputs.Symbol = symbol;
    inputs.NumberText = std::move(number);
    inputs.Supplement = supplement;
    inputs.SupplementText = std::move(supplementText);
    inputs.Height = height;
    inputs.HumanReadable = humanReadable;
    return inputs;
}

std::string ResolutionName(formats::ExportResolution resolution) {
    return std::to_string(formats::ResolutionFactor(resolution) * 75) + "dpi";
}

namespace {

void Copy(const formats::Bitmap& from, formats::Bitmap& to, int left, int top) {
    for (int y = 0; y < from.height; ++y) {
        for (int x = 0; x < from.width; ++x) {
            if (from.isBlack(x, y)) {
                to.setBlack(left + x, top + y);
            }
        }
    }
}

} // namespace

formats::Bitmap Beside(const formats::Bitmap& left, const formats::Bitmap& right) {
    formats::Bitmap both =
        formats::Bitmap::White(left.width + right.width, std::max(left.height, right.height));
    Copy(left, both, 0, 0);
    Copy(right, both, left.width, 0);
    return both;
}

formats::Bitmap Above(const formats::Bitmap& top, const formats::Bitmap& bottom) {
    formats::Bitmap both =
        formats::Bitmap::White(std::max(top.width, bottom.width), top.height + bottom.height);
    Copy(top, both, 0, 0);
    Copy(bottom, both, 0, top.height);
    return both;
}

} // namespace stripewell::testing
