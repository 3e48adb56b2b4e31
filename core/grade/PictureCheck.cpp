// SPDX-License-Identifier: MIT
#include "grade/PictureCheck.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace stripewell::grade {

namespace {

using Json = nlohmann::ordered_json;

// As many digits as give the same number back.
std::string Exact(double value) {
    // The "%.17g" format gives 17 significant digits, which is enough for any double to parse back
    // to the same value; 32 characters hold the longest form, with its sign, point and exponent.
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

// Parses the whole text as a double with from_chars, so the result does not depend on the locale.
// Empty text, trailing characters ("1.5mm"), values out of range, and "inf" or "nan" (which parse
// but fail isfinite) all give nullopt.
std::optional<double> Number(std::string_view text) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// This works like Number but for an int. "12.5" fails because parsing stops at the '.', and a
// value beyond int's range fails with result_out_of_range.
std::optional<int> Whole(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Any text that is not exactly one character, such as "" or "B+", reads as 'F'. A value that is
// not a string throws a json exception, which ReadPictureCheckLine catches.
char Letter(const Json& grade) {
    const std::string text = grade.get<std::string>();
    return text.size() == 1 ? text[0] : 'F';
}

// Both "value" and "grade" must be present; at() throws when either is missing.
GradedValue Graded(const Json& parameter) {
    return {parameter.at("value").get<double>(), Letter(parameter.at("grade"))};
}

// Null, or any other value that is not a string, gives empty text. The result line writes its
// optional failures and errors as null.
std::string TextOr(const Json& value) {
    return value.is_string() ? value.get<std::string>() : std::string();
}

// Every key except "failure" is required. value() gives null when "failure" is absent, and TextOr
// turns that null into empty text.
CheckedPart PartOf(const Json& json) {
    CheckedPart part;
    part.kind = json.at("kind").get<std::string>();
    part.digits = json.at("digits").get<std::string>();
    part.grade = json.at("grade").get<double>();
    part.letter = Letter(json.at("letter"));
    part.failure = TextOr(json.value("failure", Json()));
    // Each entry of "lines" becomes one CheckedLine, in the order written.
    for (const Json& one : json.at("lines")) {
        CheckedLine line;
        line.grade = Letter(one.at("grade"));
        line.decode = Letter(one.at("decode").at("grade"));
        line.decodeFailure = TextOr(one.at("decode").value("failure", Json()));
        line.rMax = one.at("rmax").get<double>();
        line.rMin = Graded(one.at("rmin"));
        line.symbolContrast = Graded(one.at("symbol_contrast"));
        line.edgeContrast = Graded(one.at("edge_contrast_min"));
        line.modulation = Graded(one.at("modulation"));
        line.defects = Graded(one.at("defects"));
        line.decodability = Graded(one.at("decodability"));
        const Json& quiet = one.at("quiet_zones");
        line.quietLeft = quiet.at("left_modules").get<double>();
        line.quietRight = quiet.at("right_modules").get<double>();
        line.quietLeftAtLeast = quiet.at("left_at_least").get<bool>();
        line.quietRightAtLeast = quiet.at("right_at_least").get<bool>();
        line.quietZones = Letter(quiet.at("grade"));
        part.lines.push_back(std::move(line));
    }
    return part;
}

// Reads back the objects that the result line's Symbols writes, one DecodedSymbol each; a missing
// key throws.
std::vector<DecodedSymbol> DecodedOf(const Json& list) {
    std::vector<DecodedSymbol> symbols;
    for (const Json& one : list) {
        symbols.push_back({one.at("format").get<std::string>(), one.at("digits").get<std::string>(),
                           one.at("add_on").get<std::string>()});
    }
    return symbols;
}

// Rebuilds what the window shows from the "result" object of a result line. Any missing key
// throws, and ReadPictureCheckLine turns that into a reason.
PictureCheck CheckOf(const Json& result) {
    PictureCheck check;
    const Json& decoders = result.at("decoders");
    check.zxing = DecodedOf(decoders.at("zxing"));
    check.zbar = DecodedOf(decoders.at("zbar"));
    check.decodersDisagree = TextOr(decoders.at("disagreement"));
    check.readError = TextOr(decoders.at("error"));
    const Json& grade = result.at("grade");
    // Re-serialised compactly. The replace handler substitutes invalid UTF-8 instead of throwing.
    check.gradeJson = grade.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    check.notation = TextOr(grade.at("notation"));
    // "letter" is not a string when there is no grade; check.letter then keeps its default 'F'.
    if (grade.at("letter").is_string()) {
        check.letter = Letter(grade.at("letter"));
    }
    check.gradeError = TextOr(grade.at("error"));
    const Json& plots = result.at("plots");
    const Json& symbols = grade.at("symbols");
    // Plots pair with symbols by index. A symbol past the end of "plots" gets an empty plot.
    for (std::size_t i = 0; i < symbols.size(); ++i) {
        const Json& one = symbols[i];
        CheckedSymbol symbol;
        symbol.format = one.at("format").get<std::string>();
        symbol.digits = one.at("digits").get<std::string>();
        symbol.addOn = one.at("add_on").get<std::string>();
        symbol.notation = one.at("notation").get<std::string>();
        symbol.letter = Letter(one.at("letter"));
        symbol.parts.push_back(PartOf(one.at("main")));
        // The add-on part is optional. When present it follows the main part, so parts[0] is
        // always the symbol itself.
        if (one.contains("add_on_part")) {
            symbol.parts.push_back(PartOf(one.at("add_on_part")));
        }
        symbol.plot = i < plots.size() ? plots[i].get<std::string>() : std::string();
        check.symbols.push_back(std::move(symbol));
    }
    check.report = result.at("report").get<std::string>();
    return check;
}

} // namespace

// Compares the file and the options' lines, aperture, reflectance scale and wavelength, field by
// field.
bool PictureCheckRequest::operator==(const PictureCheckRequest& other) const {
    return file == other.file && options.lines == other.options.lines &&
           options.apertureMm == other.options.apertureMm &&
           options.reflectance == other.options.reflectance &&
           options.wavelengthNm == other.options.wavelengthNm;
}

std::vector<std::string> PictureCheckArguments(const PictureCheckRequest& request) {
    const GradeOptions& options = request.options;
    std::vector<std::string> args = {
        "--lines",           std::to_string(options.lines),
        "--reflectance-min", Exact(options.reflectance.black),
        "--reflectance-max", Exact(options.reflectance.white),
    };
    // The aperture is written only when set. When it is absent, parsing leaves the request's
    // default.
    if (options.apertureMm) {
        args.insert(args.end(), {"--aperture", Exact(*options.apertureMm)});
    }
    // Whatever the file is called, it is not taken for an option.
    args.insert(args.end(), {"--", request.file});
    return args;
}

// Reads name and value pairs up to "--", then exactly one file. A repeated option overwrites the
// earlier one, and options not given keep PictureCheckRequest's defaults.
std::variant<PictureCheckRequest, std::string>
ParsePictureCheckArguments(std::span<const std::string> args) {
    PictureCheckRequest request;
    std::size_t i = 0;
    // "--" is looked for only where a name is expected. A value of "--" is taken as a value and
    // fails its number check.
    for (; i < args.size() && args[i] != "--"; i += 2) {
        const std::string& name = args[i];
        // An odd list before "--", such as {"--lines"}, ends here with "--lines needs a value".
        if (i + 1 >= args.size()) {
            return name + " needs a value";
        }
        const std::string& value = args[i + 1];
        if (name == "--lines") {
            const std::optional<int> lines = Whole(value);
            if (!lines) {
                return "--lines takes a whole number, not \"" + value + "\"";
            }
            request.options.lines = *lines;
        } else if (name == "--reflectance-min" || name == "--reflectance-max" ||
                   name == "--aperture") {
            const std::optional<double> number = Number(value);
            if (!number) {
                return name + " takes a number, not \"" + value + "\"";
            }
            if (name == "--aperture") {
                request.options.apertureMm = *number;
            } else {
                (name == "--reflectance-min" ? request.options.reflectance.black
                                             : request.options.reflectance.white) = *number;
            }
        } else {
            return "unknown option \"" + name + "\"";
        }
    }
    // Here i is where "--" stands, or args.size() when there is none. {"--","a.png"} gives i 0 and
    // size 2, which passes. A missing "--" or two files fails.
    if (i + 2 != args.size()) {
        return "give one picture file after --";
    }
    request.file = args[i + 1];
    return request;
}

// Gives one line such as {"step":1,"steps":2,"doing":"..."}; ordered_json keeps the keys in this
// order.
std::string PictureCheckStepLine(const PictureCheckStep& step) {
    const Json line = {{"step", step.step}, {"steps", step.steps}, {"doing", step.doing}};
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

PictureCheckLine ReadPictureCheckLine(std::string_view text) {
    // The helper is our own, but what it says comes from a picture: a line that is not what it
    // should be is reported, never trusted.
    const Json line = Json::parse(text, nullptr, false);
    // Parsing without exceptions marks bad syntax as discarded instead of throwing. Valid JSON
    // that is not an object, such as an array, is refused too.
    if (line.is_discarded() || !line.is_object()) {
        return std::string("a line that is not JSON");
    }
    try {
        // "result" is checked first, so a line holding both keys is read as the result.
        if (line.contains("result")) {
            return CheckOf(line.at("result"));
        }
        if (line.contains("step")) {
            // A missing key, or a value of the wrong type, throws a json exception that becomes
            // the reason below.
            return PictureCheckStep{line.at("step").get<int>(), line.at("steps").get<int>(),
                                    line.at("doing").get<std::string>()};
        }
    } catch (const Json::exception& error) {
        return std::string("a line without what it should hold: ") + error.what();
    }
    return std::string("a line that is neither a step nor the result");
}

// An empty OutputError means success. On failure the message names the path and the system's
// reason, and the error code is kept.
formats::OutputError WritePlotFile(std::string_view svg, const std::string& path,
                                   const files::WriteCall& write) {
    if (const std::error_code error = files::WriteFileAtomically(path, svg, write)) {
        return formats::OutputError(
            "Cannot write the profile plot to \"" + path + "\": " + error.message(), error);
    }
    return {};
}

} // namespace stripewell::grade
