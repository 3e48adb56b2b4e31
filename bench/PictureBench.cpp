#include "output/DrawGraphic.h"
#include "output/PictureWriters.h"
#include "output/VectorPicture.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace stripewell;

output::GraphicInputs UpcAWithFiveDigitSupplement(output::ExportResolution resolution) {
    output::GraphicInputs in;
    in.data = " (BCDEF|67890U /f.e.u.j.v";
    in.resolution = resolution;
    return in;
}

void Draw(benchmark::State& state, output::ExportResolution resolution) {
    const output::GraphicInputs in = UpcAWithFiveDigitSupplement(resolution);
    for (auto _ : state) {
        output::DrawnGraphic drawn = output::DrawGraphic(in);
        benchmark::DoNotOptimize(drawn);
    }
}

void DrawAndWrite(benchmark::State& state, output::PictureFormat format) {
    const output::GraphicInputs in = UpcAWithFiveDigitSupplement(output::ExportResolution::Dpi1200);
    const std::string path =
        (std::filesystem::temp_directory_path() / "stripewell-bench-picture").string();
    for (auto _ : state) {
        const output::DrawnGraphic drawn = output::DrawGraphic(in);
        const output::OutputError error = output::WritePicture(drawn.picture, format, 1200, path);
        if (error) {
            state.SkipWithError(error.message().c_str());
            break;
        }
    }
    std::filesystem::remove(path);
}

// The file's bytes alone, without the disk.
void Encode(benchmark::State& state, output::PictureFormat format) {
    const output::DrawnGraphic drawn =
        output::DrawGraphic(UpcAWithFiveDigitSupplement(output::ExportResolution::Dpi1200));
    for (auto _ : state) {
        std::vector<unsigned char> bytes;
        const output::OutputError error = output::EncodePicture(drawn.picture, format, 1200, bytes);
        if (error) {
            state.SkipWithError(error.message().c_str());
            break;
        }
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
}

// SVG and PDF: the outlines of the same layout, without the disk.
void EncodeVector(benchmark::State& state, output::PictureFormat format) {
    const output::GraphicInputs in = UpcAWithFiveDigitSupplement(output::ExportResolution::Dpi1200);
    for (auto _ : state) {
        std::vector<unsigned char> bytes;
        const output::OutputError error =
            output::EncodeVectorPicture(output::PlanGraphic(in), format, 1200, bytes);
        if (error) {
            state.SkipWithError(error.message().c_str());
            break;
        }
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
}

BENCHMARK_CAPTURE(Draw, Dpi300, output::ExportResolution::Dpi300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, Dpi1200, output::ExportResolution::Dpi1200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Png1200, output::PictureFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Bmp1200, output::PictureFormat::Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeVector, Svg1200, output::PictureFormat::Svg)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeVector, Pdf1200, output::PictureFormat::Pdf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawAndWrite, Png1200, output::PictureFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawAndWrite, Gif1200, output::PictureFormat::Gif)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawAndWrite, Jpeg1200, output::PictureFormat::Jpeg)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawAndWrite, Bmp1200, output::PictureFormat::Bmp)->Unit(benchmark::kMillisecond);

} // namespace
