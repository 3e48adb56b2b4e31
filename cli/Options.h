#pragma once

#include "encoding/MakeBarCode.h"

#include <span>
#include <string>
#include <variant>

namespace stripewell::cli {

struct EncodeOptions {
    MakeInputs inputs;
    bool json = false;
};

struct HelpRequest {};

struct UsageError {
    std::string message;
};

using ParsedEncode = std::variant<EncodeOptions, HelpRequest, UsageError>;

// The arguments after the command word. "--" ends the options, so a number may start with "-".
ParsedEncode ParseEncodeArgs(std::span<const std::string> args);

} // namespace stripewell::cli
