#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stripewell {

// The text read as a decimal integer: an optional sign and digits, within the range of int.
std::optional<int> ParseDecimalInteger(std::string_view text);

// The message of the conversion error for a text that is not a decimal integer.
std::string NotAnIntegerMessage(std::string_view text);

} // namespace stripewell
