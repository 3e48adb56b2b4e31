#include "output/ExportRequest.h"

#include "output/PictureWriters.h"
#include "output/VectorPicture.h"

#include <stdexcept>

namespace stripewell::output {

GraphicInputs GraphicInputsFor(const MakeResult& made, ExportResolution resolution) {
    if (!made.Made) {
        throw std::logic_error("a picture needs a made bar code");
    }
    GraphicInputs graphic;
    graphic.data = made.Data;
    graphic.fontFamily = made.FontFamily;
    graphic.height = made.Height;
    graphic.pointSize = made.PointSizeValue;
    graphic.resolution = resolution;
    return graphic;
}

ExportRequest MakeExportRequest(const MakeResult& made, ExportResolution resolution,
                                PictureFormat format, std::string_view file) {
    return {GraphicInputsFor(made, resolution), format, ForceExtension(file, format)};
}

OutputError EncodeExport(const ExportRequest& request, std::vector<unsigned char>& bytes) {
    const int dotsPerInch = Resolution(request.graphic.resolution).dotsPerInch;
    if (FormatRow(request.format).vector) {
        return EncodeVectorPicture(PlanGraphic(request.graphic), request.format, dotsPerInch,
                                   bytes);
    }
    const DrawnGraphic drawn = DrawGraphic(request.graphic);
    if (drawn.error) {
        return drawn.error;
    }
    return EncodePicture(drawn.picture, request.format, dotsPerInch, bytes);
}

OutputError RunExport(const ExportRequest& request, files::Sync sync,
                      const files::WriteCall& write) {
    std::vector<unsigned char> bytes;
    if (OutputError error = EncodeExport(request, bytes)) {
        return error;
    }
    return WritePictureFile(bytes, request.file, write, sync);
}

} // namespace stripewell::output
