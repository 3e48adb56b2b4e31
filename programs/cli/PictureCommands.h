#pragma once

#include "encoding/MakeBarCode.h"
#include "exports/ExportRequest.h"

#include <iosfwd>
#include <span>
#include <string>

namespace stripewell::cli {

// Reads back a picture just written for a made bar code. Returns the reason it does not read as
// the number and supplement asked for, empty when it does; warns on err of bar modules too
// narrow to print reliably. The decoders live in the scan helper only, so the commands that
// write pictures are given this, or null where pictures are not read back.
using ReadBack = std::string (*)(const std::string& file, const MakeInputs& inputs,
                                 const MakeResult& made, std::ostream& err);

// export and batch, the commands that draw and write pictures, with --verify refused. args
// starts with the command's name.
int RunPictureCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err);

// The same, reading the pictures back with readBack when --verify asks for it.
int RunPictureCommand(std::span<const std::string> args, std::ostream& out, std::ostream& err,
                      ReadBack readBack);

// After a picture was written: warns on err when its bar modules are too narrow to print
// reliably, as verify does, and with verify reads it back as export --verify does (the read-back
// adds no second warning). Returns why the picture does not read as asked, empty when it does
// or when it was not read back. An svg or pdf file draws its modules at the printer's own
// resolution, so it never warns.
std::string CheckWrittenPicture(const exports::ExportRequest& request, const MakeInputs& inputs,
                                const MakeResult& made, bool verify, ReadBack readBack,
                                std::ostream& err);

} // namespace stripewell::cli
