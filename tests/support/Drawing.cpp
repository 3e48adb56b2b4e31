#include "tests/support/Drawing.h"

#include "output/ExportRequest.h"

#include <stdexcept>

namespace stripewell::testing {

output::GraphicInputs ExportInputs(const MakeInputs& inputs, output::ExportResolution resolution) {
    const MakeResult made = MakeBarCode(inputs);
    if (!made.Made) {
        throw std::runtime_error("Make failed for " + inputs.NumberText + ": " + made.ErrorMessage);
    }
    return output::GraphicInputsFor(made, resolution);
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

std::string ResolutionName(output::ExportResolution resolution) {
    return std::to_string(output::ResolutionFactor(resolution) * 75) + "dpi";
}

} // namespace stripewell::testing
