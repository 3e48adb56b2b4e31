// SPDX-License-Identifier: MIT
#pragma once

#include "files/AtomicFile.h"
#include "formats/Bitmap.h"
#include "formats/OutputError.h"
#include "formats/PictureFormat.h"
#include "formats/Resolution.h"

#include <string>
#include <vector>

namespace stripewell::formats {

// The picture file's bytes: BMP and PNG with 1 bit per pixel, GIF with a two-colour palette,
// JPEG in greyscale at quality 75. BMP, JPEG and PNG state the resolution in their headers, so a
// document places the picture at its printed size; GIF has no place for it. SVG and PDF files are
// not pictures of pixels: VectorPicture.h writes them.
OutputError EncodePicture(const Bitmap& picture, PictureFormat format, int dotsPerInch,
                          std::vector<unsigned char>& bytes);

// Writes the picture to the file, replacing one that is there. A failed write leaves an existing
// file as it was.
// Puts a picture file's bytes in place of path, as every picture writer does.
OutputError WritePictureFile(const std::vector<unsigned char>& bytes, const std::string& path,
                             const files::WriteCall& write = {},
                             files::Sync sync = files::Sync::Always);

OutputError WritePicture(const Bitmap& picture, PictureFormat format, int dotsPerInch,
                         const std::string& path, const files::WriteCall& write = {},
                         files::Sync sync = files::Sync::Always);

} // namespace stripewell::formats
