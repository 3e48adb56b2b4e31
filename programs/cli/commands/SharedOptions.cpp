// SPDX-License-Identifier: MIT
#include "cli/commands/Declaration.h"
#include "encoding/PointSize.h"
#include "encoding/Types.h"
#include "formats/PictureFormat.h"
#include "sizes/BarWidthReduction.h"
#include "sizes/ModuleWidth.h"
#include "text/SingleLine.h"
#include "units/Amount.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <optional>

namespace stripewell::cli {

// Copies the view into an owned string, for the default texts and messages built from name tables
// and constants.
std::string Text(std::string_view text) {
    return std::string(text);
}

// The default point size as help shows it and as SetPointSize's error message gives it for an
// example.
std::string DefaultPointSizeText() {
    return Text(DefaultPointSize);
}

// %g drops trailing zeros, so 0.33 prints as 0.33, not 0.330000. At its default six significant
// digits, with sign, point and exponent, the result fits the 16-byte buffer.
std::string Millimetres(double millimetres) {
    char text[16];
    std::snprintf(text, sizeof text, "%g", millimetres);
    return text;
}

// Turns a fraction into a whole percent, rounded half away from zero: 0.8 gives 80%, 2.0 gives
// 200%.
std::string Percent(double share) {
    return std::to_string(std::lround(share * 100)) + "%";
}

namespace {

// Parses once to check and again to store. A value that fails leaves inputs.PointSize as it was
// and returns the message. Like every setter here, it returns an empty string on success.
std::string SetPointSize(CommandValues& values, std::string_view name, std::string_view value) {
    if (!ParsePointSize(value)) {
        return InvalidValue(name, value,
                            std::string(PointSizeForm) + ", such as " + DefaultPointSizeText());
    }
    values.inputs.PointSize = ParsePointSize(value);
    return {};
}

// --module and --magnification both convert their value to millimetres before calling this, so one
// range test and one record serve both. Whichever of the two comes last overwrites the other.
// moduleAsked keeps the option and the value as typed on one line, such as "--module 13mil".
std::string SetModuleWidth(CommandValues& values, std::string_view name, std::string_view value,
                           std::optional<double> millimetres, const std::string& expected) {
    // A width that rounds to the limit is within it.
    constexpr double Slack = 1e-9;
    // The range is tested on the magnification rather than on the width, so it matches the percent
    // limits that --magnification shows. A null width, meaning an unparsable or non-positive
    // value, fails with the same message.
    if (!millimetres || sizes::Magnification(*millimetres) < sizes::LeastMagnification - Slack ||
        sizes::Magnification(*millimetres) > sizes::GreatestMagnification + Slack) {
        return InvalidValue(name, value, expected);
    }
    values.moduleMillimetres = millimetres;
    values.moduleAsked = std::string(name) + " " + SingleLine(value);
    return {};
}

// Takes mm, mil or inch amounts. A zero or negative width becomes null here, so SetModuleWidth
// refuses it. The range in the message is the nominal module times the least and the greatest
// magnification.
std::string SetModule(CommandValues& values, std::string_view name, std::string_view value) {
    constexpr std::array Lengths = {units::Unit::Millimetres, units::Unit::Mils,
                                    units::Unit::Inches};
    const std::optional<units::Amount> width = units::ParseAmount(value, Lengths);
    return SetModuleWidth(
        values, name, value,
        width && width->value > 0 ? std::optional(units::Millimetres(*width)) : std::nullopt,
        "a width from " + Millimetres(sizes::NominalModuleMillimetres * sizes::LeastMagnification) +
            "mm to " + Millimetres(sizes::NominalModuleMillimetres * sizes::GreatestMagnification) +
            "mm, such as 0.33mm or 13mil");
}

// The amount's value is divided by 100 and multiplied by the nominal module, the same way for a
// percent or a bare number. So 100% gives exactly the nominal width.
std::string SetMagnification(CommandValues& values, std::string_view name, std::string_view value) {
    constexpr std::array Share = {units::Unit::Percent, units::Unit::None};
    const std::optional<units::Amount> share = units::ParseAmount(value, Share);
    return SetModuleWidth(values, name, value,
                          share && share->value > 0
                              ? std::optional(share->value / 100 * sizes::NominalModuleMillimetres)
                              : std::nullopt,
                          "a share from " + Percent(sizes::LeastMagnification) + " to " +
                              Percent(sizes::GreatestMagnification) + ", such as 100%");
}

// An unknown name gets an error that lists every entry of SymbolTypeTable.
std::string SetType(CommandValues& values, std::string_view name, std::string_view value) {
    const auto* type = FindByName(SymbolTypeTable, value, true);
    if (type == nullptr) {
        return InvalidValue(name, value, Choices(SymbolTypeTable));
    }
    values.inputs.Symbol = type->type;
    return {};
}

// The same lookup as SetType, over BarHeightTable; here the list of choices is introduced with
// "one of".
std::string SetHeight(CommandValues& values, std::string_view name, std::string_view value) {
    const auto* height = FindByName(BarHeightTable, value, true);
    if (height == nullptr) {
        return InvalidValue(name, value, "one of " + Choices(BarHeightTable));
    }
    values.inputs.Height = height->height;
    return {};
}

// --sup2 and --sup5 share the supplementGiven flag. So any second supplement is refused and the
// first one stays, even when it repeats the same option. The text is stored as given and is not
// checked here.
std::string SetSupplement(CommandValues& values, SupplementKind kind, std::string_view value) {
    if (values.supplementGiven) {
        return "give at most one of --sup2 and --sup5";
    }
    values.supplementGiven = true;
    values.inputs.Supplement = kind;
    values.inputs.SupplementText = std::string(value);
    return {};
}

std::string DefaultTypeText() {
    return Text(Name(DefaultSymbolType));
}
std::string DefaultHeightText() {
    return Text(Name(DefaultBarHeight));
}

using V = CommandValues;
using N = std::string_view;

} // namespace

// With extensionForced set, standard output is allowed; without it, every stream name is refused.
// The checks run in this order: stream names, the empty value, a name that leaves no file name,
// and last, with a forced extension, a name that is only an extension.
std::string SetFile(CommandValues& values, std::string_view value, bool extensionForced) {
    // A forced extension lets - stand for standard output without the stream lookup.
    if (extensionForced && value == StandardStream) {
        values.file = std::string(value);
        return {};
    }
    // A stream's name is no file, and one with an extension added would be a new file in /dev;
    // - is standard output's, never a file called "-".
    if (const std::optional<int> stream =
            value == StandardStream ? std::optional(1) : StreamDescriptorOf(value)) {
        // A name that resolves to descriptor 1 also means standard output, but it is stored as -
        // so that later code sees only one spelling.
        if (extensionForced && *stream == 1) {
            values.file = std::string(StandardStream);
            return {};
        }
        return "-o '" + SingleLine(value) + "' names " + DescribeStream(*stream) +
               ", not a file: name a file" + (extensionForced ? ", or - for standard output" : "");
    }
    if (value.empty()) {
        return "option -o needs a file name";
    }
    const std::string_view fileName = formats::FileNamePart(value);
    // An empty last part, . or .. leaves nothing that could be written as a file.
    if (fileName.empty() || fileName == "." || fileName == "..") {
        return "option -o needs a file name, not a folder ('" + std::string(value) + "')";
    }
    // rfind('.') == 0 means the only dot is the first character, as in ".pdf". Adding the
    // extension would then still leave only an extension. "x.pdf" gives 1 and passes.
    if (extensionForced && fileName.rfind('.') == 0) {
        return "option -o needs a file name, not only an extension ('" + std::string(value) + "')";
    }
    values.file = std::string(value);
    return {};
}

// Refuses only an empty value; any other text is stored as the path unchanged.
std::string SetPath(std::string& path, std::string_view name, std::string_view value) {
    if (value.empty()) {
        return "option " + std::string(name) + " needs a value";
    }
    path = std::string(value);
    return {};
}

// Stream names are refused before the empty check. The message says "folder" only for --out-dir
// and "file" for every other option.
std::string SetOutputPath(std::string& path, std::string_view name, std::string_view value) {
    if (const std::optional<int> stream =
            value == StandardStream ? std::optional(1) : StreamDescriptorOf(value)) {
        const std::string what = name == "--out-dir" ? "folder" : "file";
        return std::string(name) + " '" + SingleLine(value) + "' names " + DescribeStream(*stream) +
               ", not a " + what + ": name a " + what;
    }
    return SetPath(path, name, value);
}

// Checks the value through SetOutputPath into a throwaway path, then records it as KeepValue does.
// A bad output name thus fails at parse time, while the value itself stays in the given list.
std::string KeepOutputValue(CommandValues& values, std::string_view name, std::string_view value) {
    std::string path;
    if (std::string error = SetOutputPath(path, name, value); !error.empty()) {
        return error;
    }
    return KeepValue(values, name, value);
}

// For commands that read only a named file: an operand of - gives a usage error, and any other
// operand passes.
std::optional<UsageError> RefuseStandardInput(const CommandValues& values,
                                              std::string_view command) {
    if (values.operand != StandardStream) {
        return std::nullopt;
    }
    return UsageError{"FILE - names standard input, which " + std::string(command) +
                      " does not read: name the picture's file"};
}

// Keeps both the parsed reduction and its text as given; neither changes when parsing fails.
std::string SetBarWidthReduction(CommandValues& values, std::string_view name,
                                 std::string_view value) {
    const std::optional<sizes::BarWidthReduction> reduction = sizes::ParseBarWidthReduction(value);
    if (!reduction) {
        return InvalidValue(name, value, sizes::BarWidthReductionForm);
    }
    values.barWidthReduction = *reduction;
    values.barWidthReductionGiven = std::string(value);
    return {};
}

// Records the name and value in the order they appear, repeats included, for the command to read
// later. Only an empty value is refused here.
std::string KeepValue(CommandValues& values, std::string_view name, std::string_view value) {
    if (value.empty()) {
        return "option " + std::string(name) + " needs a value";
    }
    values.given.emplace_back(std::string(name), std::string(value));
    return {};
}

// Records the flag with an empty value, which KeepValue never stores. An empty value in the given
// list therefore marks a flag.
std::string KeepFlag(CommandValues& values, std::string_view name, std::string_view) {
    values.given.emplace_back(std::string(name), std::string());
    return {};
}

namespace shared {

// clang-format off
const OptionRow Type = {"--type", "{type-words}",
    "symbol type: UPC-A, UPC-E, EAN-13, EAN-8, or an ISBN or ISSN as an EAN-13. UPC-E takes the "
    "7-digit short form or an 11- or 12-digit UPC-A number to compress; an ISBN is an ISBN-10 or "
    "ISBN-13, an ISSN its 8 characters, with or without hyphens", DefaultTypeText, SetType};
// Both supplement options pass their kind to SetSupplement, so one of the pair rules out the
// other.
const OptionRow Sup2 = {"--sup2", "TEXT", "add a 2-digit supplemental code", nullptr,
    [](V& v, N, N value) { return SetSupplement(v, SupplementKind::TwoDigit, value); }};
const OptionRow Sup5 = {"--sup5", "TEXT", "add a 5-digit supplemental code (at most one of the two)",
    nullptr, [](V& v, N, N value) { return SetSupplement(v, SupplementKind::FiveDigit, value); }};
const OptionRow Height = {"--height", "{height-words}",
    "bar height, from the lowest (A) to the tallest (E)",
    [] { return DefaultHeightText() + ", the standard height"; }, SetHeight};
// Sets HumanReadable false directly, so giving it twice changes nothing.
const OptionRow NoHr = {"--no-hr", "", "UPC-A without the human-readable digits under the bars",
    nullptr, [](V& v, N, N) { v.inputs.HumanReadable = false; return std::string(); }};
const OptionRow PointSize = {"--point-size", "POINTS", "point size, a whole number",
    DefaultPointSizeText, SetPointSize};
// Neither this nor Magnification has a default; both set moduleMillimetres, and the last one given
// wins.
const OptionRow Module = {"--module", "WIDTH",
    "instead of --point-size, the width of the picture's narrowest bar, such as 0.33mm or "
    "13mil: the point size that comes nearest is used, and standard error says which. From "
    "{least-module} to {greatest-module} mm, GS1's range", nullptr, SetModule};
const OptionRow Magnification = {"--magnification", "PERCENT",
    "the same as a share of GS1's 0.33 mm module, from {least-magnification} to "
    "{greatest-magnification}: 100% is --module 0.33mm", nullptr, SetMagnification};
const OptionRow Quiet = {"-q,--quiet", "",
    "say nothing on standard error but errors: no warnings, notes or progress", nullptr,
    [](V& v, N, N) { v.quiet = true; return std::string(); }};
// Uses the same setter as the sheet command's option; only this help text names px.
const OptionRow PictureBarWidthReduction = {"--bar-width-reduction", "AMOUNT",
    "draw every bar this much narrower, half off each edge, so that the ink a press spreads "
    "brings it back to its width: a number of mm, mil, px (the picture's pixels) or % of a bar "
    "module, such as 0.03mm; under half a module. A picture of pixels takes the nearest whole "
    "number of pixels and says so on standard error", [] { return Text("0"); },
    SetBarWidthReduction};
const OptionRow Help = {"-h,--help", "", "show this help", nullptr, nullptr};
// clang-format on

} // namespace shared

} // namespace stripewell::cli
