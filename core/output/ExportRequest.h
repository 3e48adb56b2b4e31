#pragma once

#include "encoding/MakeBarCode.h"
#include "files/AtomicFile.h"
#include "output/DrawGraphic.h"
#include "output/OutputError.h"
#include "output/PictureFormat.h"

#include <string>
#include <string_view>
#include <vector>

namespace stripewell::output {

// Everything one picture needs, built once from a successful Make: what to draw, the format,
// and the file it goes to (its extension already forced to the format's).
struct ExportRequest {
    GraphicInputs graphic;
    PictureFormat format = PictureFormat::Png;
    std::string file;
};

// What the export draws for a successful Make at a resolution.
GraphicInputs GraphicInputsFor(const MakeResult& made, ExportResolution resolution);

// Throws std::logic_error when Make did not succeed: there is nothing to draw.
ExportRequest MakeExportRequest(const MakeResult& made, ExportResolution resolution,
                                PictureFormat format, std::string_view file);

// The bytes of the picture's file: the picture drawn, or for SVG and PDF its glyph outlines set
// out.
OutputError EncodeExport(const ExportRequest& request, std::vector<unsigned char>& bytes);

// Draws the picture, or for SVG and PDF sets out its glyph outlines, and writes its file; a
// failure says why and leaves any old file whole. An empty write call uses ::write.
OutputError RunExport(const ExportRequest& request, files::Sync sync = files::Sync::Always,
                      const files::WriteCall& write = {});

} // namespace stripewell::output
