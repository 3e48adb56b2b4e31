#pragma once

#include "encoding/MakeBarCode.h"
#include "output/PictureFormat.h"

#include <iosfwd>
#include <span>
#include <string>

namespace stripewell::cli {

// verify FILE [--json]: prints what a scanner reads from a picture file.
int RunVerify(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// Reads back a picture just written for a made bar code. Returns the reason it does not read as
// the number and supplement asked for, empty when it does; warns on err of bar modules too
// narrow to print reliably.
std::string VerifyWritten(const std::string& file, const MakeInputs& inputs, const MakeResult& made,
                          std::ostream& err);

// Why a written file of this format cannot be read back, empty when it can: the decoders read
// pixels, and an SVG or PDF file holds outlines.
std::string VerifyRefusal(output::PictureFormat format);

} // namespace stripewell::cli
