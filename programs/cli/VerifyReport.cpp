// SPDX-License-Identifier: MIT
#include "cli/VerifyReport.h"

#include "sizes/ModuleWidth.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace stripewell::cli {

std::string VerifyReportJson(const std::string& file,
                             const std::vector<scan::ScannedSymbol>& symbols, double dotsPerInch,
                             int exit, const std::string& error) {
    nlohmann::ordered_json report;
    // Empty strings become JSON null, so a run with no file named or no error has null in those
    // fields rather than "".
    const auto text = [](const std::string& value) {
        return value.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(value);
    };
    report["file"] = text(file);
    report["exit"] = exit;
    report["error"] = text(error);
    report["symbols"] = nlohmann::ordered_json::array();
    for (const scan::ScannedSymbol& symbol : symbols) {
        nlohmann::ordered_json one;
        one["format"] = symbol.format;
        one["digits"] = symbol.digits;
        one["add_on"] = symbol.addOn;
        // Pixels are rounded to one decimal: 3.14159 gives 31.4159, rounds to 31, and yields 3.1.
        one["module_pixels"] = std::round(symbol.modulePixels * 10) / 10;
        // Without a stated resolution the two millimetre fields are left out, which also avoids
        // dividing by zero.
        if (dotsPerInch > 0) {
            // For example, 4 pixels at 300 dpi is 4 / 300 × 25.4 = 0.33867 mm, written as 0.339.
            const double millimetres = symbol.modulePixels / dotsPerInch * 25.4;
            one["module_mm"] = std::round(millimetres * 1000) / 1000;
            one["magnification"] = std::lround(sizes::Magnification(millimetres) * 100);
        }
        report["symbols"].push_back(std::move(one));
    }
    // The replace handler keeps invalid UTF-8 in a file name from making the dump throw.
    return report.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace stripewell::cli
