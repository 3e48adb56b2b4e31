// SPDX-License-Identifier: MIT
#include "grade/PictureCheckRun.h"

#include "grade/GradeReport.h"
#include "grade/ProfilePlot.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

namespace stripewell::grade {

namespace {

using Json = nlohmann::ordered_json;

// Writes one object per symbol with format, digits and add_on, the keys that DecodedOf reads back.
Json Symbols(const std::vector<scan::ScannedSymbol>& symbols) {
    Json list = Json::array();
    for (const scan::ScannedSymbol& symbol : symbols) {
        list.push_back(
            {{"format", symbol.format}, {"digits", symbol.digits}, {"add_on", symbol.addOn}});
    }
    return list;
}

// Empty text becomes JSON null, which TextOr on the reading side turns back into empty text.
Json TextOrNull(const std::string& text) {
    return text.empty() ? Json() : Json(text);
}

} // namespace

std::string PictureCheckResultLine(const scan::ScanReport& scan, const GradeReport& report) {
    Json decoders;
    decoders["zxing"] = Symbols(scan.symbols);
    decoders["zbar"] = Symbols(scan.zbarSymbols);
    // A disagreement is reported only when the scan had no error and at least one decoder read a
    // symbol. Two empty reads are not a disagreement.
    const bool readSomething = !scan.symbols.empty() || !scan.zbarSymbols.empty();
    const formats::OutputError disagreement = scan::CompareDecoders(scan);
    decoders["disagreement"] =
        TextOrNull(!scan.error && readSomething && disagreement ? disagreement.message() : "");
    decoders["error"] = TextOrNull(scan.error ? scan.error.message() : "");

    Json result;
    result["decoders"] = std::move(decoders);
    // The grade's JSON text is parsed back so that it nests as an object under "grade", which
    // CheckOf reads with at().
    result["grade"] = Json::parse(GradeReportJson(report, report.error ? 1 : 0));
    result["report"] = GradeReportText(report);
    result["plots"] = Json::array();
    // There is one plot per graded symbol, in the same order, so plots[i] belongs to
    // grade.symbols[i]. A symbol with no lines gets an empty string.
    for (std::size_t i = 0; i < report.symbols.size(); ++i) {
        result["plots"].push_back(ProfilePlotSvg(report, i));
    }
    const Json line = {{"result", std::move(result)}};
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// std::endl flushes each line, so the reader sees a step's line before that step's slow work
// starts. The order is step 1, scan, step 2, grade, result.
void RunPictureCheck(const PictureCheckRequest& request, std::ostream& out) {
    out << PictureCheckStepLine(
               {1, PictureCheckSteps, "Reading the picture with ZXing-cpp and zbar"})
        << std::endl;
    const scan::ScanReport scan = scan::ScanPictureFile(request.file);
    out << PictureCheckStepLine({2, PictureCheckSteps, "Grading its print quality"}) << std::endl;
    const GradeReport report = GradePictureFile(request.file, request.options);
    out << PictureCheckResultLine(scan, report) << std::endl;
}

} // namespace stripewell::grade
