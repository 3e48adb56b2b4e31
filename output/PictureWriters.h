#pragma once

#include "output/Bitmap.h"
#include "output/OutputError.h"
#include "output/PictureFormat.h"

#include <string>

namespace stripewell::output {

// Writes the picture to the file, replacing one that is there: BMP and PNG with 1 bit per pixel,
// GIF with a two-colour palette, JPEG in greyscale at the toolkit's default quality (75).
OutputError WritePicture(const Bitmap& picture, PictureFormat format, const std::string& path);

} // namespace stripewell::output
