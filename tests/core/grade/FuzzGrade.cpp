// SPDX-License-Identifier: MIT
#include "grade/GradeReport.h"
#include "grade/ProfilePlot.h"
#include "scan/PictureReaders.h"
#include "scan/ScanCheck.h"

#include <cstddef>
#include <cstdint>

// Any bytes through what grade and verify do with a file: read the picture, locate its symbols
// with both decoders and the reference decode, grade their profiles, write the report as text
// and JSON and draw each symbol's plot. A message or a report, never a crash or an abort.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace stripewell;
    const std::vector<unsigned char> bytes(data, data + size);
    const scan::GreyPicture picture = scan::ReadPictureBytes(bytes, "fuzz", grade::ColourAsFor({}));
    // Small pictures keep the runs quick; a large one is only more of the same work.
    if (picture.error ||
        static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) >
            300'000) {
        return 0;
    }
    const grade::GradeReport report = grade::GradePicture(picture, {}, "fuzz");
    const std::string text = grade::GradeReportText(report);
    const std::string json = grade::GradeReportJson(report);
    if (text.empty() || json.empty()) {
        __builtin_trap();
    }
    for (std::size_t symbol = 0; symbol < report.symbols.size(); ++symbol) {
        static_cast<void>(grade::ProfilePlotSvg(report, symbol));
    }
    const scan::ScanReport scan = scan::ScanPicture(scan::ReadPictureBytes(bytes, "fuzz"));
    static_cast<void>(scan::CompareDecoders(scan));
    return 0;
}
