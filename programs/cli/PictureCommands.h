#pragma once

#include "encoding/MakeBarCode.h"
#include "output/ExportRequest.h"

#include <iosfwd>
#include <span>
#include <string>

namespace stripewell::cli {

// export, batch and verify, the commands that draw, write and read pictures. args starts with
// the command's name.
int RunPictureCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// After a picture was written: warns on err when its bar modules are too narrow to print
// reliably, as verify does, and with verify reads it back as export --verify does (the read-back
// adds no second warning). Returns why the picture does not read as asked, empty when it does
// or when it was not read back. An svg or pdf file draws its modules at the printer's own
// resolution, so it never warns.
std::string CheckWrittenPicture(const output::ExportRequest& request, const MakeInputs& inputs,
                                const MakeResult& made, bool verify, std::ostream& err);

} // namespace stripewell::cli
