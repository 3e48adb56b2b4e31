// SPDX-License-Identifier: MIT
#include "drawing/DrawGraphic.h"
#include "formats/PictureWriters.h"
#include "grade/GradePicture.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace {

using namespace stripewell;

// UPC-A 712345678904, with the add-on 54495 or without, at 1200 dpi and 48 points: modules of 20
// pixels on a picture of 3520 or 4460 x 1700 pixels.
formats::Bitmap Drawn(bool addOn) {
    drawing::GraphicInputs in;
    in.data = addOn ? " (BCDEF|67890U /f.e.u.j.v" : " (BCDEF|67890U";
    in.resolution = formats::ExportResolution::Dpi1200;
    return drawing::DrawGraphic(in).picture;
}

scan::GreyPicture Grey(const formats::Bitmap& picture) {
    scan::GreyPicture grey;
    grey.width = picture.width;
    grey.height = picture.height;
    grey.pixels = picture.grey();
    grey.dotsPerInchX = grey.dotsPerInchY = 1200;
    return grey;
}

// The grader alone on a picture in memory: ZXing-cpp finding the symbol, then 10 scan lines
// through the 0.150 mm aperture (7.09 pixels), graded.
void Grade(benchmark::State& state, bool addOn) {
    const scan::GreyPicture picture = Grey(Drawn(addOn));
    grade::GradeOptions options;
    options.lines = static_cast<int>(state.range(0));
    for (auto _ : state) {
        const grade::GradeReport report = grade::GradePicture(picture, options, "bench");
        if (report.error || report.grade != 4) {
            state.SkipWithError("the picture does not grade A");
            break;
        }
        benchmark::DoNotOptimize(report);
    }
    state.counters["pixels"] = static_cast<double>(picture.pixels.size());
}

// The same from a PNG file, which the picture reader decodes first.
void GradeFile(benchmark::State& state) {
    const std::string path =
        (std::filesystem::temp_directory_path() / "stripewell-bench-grade.png").string();
    if (formats::WritePicture(Drawn(false), formats::PictureFormat::Png, 1200, path)) {
        state.SkipWithError("cannot write the picture");
        return;
    }
    for (auto _ : state) {
        const grade::GradeReport report = grade::GradePictureFile(path, {});
        benchmark::DoNotOptimize(report);
    }
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK_CAPTURE(Grade, upc_a_1200dpi, false)->Arg(10)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Grade, upc_a_add_on_1200dpi, true)->Arg(10)->Unit(benchmark::kMillisecond);
BENCHMARK(GradeFile)->Unit(benchmark::kMillisecond);
