// SPDX-License-Identifier: MIT
#include "exports/ExportRequest.h"

#include "drawing/VectorPicture.h"
#include "formats/PictureWriters.h"
#include "sizes/SizeChoice.h"
#include "text/Lists.h"

#include <stdexcept>
#include <vector>

namespace stripewell::exports {

drawing::GraphicInputs GraphicInputsFor(const MakeResult& made,
                                        formats::ExportResolution resolution) {
    if (!made.Made) {
        throw std::logic_error("a picture needs a made bar code");
    }
    drawing::GraphicInputs graphic;
    graphic.data = made.Data;
    graphic.fontFamily = made.FontFamily;
    graphic.height = made.Height;
    graphic.pointSize = made.PointSizeValue;
    graphic.resolution = resolution;
    return graphic;
}

ExportRequest MakeExportRequest(const MakeResult& made, formats::ExportResolution resolution,
                                formats::PictureFormat format, std::string_view file) {
    return {GraphicInputsFor(made, resolution), format, formats::ForceExtension(file, format)};
}

formats::OutputError EncodeExport(const ExportRequest& request, std::vector<unsigned char>& bytes) {
    const int dotsPerInch = formats::Resolution(request.graphic.resolution).dotsPerInch;
    if (formats::FormatRow(request.format).vector) {
        return drawing::EncodeVectorPicture(drawing::PlanGraphic(request.graphic), request.format,
                                            dotsPerInch, bytes);
    }
    const drawing::DrawnGraphic drawn = drawing::DrawGraphic(request.graphic);
    if (drawn.error) {
        return drawn.error;
    }
    return formats::EncodePicture(drawn.picture, request.format, dotsPerInch, bytes);
}

formats::OutputError RunExport(const ExportRequest& request, files::Sync sync,
                               const files::WriteCall& write) {
    std::vector<unsigned char> bytes;
    if (formats::OutputError error = EncodeExport(request, bytes)) {
        return error;
    }
    return formats::WritePictureFile(bytes, request.file, write, sync);
}

std::string ReadBackRefusal(formats::PictureFormat format) {
    const formats::PictureFormatRow& row = formats::FormatRow(format);
    if (!row.vector) {
        return {};
    }
    std::vector<std::string_view> readable;
    for (const formats::PictureFormatRow& other : formats::PictureFormatTable) {
        if (!other.vector) {
            readable.push_back(other.commandWord);
        }
    }
    return "--verify cannot read " + std::string(row.commandWord) +
           " files back: it reads the pixels of " + ListOf(readable, " and ") + " pictures";
}

WrittenCheck CheckWritten(const ExportRequest& request, const MakeInputs& inputs,
                          const MakeResult& made, bool verify, ReadBack readBack) {
    WrittenCheck check;
    if (!formats::FormatRow(request.format).vector) {
        check.warning =
            sizes::NarrowPixelsWarning(request.file, drawing::ModulePixels(request.graphic));
    }
    if (verify) {
        check.wrong = readBack == nullptr ? "this program cannot read pictures back"
                                          : readBack(request.file, inputs, made);
    }
    return check;
}

} // namespace stripewell::exports
