// SPDX-License-Identifier: MIT
#pragma once

#include "formats/OutputError.h"

#include <ft2build.h>
#include <string>
#include FT_FREETYPE_H

namespace stripewell::drawing {

// The face of a bar code family, opened once per thread and kept while the thread runs, so that
// a batch reads each font file once. Sets error and gives null when the font cannot be read.
FT_Face BarCodeFace(const std::string& family, formats::OutputError& error);

} // namespace stripewell::drawing
