// SPDX-License-Identifier: MIT
#pragma once

#include "drawing/DrawGraphic.h"
#include "encoding/MakeBarCode.h"
#include "files/AtomicFile.h"
#include "formats/OutputError.h"
#include "formats/PictureFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace stripewell::exports {

// Everything one picture needs, built once from a successful Make: what to draw, the format,
// and the file it goes to (its extension already forced to the format's).
struct ExportRequest {
    drawing::GraphicInputs graphic;
    formats::PictureFormat format = formats::PictureFormat::Png;
    std::string file;
};

// What the export draws for a successful Make at a resolution.
drawing::GraphicInputs GraphicInputsFor(const MakeResult& made,
                                        formats::ExportResolution resolution);

// Throws std::logic_error when Make did not succeed: there is nothing to draw.
ExportRequest MakeExportRequest(const MakeResult& made, formats::ExportResolution resolution,
                                formats::PictureFormat format, std::string_view file);

// The bytes of the picture's file: the picture drawn, or for SVG and PDF its glyph outlines set
// out.
formats::OutputError EncodeExport(const ExportRequest& request, std::vector<unsigned char>& bytes);

// Draws the picture, or for SVG and PDF sets out its glyph outlines, and writes its file; a
// failure says why and leaves any old file whole. An empty write call uses ::write.
formats::OutputError RunExport(const ExportRequest& request, files::Sync sync = files::Sync::Always,
                               const files::WriteCall& write = {});

// Reads back a picture just written for a made bar code: why it does not read as the number and
// add-on asked for, empty when it does. The decoders live in the scan helper only, so the
// commands that write pictures are given this where they read them back.
using ReadBack = std::string (*)(const std::string& file, const MakeInputs& inputs,
                                 const MakeResult& made);

// Why pictures of the format cannot be read back, empty when they can: the decoders read pixels,
// and an SVG or PDF file holds outlines.
std::string ReadBackRefusal(formats::PictureFormat format);

// What a picture just written says about itself: the warning when its bar modules are too
// narrow to print reliably (an SVG or PDF file draws its modules at the printer's resolution, so
// it never warns), and, read back, why it does not read as asked.
struct WrittenCheck {
    std::string warning;
    std::string wrong;
};

// With verify, reads the picture back with readBack (or says that this program cannot).
WrittenCheck CheckWritten(const ExportRequest& request, const MakeInputs& inputs,
                          const MakeResult& made, bool verify, ReadBack readBack);

} // namespace stripewell::exports
