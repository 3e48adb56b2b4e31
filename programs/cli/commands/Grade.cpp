// SPDX-License-Identifier: MIT
#include "cli/commands/Declaration.h"
#include "grade/GradePicture.h"

#include <array>
#include <string>

namespace stripewell::cli {

namespace {

// Formats the grading defaults for the help through the same routine as millimetres, for
// reflectance percentages that are not lengths.
std::string Number(double value) {
    return Millimetres(value); // "%g"
}

// clang-format off
const OptionRow Json = {"--json", "",
    "print the report as one JSON object instead: the picture, the options, and for each symbol "
    "and add-on its lines with their values and grades", nullptr, KeepFlag};
// Like every grade option, only kept here, since the helper program that runs grade reads its
// value.
const OptionRow Plot = {"--plot", "FILE",
    "also write the first symbol's scan reflectance profile, its middle line with the "
    "threshold, Rmax, Rmin and the edges, and the line's grades, as an SVG file; - (or "
    "/dev/stdout) writes it to standard output, and the report to standard error", nullptr,
    KeepValue};
// The default shown is help text only; the grading helper decides the aperture it uses.
const OptionRow Aperture = {"--aperture", "MM",
    "the aperture's diameter in millimetres (or another length: 6mil), over 0 and at most 2",
    [] { return Text("0.150, GS1's for UPC; half a module when the picture states no "
                     "resolution"); }, KeepValue};
// The default is read from a default-constructed GradeOptions, so the help follows the grading
// code's own default line count.
const OptionRow Lines = {"--lines", "N", "scan lines across the middle of the bars, 1 to 100",
    [] { return std::to_string(grade::GradeOptions{}.lines); }, KeepValue};
// Taken from a default-constructed ReflectanceScale, like the maximum below.
const OptionRow ReflectanceMin = {"--reflectance-min", "PCT",
    "the reflectance in per cent that a black pixel stands for",
    [] { return Number(grade::ReflectanceScale{}.black); }, KeepValue};
const OptionRow ReflectanceMax = {"--reflectance-max", "PCT",
    "the reflectance in per cent that a white pixel stands for, above --reflectance-min",
    [] { return Number(grade::ReflectanceScale{}.white); }, KeepValue};
// The help shows DefaultMinimumGrade as the default.
const OptionRow MinGrade = {"--min-grade", "GRADE",
    "A, B, C or D, or a number from 0 to 4: a lower grade exits 1",
    [] { return Text(DefaultMinimumGrade); }, KeepValue};

// grade takes none of the shared size or number options: it reads a picture and does not make one.
// The array's size must equal its 8 entries.
const std::array<const OptionRow*, 8> Options = {
    &Json, &Plot, &Aperture, &Lines, &ReflectanceMin, &ReflectanceMax, &MinGrade, &shared::Help};
// clang-format on

std::variant<Request, UsageError> Take(CommandValues& values) {
    // grade reads a picture file, so a FILE operand of - is refused here before any request is
    // made.
    if (auto usage = RefuseStandardInput(values, "grade")) {
        return *usage;
    }
    // All the kept values are moved whole into the request, in the order given, for the scan
    // helper to read.
    return RequestOf(Command::Grade, GradeValues{std::move(values)});
}

} // namespace

// The row already names Runner::Scan, so Take needs no runner override here.
const CommandDeclaration& GradeDeclaration() {
    static const CommandDeclaration declaration = {
        {Command::Grade, "grade", Runner::Scan, "FILE",
         "grade the print quality of the bar codes in a picture",
         "Grades each UPC-A and UPC-E symbol in a PNG, BMP, GIF or JPEG picture of up to "
         "{most-megapixels} megapixels, and its add-on, as a bar code verifier does: it finds "
         "every symbol with both decoders and with its own reference decode along the picture's "
         "rows and columns, scans lines across the middle of the bars through a round aperture "
         "and grades each line's reflectance profile (symbol contrast, minimum reflectance and "
         "edge contrast, modulation, defects, decodability and the decode) from 4 (A) to 0 (F). "
         "Element edges lie where the profile crosses halfway between the reflectances of the "
         "elements either side, as ISO/IEC 15416 places them. The profile has one sample a "
         "pixel, at the pixels' centres, where a verifier samples finer: an element only a few "
         "pixels wide under an aperture wider than a pixel is seen off its middle, with less "
         "edge contrast than finer sampling gives (2-pixel modules through 0.150 mm at 300 dpi: "
         "68 %, where finer sampling gives 100 %). Use a picture of more pixels a module to "
         "grade a small symbol. An add-on is looked for up to 24 modules past its symbol's last "
         "bar and graded; a gap outside GS1's 7 to 12 modules fails it. A symbol's grade is the "
         "mean of its lines' grades, the picture's the lowest of its symbols'. It prints the "
         "report, with each line's values and grades, and exits 1 when the grade is under "
         "--min-grade or no symbol is found. A picture has no light of its own: its pixels "
         "stand for reflectances from --reflectance-min (black) to --reflectance-max (white), a "
         "colour picture is read as its red, as the 670 nm of a scanner's light sees it, and an "
         "aperture in millimetres needs the resolution its header states; a resolution no "
         "printer or scanner gives (under {least-dpi} or over {most-dpi} dpi) is not used.",
         "stripewell-cli grade label.png\n"
         "stripewell-cli grade --min-grade B --plot profile.svg label.png\n"
         "stripewell-cli grade --json --lines 20 label.png"},
        Options,
        Take};
    return declaration;
}

} // namespace stripewell::cli
