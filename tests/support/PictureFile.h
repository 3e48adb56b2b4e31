#pragma once

#include "output/Bitmap.h"

#include <filesystem>

namespace stripewell::testing {

// A picture file read back in greyscale, as the decoders take it; empty when it cannot be read.
output::Bitmap ReadPictureFile(const std::filesystem::path& file);

} // namespace stripewell::testing
