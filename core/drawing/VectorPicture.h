// SPDX-License-Identifier: MIT
#pragma once

#include "drawing/DrawGraphic.h"
#include "files/AtomicFile.h"
#include "formats/OutputError.h"
#include "formats/PictureFormat.h"

#include <string>
#include <vector>

namespace stripewell::drawing {

// The plan's glyphs as filled outlines on a white ground, in the picture's pixel units, sized to
// print as the picture would at dotsPerInch: an SVG document of <path> elements, or a one-page
// PDF whose page is the picture. Neither needs the fonts where it is opened. The outlines are
// filled with the non-zero rule, as TrueType glyphs are meant to be.
formats::OutputError EncodeVectorPicture(const GraphicPlan& plan, formats::PictureFormat format,
                                         int dotsPerInch, std::vector<unsigned char>& bytes);

// Lays out the inputs as DrawGraphic does and writes them as an SVG or PDF file, replacing one
// that is there; a failed write leaves an existing file as it was.
formats::OutputError WriteVectorPicture(const GraphicInputs& inputs, formats::PictureFormat format,
                                        const std::string& path, const files::WriteCall& write = {},
                                        files::Sync sync = files::Sync::Always);

} // namespace stripewell::drawing
