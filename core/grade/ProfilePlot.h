// SPDX-License-Identifier: MIT
#pragma once

#include "files/AtomicFile.h"
#include "formats/OutputError.h"
#include "grade/GradePicture.h"

#include <iosfwd>
#include <string>

namespace stripewell::grade {

// What a verifier shows of a symbol: the scan reflectance profile of its middle line with the
// global threshold, Rmax, Rmin and every element edge, the other lines' profiles faint behind
// it, and beside it the line's parameters with their values and grades. An SVG document; empty
// when the symbol has no graded line.
std::string ProfilePlotSvg(const GradeReport& report, std::size_t symbol = 0);

// Writes the plot of a symbol of the report to path, replacing a file that is there; a failed
// write leaves it as it was.
formats::OutputError WriteProfilePlot(const GradeReport& report, const std::string& path,
                                      std::size_t symbol = 0, const files::WriteCall& write = {});

// The same onto a stream, such as standard output.
formats::OutputError WriteProfilePlot(const GradeReport& report, std::ostream& out,
                                      std::size_t symbol = 0);

} // namespace stripewell::grade
