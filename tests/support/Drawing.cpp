#include "tests/support/Drawing.h"

#include "exports/ExportRequest.h"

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

} // namespace stripewell::testing
