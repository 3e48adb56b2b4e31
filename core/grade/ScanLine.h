// SPDX-License-Identifier: MIT
#pragma once

#include "grade/ReferenceDecode.h"

#include <string>
#include <vector>

namespace stripewell::grade {

// A measured value and its grade, 4 (A) to 0 (F).
struct Parameter {
    double value = 0;
    int grade = 0;
};

// Where a symbol should be on a scan line, and what it should read.
struct LineExpectation {
    SymbolKind kind = SymbolKind::UpcA;
    double firstBar = 0;  // the leading edge of its first bar, along the line
    double module = 0;    // pixels, as far as known
    double quietLeft = 0; // the quiet zones it needs, in modules
    double quietRight = 0;
    std::string digits; // what it reads as; empty when anything it decodes to will do
};

// One scan line's profile and everything measured on it.
struct ScanLineGrade {
    double t = 0;                // the line, across the bars
    int first = 0;               // where along the line the profile's first sample lies
    std::vector<double> profile; // reflectance, per cent, one sample a pixel
    double rangeStart = 0;       // the graded span of the profile: the symbol and its quiet zones
    double rangeEnd = 0;
    std::vector<double> edges; // the symbol's element edges, its first bar's leading edge first;
                               // empty when no symbol starts where it should
    double globalThreshold = 0;
    double rMax = 0;
    double module = 0;   // from the symbol's width on this line
    std::string digits;  // what the reference decode read
    std::string failure; // why it read nothing
    double ernMax = 0;
    double quietLeft = 0; // modules of light before the first bar and after the last
    double quietRight = 0;
    bool quietLeftOpen = false; // the light runs on to the profile's end: at least that much
    bool quietRightOpen = false;
    Parameter decode; // 1 when decoded
    Parameter rMin;
    Parameter symbolContrast;
    Parameter edgeContrast; // ECmin
    Parameter modulation;
    Parameter defects;
    Parameter decodability;
    Parameter quietZones; // the smaller share of its minimum either quiet zone reaches
    int grade = 0;        // the lowest of the parameters' grades
};

// Grades a scan reflectance profile whose first sample lies at first along the line, as
// ISO/IEC 15416 does: the global threshold halfway between Rmax and Rmin over the symbol and its
// quiet zones, the elements between its crossings, their edge contrasts and reflectance
// non-uniformity, and the reference decode of the element widths.
ScanLineGrade GradeLine(std::vector<double> profile, int first, double t,
                        const LineExpectation& expected);

} // namespace stripewell::grade
