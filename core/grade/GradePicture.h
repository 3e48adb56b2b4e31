// SPDX-License-Identifier: MIT
#pragma once

#include "formats/OutputError.h"
#include "grade/GradeLimits.h"
#include "grade/Locate.h"
#include "grade/ReferenceDecode.h"
#include "grade/ScanLine.h"
#include "grade/ScanProfile.h"
#include "scan/PictureReaders.h"

#include <optional>
#include <string>
#include <vector>

namespace stripewell::grade {

// GS1's aperture for UPC symbols, 06: 0.150 mm, about 6 thousandths of an inch.
inline constexpr double UpcApertureMm = 0.150;

struct GradeOptions {
    int lines = 10; // scan lines across the inspection band, 1 to 100
    // The aperture's diameter; GS1's for UPC unless given. Without a resolution in the picture's
    // header it is half a module, and one given here cannot be used.
    std::optional<double> apertureMm;
    ReflectanceScale reflectance; // what the pixel values 0 and 255 stand for
    // Said with the grade: a picture has no light of its own. At 670 nm, the red of a scanner's
    // light, a file's colour picture is read as its red channel.
    int wavelengthNm = 670;
};

// What a file's colour pixels are read as for the wavelength: their red at 670 nm, else their
// luminance.
scan::ColourAs ColourAsFor(const GradeOptions& options);

// A main symbol or its add-on, graded line by line.
struct GradedPart {
    SymbolKind kind = SymbolKind::UpcA;
    std::string digits;   // as the locating decoder read them
    double module = 0;    // pixels, from the reference decode's widths
    double barTop = 0;    // where its bars begin and end across the symbol: the inspection
    double barBottom = 0; // band is the middle 80 % of them
    std::vector<ScanLineGrade> lines;
    double grade = 0;    // the mean of the lines' grades
    std::string failure; // set when it could not be graded at all
};

struct GradedSymbol {
    std::string format;    // "UPC-A" or "UPC-E"
    LocatedSymbol located; // where it was found
    SymbolFrame frame;
    double aperturePixels = 0;
    GradedPart main;
    std::optional<GradedPart> addOn;
    double addOnGap = 0; // modules from the symbol's last bar to the add-on's first
    double grade = 0;    // the lower of the symbol's and its add-on's
};

struct GradeReport {
    std::string file;
    int width = 0;
    int height = 0;
    double statedDotsPerInch = 0; // as the picture's header states it; 0 when it states none
    double dotsPerInch = 0;       // the stated one, when it is one a picture may state; else 0
    double apertureMm = 0;        // 0 when the aperture is half a module, for want of a resolution
    scan::ColourAs colourAs = scan::ColourAs::Luminance; // as the picture was read
    bool colour = false;                                 // the picture had colours
    GradeOptions options;
    std::vector<GradedSymbol> symbols;
    double grade = 0; // the lowest of the symbols' grades
    formats::OutputError error;
};

// Finds every UPC-A and UPC-E symbol, with ZXing-cpp, zbar and the reference decode, and grades
// it, and its add-on, from the scan reflectance profiles of options.lines lines through a
// circular aperture, as ISO/IEC 15416 grades them; name only names the picture in the report.
GradeReport GradePicture(const scan::GreyPicture& picture, const GradeOptions& options,
                         const std::string& name);

// The same for a PNG, BMP, GIF or JPEG file.
GradeReport GradePictureFile(const std::string& path, const GradeOptions& options);

// What the report says of a resolution the picture states but cannot be used: "0.0254 dpi, which
// no printer or scanner gives (...)".
std::string UnusableResolution(const GradeReport& report);

// As verifiers print it: the grade to a tenth, the aperture in thousandths of an inch and the
// wavelength in nanometres, "3.4/06/670"; the aperture is "0.5X" when it is half a module.
std::string GradeNotation(double grade, const GradeReport& report);

} // namespace stripewell::grade
