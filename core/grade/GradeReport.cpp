// SPDX-License-Identifier: MIT
#include "grade/GradeReport.h"

#include "grade/Grades.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace stripewell::grade {

namespace {

constexpr double MillimetresPerInch = 25.4;

std::string Fixed(double value, int places) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

// Pads on the right with spaces up to width. Text that is already as long or longer is left whole,
// so an overlong cell pushes the later columns right rather than being cut.
std::string Padded(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

// The value to the given places, then its grade's letter: a value of 0.734 graded 4 at 2 places
// gives "0.73 A".
std::string Graded(const Parameter& parameter, int places) {
    return Fixed(parameter.value, places) + " " + LetterOf(parameter.grade);
}

// The notation, then the letter of the mean in brackets. A grade of 3.4 gives "3.4/06/670 (B)",
// since 3.4 falls short of 3.5.
std::string GradeLine(double grade, const GradeReport& report) {
    return GradeNotation(grade, report) + " (" + LetterOfMean(grade) + ")";
}

// apertureMm is above 0 only when a resolution could be used. The GS1 remark is added only when
// the options gave no aperture of their own. Otherwise the text tells a stated but unusable
// resolution apart from none at all.
std::string ApertureText(const GradeReport& report) {
    if (report.apertureMm > 0) {
        const bool gs1 = !report.options.apertureMm;
        return "Aperture " + Fixed(report.apertureMm, 3) + " mm at the picture's " +
               Fixed(report.dotsPerInch, 0) + " dpi" + (gs1 ? " (GS1's 06 for UPC symbols)" : "") +
               ".";
    }
    if (report.statedDotsPerInch > 0) {
        return "Aperture half a module: the picture states " + UnusableResolution(report) +
               ", so its resolution is not used.";
    }
    return "Aperture half a module: the picture states no resolution, so no aperture in "
           "millimetres can be used.";
}

std::string ReflectanceText(const GradeReport& report) {
    const ReflectanceScale& scale = report.options.reflectance;
    // Any change to either end of the scale from a default ReflectanceScale counts as calibrated.
    const bool calibrated = scale != ReflectanceScale{};
    const std::string nm = std::to_string(report.options.wavelengthNm) + " nm is stated";
    // The wavelength is only stated, never measured. A picture without colours says so, and a
    // colour one says whether it was read as its red or as its luminance.
    const std::string light =
        !report.colour ? "a picture has no light, " + nm + "."
        : report.colourAs == scan::ColourAs::Red
            ? nm + ": the picture's colours are read as their red, as red light shows them."
            : nm + ", and the picture's colours are read as their luminance.";
    return "Reflectance: pixel value 0 (black) stands for " + Fixed(scale.black, 1) +
           " %, 255 (white) for " + Fixed(scale.white, 1) + " %" +
           (calibrated ? " (calibrated)" : " (not calibrated)") + "; " + light;
}

// Appends one part's section to out; the two add-on kinds are told apart from the main symbol
// here. A part that could not be graded gets its grade line at 0 and its failure, with no table.
void PartText(std::string& out, const GradedPart& part, const GradedSymbol& symbol,
              const GradeReport& report) {
    const bool addOn = part.kind == SymbolKind::AddOn2 || part.kind == SymbolKind::AddOn5;
    out += addOn ? "  Add-on " + part.digits + ": " : "  Symbol: ";
    if (!part.failure.empty()) {
        out += GradeLine(0, report) + ": " + part.failure + "\n";
        return;
    }
    out += GradeLine(part.grade, report) + "\n";
    out += "  Module " + Fixed(part.module, 2) + " pixels";
    // Millimetres only when a resolution was usable: 4 pixels at 600 dpi is 4 / 600 × 25.4 = 0.169
    // mm.
    if (report.dotsPerInch > 0) {
        out += " (" + Fixed(part.module / report.dotsPerInch * MillimetresPerInch, 3) + " mm)";
    }
    out += "; aperture " + Fixed(symbol.aperturePixels, 2) + " pixels; " +
           std::to_string(part.lines.size()) + " scan lines over the middle 80 % of the bars";
    // Only an add-on reports the gap; AddOnGapWithin decides which of the two wordings follows it.
    if (addOn) {
        out += "; gap " + Fixed(symbol.addOnGap, 1) + " modules" +
               (AddOnGapWithin(symbol.addOnGap) ? " (7 to 12)" : ", outside GS1's 7 to 12");
    }
    out += ".\n";
    // Each heading's width matches its column below. "  line  " is the 8 characters of "%6zu  ",
    // and "decode  " through "quiet zones   " match the Padded widths 8, 7, 9, 9, 9, 8, 9, 10 and
    // 14.
    out += "  line  decode  Rmax   Rmin     SC       ECmin    MOD     Defects  Decodab.  quiet "
           "zones   grade\n";
    // Why lines failed to decode is gathered apart, so the table's rows stay together and the
    // reasons follow it.
    std::string failures;
    for (std::size_t i = 0; i < part.lines.size(); ++i) {
        const ScanLineGrade& line = part.lines[i];
        char number[32];
        std::snprintf(number, sizeof number, "%6zu  ", i + 1);
        out += number;
        out += Padded(std::string(1, LetterOf(line.decode.grade)), 8);
        out += Padded(Fixed(line.rMax, 1), 7);
        out += Padded(Graded(line.rMin, 1), 9);
        out += Padded(Graded(line.symbolContrast, 1), 9);
        out += Padded(Graded(line.edgeContrast, 1), 9);
        out += Padded(Graded(line.modulation, 2), 8);
        out += Padded(Graded(line.defects, 2), 9);
        out += Padded(Graded(line.decodability, 2), 10);
        // Left and right quiet zones in modules. A "+" marks a zone that is at least that wide, as
        // "left_at_least" in the JSON does, for example "9.5+/7.0 A".
        out += Padded(Fixed(line.quietLeft, 1) + (line.quietLeftOpen ? "+" : "") + "/" +
                          Fixed(line.quietRight, 1) + (line.quietRightOpen ? "+" : "") + " " +
                          LetterOf(line.quietZones.grade),
                      14);
        out += LetterOf(line.grade);
        out += '\n';
        if (!line.failure.empty()) {
            failures +=
                "  line " + std::to_string(i + 1) + " does not decode: " + line.failure + "\n";
        }
    }
    out += failures;
}

// Rounds at the given number of decimals by scaling: 0.7346 at 3 places is round(734.6) / 1000 =
// 0.735. The result is still a double.
nlohmann::ordered_json Rounded(double value, int places) {
    const double scale = std::pow(10.0, places);
    return std::round(value * scale) / scale;
}

nlohmann::ordered_json ParameterJson(const Parameter& parameter, int places) {
    return {{"value", Rounded(parameter.value, places)},
            {"grade", std::string(1, LetterOf(parameter.grade))}};
}

// "failure" appears only for a part that failed. "lines" is always an array, empty when no line
// was graded.
nlohmann::ordered_json PartJson(const GradedPart& part) {
    nlohmann::ordered_json json;
    json["kind"] = KindName(part.kind);
    json["digits"] = part.digits;
    json["grade"] = Rounded(part.grade, 1);
    json["letter"] = std::string(1, LetterOfMean(part.grade));
    if (!part.failure.empty()) {
        json["failure"] = part.failure;
    }
    json["module_pixels"] = Rounded(part.module, 3);
    json["bars"] = {Rounded(part.barTop, 1), Rounded(part.barBottom, 1)};
    json["lines"] = nlohmann::ordered_json::array();
    for (const ScanLineGrade& line : part.lines) {
        nlohmann::ordered_json one;
        one["t"] = Rounded(line.t, 1);
        one["grade"] = std::string(1, LetterOf(line.grade));
        one["decode"] = {{"digits", line.digits},
                         {"grade", std::string(1, LetterOf(line.decode.grade))}};
        if (!line.failure.empty()) {
            // The reason a line failed goes inside its "decode" object, and only when there is
            // one.
            one["decode"]["failure"] = line.failure;
        }
        one["rmax"] = Rounded(line.rMax, 2);
        one["rmin"] = ParameterJson(line.rMin, 2);
        one["symbol_contrast"] = ParameterJson(line.symbolContrast, 2);
        one["edge_contrast_min"] = ParameterJson(line.edgeContrast, 2);
        one["modulation"] = ParameterJson(line.modulation, 3);
        one["defects"] = ParameterJson(line.defects, 3);
        one["ern_max"] = Rounded(line.ernMax, 2);
        one["decodability"] = ParameterJson(line.decodability, 3);
        one["quiet_zones"] = {{"left_modules", Rounded(line.quietLeft, 2)},
                              {"right_modules", Rounded(line.quietRight, 2)},
                              {"left_at_least", line.quietLeftOpen},
                              {"right_at_least", line.quietRightOpen},
                              {"grade", std::string(1, LetterOf(line.quietZones.grade))}};
        one["global_threshold"] = Rounded(line.globalThreshold, 2);
        json["lines"].push_back(std::move(one));
    }
    return json;
}

} // namespace

// Both add-on kinds share one name; the number of digits tells them apart. A value outside the
// listed kinds gives an empty string.
std::string KindName(SymbolKind kind) {
    switch (kind) {
    case SymbolKind::UpcA:
        return "UPC-A";
    case SymbolKind::UpcE:
        return "UPC-E";
    case SymbolKind::Ean13:
        return "EAN-13";
    case SymbolKind::Ean8:
        return "EAN-8";
    case SymbolKind::AddOn2:
    case SymbolKind::AddOn5:
        return "add-on";
    }
    return "";
}

// A report with an error is its message alone. Otherwise the overall grade, aperture and
// reflectance lines come first, then each symbol's heading, its main part and then any add-on.
std::string GradeReportText(const GradeReport& report) {
    if (report.error) {
        return report.error.message() + "\n";
    }
    std::string out = "Grade of \"" + report.file + "\": " + GradeLine(report.grade, report) + "\n";
    out += ApertureText(report) + "\n" + ReflectanceText(report) + "\n";
    for (const GradedSymbol& symbol : report.symbols) {
        out += "\n" + symbol.format + " " + symbol.main.digits;
        if (symbol.addOn) {
            out += " with add-on " + symbol.addOn->digits;
        }
        out += ": " + GradeLine(symbol.grade, report) + "\n";
        PartText(out, symbol.main, symbol, report);
        if (symbol.addOn) {
            PartText(out, *symbol.addOn, symbol, report);
        }
    }
    return out;
}

// A failure passed in takes the place of the report's own error message. The text lambda turns
// empty strings into JSON null.
std::string GradeReportJson(const GradeReport& report, int exit, const std::string& failure) {
    nlohmann::ordered_json json;
    const auto text = [](const std::string& value) {
        return value.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(value);
    };
    json["file"] = text(report.file);
    json["exit"] = exit;
    json["error"] = text(!failure.empty() ? failure : report.error ? report.error.message() : "");
    // When the report has an error, every key is still written but each value passes through
    // `when` as null. A grade-dependent field is filled only when the report graded and the value
    // is known.
    const bool graded = !report.error;
    const auto when = [&](bool known, nlohmann::ordered_json value) {
        return graded && known ? std::move(value) : nlohmann::ordered_json();
    };
    json["grade"] = when(true, Rounded(report.grade, 1));
    json["letter"] = when(true, std::string(1, LetterOfMean(report.grade)));
    json["notation"] = when(true, GradeNotation(report.grade, report));
    // Null when no resolution was usable. A stated resolution keeps 4 places so that tiny unusable
    // ones such as 0.0254 still show.
    json["dots_per_inch"] = when(report.dotsPerInch > 0, Rounded(report.dotsPerInch, 2));
    json["stated_dots_per_inch"] =
        when(report.statedDotsPerInch > 0, Rounded(report.statedDotsPerInch, 4));
    json["aperture_mm"] = when(report.apertureMm > 0, Rounded(report.apertureMm, 4));
    json["reflectance"] =
        when(true, {{"black", report.options.reflectance.black},
                    {"white", report.options.reflectance.white},
                    {"calibrated", report.options.reflectance != ReflectanceScale{}}});
    json["wavelength_nm"] = when(true, report.options.wavelengthNm);
    json["colour_read_as"] = when(true, !report.colour                           ? "grey"
                                        : report.colourAs == scan::ColourAs::Red ? "red"
                                                                                 : "luminance");
    json["symbols"] = nlohmann::ordered_json::array();
    for (const GradedSymbol& symbol : report.symbols) {
        nlohmann::ordered_json one;
        one["format"] = symbol.format;
        one["digits"] = symbol.main.digits;
        // "add_on" is an empty string without an add-on. Its part and gap keys are written only
        // with one.
        one["add_on"] = symbol.addOn ? symbol.addOn->digits : "";
        one["grade"] = Rounded(symbol.grade, 1);
        one["letter"] = std::string(1, LetterOfMean(symbol.grade));
        one["notation"] = GradeNotation(symbol.grade, report);
        one["aperture_pixels"] = Rounded(symbol.aperturePixels, 3);
        one["main"] = PartJson(symbol.main);
        if (symbol.addOn) {
            one["add_on_part"] = PartJson(*symbol.addOn);
            one["add_on_gap_modules"] = Rounded(symbol.addOnGap, 2);
            one["add_on_gap_within"] = AddOnGapWithin(symbol.addOnGap);
        }
        json["symbols"].push_back(std::move(one));
    }
    // Compact, on one line. Invalid UTF-8, as in a file name, is replaced with U+FFFD rather than
    // making dump throw.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace stripewell::grade
