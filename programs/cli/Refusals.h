#pragma once

#include "encoding/MakeBarCode.h"

#include <string>

namespace stripewell::cli {

// Why Make refused the inputs, in the command line's words: what was wrong and what to type
// instead. The window keeps its own, shorter messages.
std::string RefusalText(const MakeResult& result);

// The 12 digits of the UPC-A number a made bar code stands for, its check digit last; a UPC-E
// symbol stands for the UPC-A number it compresses.
std::string TwelveDigits(const MakeResult& made);

} // namespace stripewell::cli
