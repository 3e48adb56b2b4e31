// SPDX-License-Identifier: MIT
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stripewell {

// The text read as a decimal integer: an optional sign and digits, within the range of int.
std::optional<int> ParseDecimalInteger(std::string_view text);

// The least point size a bar code is set at.
inline constexpr int LeastPointSize = 1;

// The text read as the point size of a bar code to be made: a decimal integer of at least
// LeastPointSize; nothing when it is none. Every point size typed on a command line or read from
// a file is checked here, so that each command refuses the same ones.
std::optional<int> ParsePointSize(std::string_view text);

// What ParsePointSize takes, as the messages that refuse a point size say it.
inline constexpr std::string_view PointSizeForm = "a whole number of points, at least 1";

// The message of the conversion error for a text that is not a decimal integer.
std::string NotAnIntegerMessage(std::string_view text);

} // namespace stripewell
