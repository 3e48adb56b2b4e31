#pragma once

#include "encoding/MakeBarCode.h"

#include <string>

namespace stripewell::cli {

// Why Make refused the inputs, in the command line's words: what was wrong and what to type
// instead. The window keeps its own, shorter messages.
std::string RefusalText(const MakeResult& result);

} // namespace stripewell::cli
