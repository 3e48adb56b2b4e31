// SPDX-License-Identifier: MIT
#pragma once

#include "files/AtomicFile.h"
#include "formats/OutputError.h"
#include "grade/GradePicture.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace stripewell::grade {

// The check of a picture that the desktop's window asks of its helper program, which runs it
// apart from the window: what both decoders read, as verify has it, and the grade, as grade
// has it, from the same calls that those commands make.
struct PictureCheckRequest {
    std::string file;
    GradeOptions options; // lines, aperture and reflectance scale; the wavelength is grade's

    bool operator==(const PictureCheckRequest&) const;
};

// The helper program's arguments for a request, in grade's own option names, and the request
// they give back; a text that is no such argument list gives the reason instead.
std::vector<std::string> PictureCheckArguments(const PictureCheckRequest& request);
std::variant<PictureCheckRequest, std::string>
ParsePictureCheckArguments(std::span<const std::string> args);

// The helper writes one line of JSON for each step it starts, then one with the result.
struct PictureCheckStep {
    int step = 0; // from 1
    int steps = 0;
    std::string doing; // "Reading the picture with ZXing-cpp and zbar"
};
inline constexpr int PictureCheckSteps = 2;
std::string PictureCheckStepLine(const PictureCheckStep& step);

// One symbol as a decoder reads it.
struct DecodedSymbol {
    std::string format; // "UPC-A", "EAN-13", ...
    std::string digits;
    std::string addOn; // empty when none
};

// A parameter's value and its grade letter, 'A' to 'F'.
struct GradedValue {
    double value = 0;
    char grade = 'F';
};

// One scan line of a symbol or add-on, as grade --json gives it.
struct CheckedLine {
    char grade = 'F';
    char decode = 'F';
    std::string decodeFailure; // why the reference decode read nothing; empty when it read
    double rMax = 0;
    GradedValue rMin;
    GradedValue symbolContrast;
    GradedValue edgeContrast;
    GradedValue modulation;
    GradedValue defects;
    GradedValue decodability;
    double quietLeft = 0; // modules
    double quietRight = 0;
    bool quietLeftAtLeast = false; // the light runs on to the profile's end
    bool quietRightAtLeast = false;
    char quietZones = 'F';
};

struct CheckedPart {
    std::string kind; // "UPC-A", "UPC-E", "add-on"
    std::string digits;
    double grade = 0;
    char letter = 'F';
    std::string failure; // why it could not be graded at all
    std::vector<CheckedLine> lines;
};

struct CheckedSymbol {
    std::string format;
    std::string digits;
    std::string addOn;
    std::string notation; // "3.5/06/670"
    char letter = 'F';
    std::vector<CheckedPart> parts; // the symbol, then its add-on
    std::string plot;               // its profile plot, an SVG document
};

// What the window shows of a check.
struct PictureCheck {
    std::vector<DecodedSymbol> zxing;
    std::vector<DecodedSymbol> zbar;
    std::string decodersDisagree; // CompareDecoders' words when they read other symbols
    std::string readError;        // the picture could not be read at all
    std::string notation;         // the picture's grade, "3.5/06/670"; empty when none
    char letter = 'F';
    std::string gradeError; // why there is no grade
    std::vector<CheckedSymbol> symbols;
    std::string report;    // the grade's text report, as grade prints it
    std::string gradeJson; // the grade's report as grade --json prints it
};

// A line of the helper's output: a step, the result, or the reason it is neither.
using PictureCheckLine = std::variant<PictureCheckStep, PictureCheck, std::string>;
PictureCheckLine ReadPictureCheckLine(std::string_view line);

// Writes a profile plot's SVG document to path through the one atomic writer, replacing a file
// that is there; a failed write leaves it as it was.
formats::OutputError WritePlotFile(std::string_view svg, const std::string& path,
                                   const files::WriteCall& write = {});

} // namespace stripewell::grade
