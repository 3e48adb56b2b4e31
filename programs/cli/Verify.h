// SPDX-License-Identifier: MIT
#pragma once

#include "cli/Cli.h"
#include "encoding/MakeBarCode.h"
#include "formats/PictureFormat.h"

#include <iosfwd>
#include <span>
#include <string>

namespace stripewell::cli {

// Reads back a picture just written for a made bar code with both decoders. Returns the reason
// they disagree or do not read it as the number and supplement asked for, empty when both read
// it so. An exports::ReadBack.
std::string VerifyWritten(const std::string& file, const MakeInputs& inputs,
                          const MakeResult& made);

// The scan helper's commands: verify (FILE [--json]: prints what a scanner reads from a picture
// file) and grade, and export and batch reading their pictures back.
int RunScanCommand(const Invocation& invocation, std::ostream& out, std::ostream& err);

} // namespace stripewell::cli
