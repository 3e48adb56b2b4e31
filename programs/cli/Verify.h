#pragma once

#include "encoding/MakeBarCode.h"
#include "output/PictureFormat.h"

#include <iosfwd>
#include <span>
#include <string>

namespace stripewell::cli {

// verify FILE [--json]: prints what a scanner reads from a picture file.
int RunVerify(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// A picture just written, read back with the decoders: a PictureCommands ReadBack.
std::string VerifyWritten(const std::string& file, const MakeInputs& inputs, const MakeResult& made,
                          std::ostream& err);

// The scan helper's commands: verify, and export and batch reading their pictures back.
int RunScanCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

} // namespace stripewell::cli
