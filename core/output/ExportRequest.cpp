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

OutputError RunExport(const ExportRequest& request, files::Sync sync,
                      const files::WriteCall& write) {
    if (FormatRow(request.format).vector) {
        return WriteVectorPicture(request.graphic, request.format, request.file, write, sync);
    }
    const DrawnGraphic drawn = DrawGraphic(request.graphic);
    if (drawn.error) {
        return drawn.error;
    }
    return WritePicture(drawn.picture, request.format,
                        Resolution(request.graphic.resolution).dotsPerInch, request.file, write,
                        sync);
}

} // namespace stripewell::output
