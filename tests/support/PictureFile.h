// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Bitmap.h"

#include <filesystem>

namespace stripewell::testing {

// A picture file read back in greyscale, as the decoders take it; empty when it cannot be read.
formats::Bitmap ReadPictureFile(const std::filesystem::path& file);

} // namespace stripewell::testing
