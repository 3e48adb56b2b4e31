// SPDX-License-Identifier: MIT
#include "drawing/DrawGraphic.h"
#include "drawing/VectorPicture.h"
#include "formats/PictureWriters.h"
#include "formats/PngWriter.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <csetjmp>
#include <filesystem>
#include <png.h>
#include <zlib.h>

namespace {

using namespace stripewell;

// Every benchmark in the file draws these same inputs and varies only the export resolution, so
// their timings all refer to one symbol.
drawing::GraphicInputs UpcAWithFiveDigitSupplement(formats::ExportResolution resolution) {
    drawing::GraphicInputs in;
    in.data = " (BCDEF|67890U /f.e.u.j.v";
    in.resolution = resolution;
    return in;
}

// Times the drawing alone, building the raster anew each iteration; DoNotOptimize keeps the unused
// result from being discarded.
void Draw(benchmark::State& state, formats::ExportResolution resolution) {
    const drawing::GraphicInputs in = UpcAWithFiveDigitSupplement(resolution);
    for (auto _ : state) {
        drawing::DrawnGraphic drawn = drawing::DrawGraphic(in);
        benchmark::DoNotOptimize(drawn);
    }
}

void DrawAndWrite(benchmark::State& state, formats::PictureFormat format) {
    const drawing::GraphicInputs in =
        UpcAWithFiveDigitSupplement(formats::ExportResolution::Dpi1200);
    // One fixed temporary path, reused by every iteration and removed once after the loop, whether
    // it finished or stopped on an error.
    const std::string path =
        (std::filesystem::temp_directory_path() / "stripewell-bench-picture").string();
    for (auto _ : state) {
        const drawing::DrawnGraphic drawn = drawing::DrawGraphic(in);
        // Drawing and writing both sit inside the loop, so this figure includes the draw as well
        // as the disk.
        const formats::OutputError error = formats::WritePicture(drawn.picture, format, 1200, path);
        // SkipWithError does not end the loop by itself, hence the break on the first failure.
        if (error) {
            state.SkipWithError(error.message().c_str());
            break;
        }
    }
    std::filesystem::remove(path);
}

// The file's bytes alone, without the disk.
void Encode(benchmark::State& state, formats::PictureFormat format) {
    // Drawn once before the loop, so only the encoding is timed.
    const drawing::DrawnGraphic drawn =
        drawing::DrawGraphic(UpcAWithFiveDigitSupplement(formats::ExportResolution::Dpi1200));
    for (auto _ : state) {
        // A fresh vector each iteration, so the byte count is that of one file and not an
        // accumulation.
        std::vector<unsigned char> bytes;
        const formats::OutputError error =
            formats::EncodePicture(drawn.picture, format, 1200, bytes);
        if (error) {
            state.SkipWithError(error.message().c_str());
            break;
        }
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
}

// The PNG writer that was, for comparison: libpng with zlib at level 1, run-length strategy, the
// Up filter and the same pHYs.
void AppendPngBytes(png_structp png, png_bytep data, png_size_t length) {
    // libpng's write callback: the io pointer is the vector registered by png_set_write_fn, and
    // each chunk of output is appended to it.
    auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// The output goes to memory, so a flush has nothing to do.
void FlushNothing(png_structp) {}

bool EncodeWithLibpng(const formats::Bitmap& picture, int dotsPerInch,
                      std::vector<unsigned char>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    // Both a failed allocation (info left null) and any later libpng error, which longjmps back to
    // this setjmp, land in this branch and return false.
    if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, AppendPngBytes, FlushNothing);
    // Bit depth 1 in greyscale: libpng expects each row given to png_write_row packed at one bit
    // per pixel.
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width),
                 static_cast<png_uint_32>(picture.height), 1, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // pHYs counts pixels per metre, e.g. 1200 dpi / 0.0254 = 47244.09, rounded to 47244.
    const auto perMetre = static_cast<png_uint_32>(std::lround(dotsPerInch / 0.0254));
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_set_compression_level(png, 1);
    png_set_compression_strategy(png, Z_RLE);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y) {
        png_write_row(png, picture.row(y));
    }
    // Writes the closing chunk; the structs are then freed on this success path too.
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The PNG writer alone on a drawn UPC-A+5, ours against libpng's.
void EncodePng(benchmark::State& state, formats::ExportResolution resolution, bool libpng) {
    const drawing::DrawnGraphic drawn =
        drawing::DrawGraphic(UpcAWithFiveDigitSupplement(resolution));
    // Both encoders get the density derived from the same resolution, so their files carry the
    // same pHYs.
    const int dotsPerInch = formats::Resolution(resolution).dotsPerInch;
    for (auto _ : state) {
        std::vector<unsigned char> bytes;
        if (libpng) {
            if (!EncodeWithLibpng(drawn.picture, dotsPerInch, bytes)) {
                state.SkipWithError("libpng failed");
                break;
            }
        } else {
            formats::EncodeBitmapPng(drawn.picture, dotsPerInch, bytes);
        }
        // Pointing DoNotOptimize at the data keeps the encoded bytes from being optimised away.
        benchmark::DoNotOptimize(bytes.data());
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
    // Computed in double so width times height cannot overflow, e.g. 4460 × 1700 = 7,582,000
    // pixels for the add-on picture at 1200 dpi.
    state.counters["pixels"] =
        static_cast<double>(drawn.picture.width) * static_cast<double>(drawn.picture.height);
}

// SVG and PDF: the outlines of the same layout, without the disk.
void EncodeVector(benchmark::State& state, formats::PictureFormat format) {
    // PlanGraphic runs inside the loop, so the timing covers laying out the outlines as well as
    // writing them.
    const drawing::GraphicInputs in =
        UpcAWithFiveDigitSupplement(formats::ExportResolution::Dpi1200);
    for (auto _ : state) {
        std::vector<unsigned char> bytes;
        const formats::OutputError error =
            drawing::EncodeVectorPicture(drawing::PlanGraphic(in), format, 1200, bytes);
        if (error) {
            state.SkipWithError(error.message().c_str());
            break;
        }
        state.counters["bytes"] = static_cast<double>(bytes.size());
    }
}

// The PNG pairs run ours against libpng on the same picture at 300 and 1200 dpi, reported in
// microseconds; the other entries use milliseconds.
BENCHMARK_CAPTURE(Draw, Dpi300, formats::ExportResolution::Dpi300)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Draw, Dpi1200, formats::ExportResolution::Dpi1200)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodePng, Libpng300, formats::ExportResolution::Dpi300, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EncodePng, Ours300, formats::ExportResolution::Dpi300, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EncodePng, Libpng1200, formats::ExportResolution::Dpi1200, true)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(EncodePng, Ours1200, formats::ExportResolution::Dpi1200, false)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Encode, Png1200, formats::PictureFormat::Png)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Encode, Bmp1200, formats::PictureFormat::Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeVector, Svg1200, formats::PictureFormat::Svg)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(EncodeVector, Pdf1200, formats::PictureFormat::Pdf)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawAndWrite, Png1200, formats::PictureFormat::Png)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawAndWrite, Gif1200, formats::PictureFormat::Gif)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawAndWrite, Jpeg1200, formats::PictureFormat::Jpeg)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DrawAndWrite, Bmp1200, formats::PictureFormat::Bmp)
    ->Unit(benchmark::kMillisecond);

} // namespace
