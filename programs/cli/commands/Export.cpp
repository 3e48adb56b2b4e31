// SPDX-License-Identifier: MIT
#include "cli/commands/Declaration.h"
#include "exports/ExportRequest.h"
#include "formats/PictureFormat.h"
#include "formats/Resolution.h"

#include <array>
#include <optional>

namespace stripewell::cli {

namespace {

// ResolutionFromText parses the DPI word. An unknown value is a usage error that lists the
// accepted resolutions.
std::string SetResolution(CommandValues& values, std::string_view name, std::string_view value) {
    const auto resolution = formats::ResolutionFromText(value);
    if (!resolution) {
        return InvalidValue(name, value, formats::ResolutionChoices());
    }
    values.resolution = *resolution;
    return {};
}

// formatGiven records an explicit --format, so that Take does not let -o's extension choose
// another format.
std::string SetFormat(CommandValues& values, std::string_view name, std::string_view value) {
    const auto format = formats::FormatFromCommandWord(value);
    if (!format) {
        return InvalidValue(name, value, formats::FormatChoices());
    }
    values.format = *format;
    values.formatGiven = true;
    return {};
}

using V = CommandValues;
using N = std::string_view;

// clang-format off
const OptionRow Resolution = {"--resolution", "DPI", "{resolutions}: scales the picture",
    [] { return Text(formats::Resolution(formats::DefaultExportResolution).stored); },
    SetResolution};
const OptionRow Format = {"--format", "FORMAT", "{formats}",
    [] { return Text(formats::FormatRow(formats::DefaultPictureFormat).commandWord); }, SetFormat};
// SetFile is told to force the extension, so whatever follows the last dot of the name is replaced
// by the format's own extension.
const OptionRow File = {"-o", "FILE",
    "the file to write; its extension is always set to the format's, so "
    "\"-o label.png --format gif\" writes label.gif; without --format, a known extension "
    "chooses the format, so \"-o label.gif\" writes a GIF. An existing file is replaced. - (or "
    "/dev/stdout) writes the picture to standard output instead, in --format's format", nullptr,
    [](V& v, N, N value) { return SetFile(v, value, true); }, true};
const OptionRow Verify = {"--verify", "",
    "read the written picture back with two decoders, ZXing-cpp and zbar; exit 1 when they "
    "disagree or do not read the number and supplement asked for. Not with {vector-formats}, "
    "which hold outlines, not pixels", nullptr,
    [](V& v, N, N) { v.verify = true; return std::string(); }};

// The help lists the options in this order, and the array's size must equal its 15 entries.
const std::array<const OptionRow*, 15> Options = {
    &shared::Type, &shared::Sup2, &shared::Sup5, &shared::Height, &shared::NoHr,
    &shared::PointSize, &shared::Module, &shared::Magnification, &Resolution, &Format, &File,
    &Verify, &shared::Quiet, &shared::PictureBarWidthReduction, &shared::Help};
// clang-format on

// The format a file name's extension names (".gif", ".JPEG"); none for another or none.
std::optional<formats::PictureFormat> FormatOfExtension(std::string_view file) {
    // Only the file name part is searched for a dot, so a dot in a folder name is never taken for
    // an extension.
    const std::string_view name = formats::FileNamePart(file);
    const auto dot = name.rfind('.');
    // A name whose only dot is its first character, such as ".gif", counts as having no extension.
    if (dot == std::string_view::npos || dot == 0) {
        return std::nullopt;
    }
    // A word FormatFromCommandWord does not know gives no format.
    return formats::FormatFromCommandWord(name.substr(dot + 1));
}

std::variant<Request, UsageError> Take(CommandValues& values) {
    ExportOptions options;
    // The extension chooses only when --format was not given and the picture is not going to
    // standard output. An unknown extension keeps the format already set, for example "-o
    // label.txt" keeps the default. This runs before the --verify check, so "-o label.svg
    // --verify" is refused for the format the extension chose.
    if (!values.formatGiven && values.file != StandardStream) {
        values.format = FormatOfExtension(values.file).value_or(values.format);
    }
    if (auto usage = ChooseSize(values, options.size)) {
        return *usage;
    }
    if (values.verify) {
        // ReadBackRefusal is non-empty for a format whose pictures cannot be read back, which
        // --verify's help names as the vector formats.
        if (std::string refusal = exports::ReadBackRefusal(values.format); !refusal.empty()) {
            return UsageError{std::move(refusal)};
        }
        // Reading back needs a named file, so -o - cannot go with --verify.
        if (values.file == StandardStream) {
            return UsageError{"--verify reads the picture back from its file, and -o - "
                              "writes it to standard output: name a file with -o"};
        }
    }
    if (auto usage = TakeNumberOperand(values, options.inputs)) {
        return *usage;
    }
    options.resolution = values.resolution;
    options.format = values.format;
    // The file is moved only after every check that reads it has been done.
    options.file = std::move(values.file);
    options.verify = values.verify;
    options.quiet = values.quiet;
    options.barWidthReduction = values.barWidthReduction;
    Request request = RequestOf(Command::Export, std::move(options));
    // Reading the picture back needs the decoders, which only the scan helper has.
    if (values.verify) {
        // The scan runner replaces the Pictures runner from the row only when --verify asks for
        // it.
        request.runner = Runner::Scan;
    }
    return request;
}

} // namespace

const CommandDeclaration& ExportDeclaration() {
    static const CommandDeclaration declaration = {
        {Command::Export, "export", Runner::Pictures, "NUMBER",
         "save the bar code as a picture: {formats}",
         "Makes the data string as encode does and saves it, set in its bar code font, as a "
         "black and white picture, then prints the name of the file it wrote. It warns, as "
         "verify does, when a bar module of the picture is under {reliable-pixels} pixels wide. "
         "The {vector-formats} formats hold the glyphs' outlines instead of pixels: they print "
         "sharp at any size, need no fonts where they are opened, and have the picture's printed "
         "size. A NUMBER of - reads the number from the first line of standard input, and -o - "
         "writes the picture to standard output instead of a file, as the file would hold it.",
         "stripewell-cli export --sup5 54495 -o label 71234567890\n"
         "stripewell-cli export --type E --resolution=300 --format gif -o small 4252614\n"
         "stripewell-cli export --sup5 54495 --format=pdf -o label 71234567890\n"
         "stripewell-cli export --format svg -o - 71234567890 > label.svg"},
        Options,
        Take};
    return declaration;
}

} // namespace stripewell::cli
