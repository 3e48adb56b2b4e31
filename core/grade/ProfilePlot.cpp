// SPDX-License-Identifier: MIT
#include "grade/ProfilePlot.h"

#include "grade/GradeReport.h"
#include "grade/Grades.h"
#include "grade/PictureCheck.h"
#include "text/Markup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

namespace stripewell::grade {

namespace {

// The plot's pixels: the profile's box, then the table to its right.
constexpr double Left = 80;
// With these values the table starts at x 1160, and the picture is 1520 by 680 pixels.
constexpr double Top = 90;
constexpr double PlotWidth = 1000;
constexpr double PlotHeight = 440;
constexpr double TableLeft = Left + PlotWidth + 80;
constexpr double Width = TableLeft + 360;
constexpr double Height = Top + PlotHeight + 150;

// Formats the value in fixed point with the given number of places.
std::string Number(double value, int places = 1) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", places, value);
    return text;
}

// Only the content goes through MarkupText. style is inserted as it stands, so it must already be
// well-formed attributes.
std::string Text(double x, double y, const std::string& text, const std::string& style = "") {
    return "<text x=\"" + Number(x) + "\" y=\"" + Number(y) + "\"" +
           (style.empty() ? "" : " " + style) + ">" + MarkupText(text) + "</text>\n";
}

// The line spans the profile box's full width at height y.
std::string HorizontalLine(double y, const std::string& style) {
    return "<line x1=\"" + Number(Left) + "\" y1=\"" + Number(y) + "\" x2=\"" +
           Number(Left + PlotWidth) + "\" y2=\"" + Number(y) + "\" " + style + "/>\n";
}

// Maps positions along the line, in pixels, and reflectances, in per cent, into the plot.
struct Scale {
    // start and end bound the positions drawn, in the scan line's pixels. X maps start to the
    // box's left side and end to its right side.
    double start = 0; // the first position shown
    double end = 0;
    double origin = 0; // the first bar's leading edge
    // Pixels per module, used only to place the module ticks.
    double module = 1;

    // Example: start 100, end 600 and s 350 give 80 + 0.5 × 1000 = 580.
    double X(double s) const { return Left + (s - start) / (end - start) * PlotWidth; }
    // 100 % maps to the top (90) and 0 % to the bottom (530), so 50 % maps to 90 + 0.5 × 440 =
    // 310.
    static double Y(double reflectance) { return Top + (100 - reflectance) / 100 * PlotHeight; }
};

// The profile as a polyline; where more samples than the plot's columns fall in one column, only
// their lowest and highest are drawn, so that no peak or valley is lost.
std::string Polyline(const ScanLineGrade& line, const Scale& scale, const std::string& style) {
    std::string points;
    // A column of -1 means no column is pending yet, so the first flush writes nothing.
    int column = -1;
    double low = 0;
    double high = 0;
    const auto flush = [&]() {
        if (column < 0) {
            return;
        }
        // The high point comes first, then the low one. When they are equal, only one point is
        // written.
        points += Number(Left + column, 1) + "," + Number(Scale::Y(high), 2) + " ";
        if (low != high) {
            points += Number(Left + column, 1) + "," + Number(Scale::Y(low), 2) + " ";
        }
    };
    // The line is dense when the range spans more pixels than the box's 1000 columns. Otherwise
    // every sample becomes its own point.
    const bool dense = (scale.end - scale.start) > PlotWidth;
    for (std::size_t k = 0; k < line.profile.size(); ++k) {
        // The profile has one sample per pixel, starting at line.first.
        const double s = line.first + static_cast<double>(k);
        if (s < scale.start || s > scale.end) {
            continue;
        }
        const double value = line.profile[k];
        if (!dense) {
            points += Number(scale.X(s), 2) + "," + Number(Scale::Y(value), 2) + " ";
            continue;
        }
        // Example: a range of 0 to 2000 puts s 3 at X − Left = 1.5, which is column 1. s 2 also
        // lands in column 1 and merges with it.
        const int at = static_cast<int>(std::floor(scale.X(s) - Left));
        if (at != column) {
            flush();
            column = at;
            low = high = value;
        } else {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    // Writes out the last column, which the loop never flushes.
    flush();
    return "<polyline fill=\"none\" " + style + " points=\"" + points + "\"/>\n";
}

// The name is left-aligned, the value is right-aligned at +290, and the letter sits at +310,
// coloured red for F, green for A and brown otherwise. ' ' leaves the grade cell out.
std::string TableRow(double y, const std::string& name, const std::string& value, char grade) {
    std::string row = Text(TableLeft, y, name);
    row += Text(TableLeft + 290, y, value, "text-anchor=\"end\"");
    if (grade != ' ') {
        row += Text(TableLeft + 310, y, std::string(1, grade),
                    std::string("font-weight=\"bold\" fill=\"") +
                        (grade == 'F'   ? "#c00000"
                         : grade == 'A' ? "#006000"
                                        : "#805000") +
                        "\"");
    }
    return row;
}

} // namespace

// Returns an empty string when the index is past the symbols or the main part has no lines. Both
// WriteProfilePlot overloads take empty text to mean nothing to plot.
std::string ProfilePlotSvg(const GradeReport& report, std::size_t index) {
    if (index >= report.symbols.size() || report.symbols[index].main.lines.empty()) {
        return {};
    }
    const GradedSymbol& symbol = report.symbols[index];
    const GradedPart& part = symbol.main;
    const std::size_t middleIndex = (part.lines.size() - 1) / 2;
    const ScanLineGrade& middle = part.lines[middleIndex];

    Scale scale;
    scale.start = middle.rangeStart;
    scale.end = middle.rangeEnd;
    // Without edges, the ticks count modules from position 0.
    scale.origin = middle.edges.empty() ? 0 : middle.edges.front();
    // A module that is not positive falls back to 1, so the tick computation below never divides
    // by zero.
    scale.module = part.module > 0 ? part.module : 1;

    std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" version=\"1.1\" width=\"" +
                      Number(Width, 0) + "\" height=\"" + Number(Height, 0) + "\" viewBox=\"0 0 " +
                      Number(Width, 0) + " " + Number(Height, 0) +
                      "\" font-family=\"sans-serif\" font-size=\"14\">\n";
    svg += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    svg += Text(Left, 30,
                symbol.format + " " + part.digits + " in \"" + report.file + "\": grade " +
                    GradeNotation(part.grade, report) + " (" + LetterOfMean(part.grade) + ")",
                "font-size=\"18\" font-weight=\"bold\"");
    svg += Text(Left, 55,
                "Scan reflectance profile of line " + std::to_string(middleIndex + 1) + " of " +
                    std::to_string(part.lines.size()) + ", through an aperture of " +
                    Number(symbol.aperturePixels, 2) + " pixels" +
                    (report.apertureMm > 0 ? " (" + Number(report.apertureMm, 3) + " mm)"
                                           : " (half a module)"));

    // The quiet zones, shaded, and the grid.
    if (!middle.edges.empty()) {
        // A negative width is clamped to 0.
        const auto shade = [&](double from, double to) {
            svg += "<rect x=\"" + Number(scale.X(from), 2) + "\" y=\"" + Number(Top) +
                   "\" width=\"" + Number(std::max(0.0, scale.X(to) - scale.X(from)), 2) +
                   "\" height=\"" + Number(PlotHeight) + "\" fill=\"#eef4ff\"/>\n";
        };
        shade(scale.start, middle.edges.front());
        shade(middle.edges.back(), scale.end);
        svg += Text((scale.X(scale.start) + scale.X(middle.edges.front())) / 2, Top + 20,
                    "quiet zone", "text-anchor=\"middle\" fill=\"#406080\" font-size=\"12\"");
        svg += Text((scale.X(middle.edges.back()) + scale.X(scale.end)) / 2, Top + 20, "quiet zone",
                    "text-anchor=\"middle\" fill=\"#406080\" font-size=\"12\"");
    }
    // Grid lines and labels are drawn every 10 % from 0 to 100.
    for (int r = 0; r <= 100; r += 10) {
        svg += HorizontalLine(Scale::Y(r), "stroke=\"#e0e0e0\" stroke-width=\"1\"");
        svg += Text(Left - 8, Scale::Y(r) + 5, std::to_string(r), "text-anchor=\"end\"");
    }
    // The first tick is the first multiple of 10 modules at or after the range's start. Example:
    // start 50, origin 100 and module 3 give ceil(−1.67) × 10 = −10, at pixel 70.
    const double firstModule = std::ceil((scale.start - scale.origin) / scale.module / 10) * 10;
    for (double m = firstModule; scale.origin + m * scale.module <= scale.end; m += 10) {
        const double x = scale.X(scale.origin + m * scale.module);
        svg += "<line x1=\"" + Number(x, 2) + "\" y1=\"" + Number(Top + PlotHeight) + "\" x2=\"" +
               Number(x, 2) + "\" y2=\"" + Number(Top + PlotHeight + 6) +
               "\" stroke=\"#000000\"/>\n";
        // The label is the module count m, rounded to a whole number.
        svg += Text(x, Top + PlotHeight + 22, std::to_string(std::lround(m)),
                    "text-anchor=\"middle\"");
    }
    svg += Text(Left + PlotWidth / 2, Top + PlotHeight + 44, "modules from the first bar",
                "text-anchor=\"middle\"");
    svg += Text(20, Top + PlotHeight / 2, "reflectance %",
                "text-anchor=\"middle\" transform=\"rotate(-90 20 " + Number(Top + PlotHeight / 2) +
                    ")\"");

    // The element edges, then the other lines' profiles, then the middle line's over them.
    for (const double edge : middle.edges) {
        // Each edge of the middle line is drawn as a full-height line.
        svg += "<line x1=\"" + Number(scale.X(edge), 2) + "\" y1=\"" + Number(Top) + "\" x2=\"" +
               Number(scale.X(edge), 2) + "\" y2=\"" + Number(Top + PlotHeight) +
               "\" stroke=\"#9ab8e0\" stroke-width=\"0.6\"/>\n";
    }
    // SVG paints in document order. The other lines go first, so the middle line's black profile
    // lies over them.
    for (std::size_t i = 0; i < part.lines.size(); ++i) {
        if (i != middleIndex) {
            svg += Polyline(part.lines[i], scale,
                            "stroke=\"#b0b0b0\" stroke-width=\"0.8\" stroke-opacity=\"0.7\"");
        }
    }
    svg += Polyline(middle, scale, "stroke=\"#000000\" stroke-width=\"1.4\"");
    // Rmax, Rmin and the global threshold are drawn from the middle line only.
    svg += HorizontalLine(Scale::Y(middle.rMax), "stroke=\"#008000\" stroke-width=\"1.2\"");
    svg += HorizontalLine(Scale::Y(middle.rMin.value), "stroke=\"#c00000\" stroke-width=\"1.2\"");
    svg += HorizontalLine(Scale::Y(middle.globalThreshold),
                          "stroke=\"#e07000\" stroke-width=\"1.5\" stroke-dasharray=\"8 5\"");
    svg += Text(Left + PlotWidth + 4, Scale::Y(middle.rMax) + 4, "Rmax", "fill=\"#008000\"");
    svg += Text(Left + PlotWidth + 4, Scale::Y(middle.rMin.value) + 4, "Rmin", "fill=\"#c00000\"");
    svg +=
        Text(Left + PlotWidth + 4, Scale::Y(middle.globalThreshold) + 4, "GT", "fill=\"#e07000\"");
    // The frame is drawn after the shading and profiles, so it stays visible over them.
    svg += "<rect x=\"" + Number(Left) + "\" y=\"" + Number(Top) + "\" width=\"" +
           Number(PlotWidth) + "\" height=\"" + Number(PlotHeight) +
           "\" fill=\"none\" stroke=\"#000000\"/>\n";

    // What the lines mean, under the plot.
    const double legend = Top + PlotHeight + 72;
    svg += Text(Left, legend,
                "Black: this line's profile. Grey: the other lines'. Blue: the element edges, "
                "where it crosses halfway between the two elements' reflectances, (Rs + Rb) / 2.");
    svg += Text(Left, legend + 20,
                "GT (dashed): the global threshold, halfway between Rmax (green), the highest "
                "reflectance, and Rmin (red), the lowest.");
    svg += Text(Left, legend + 40,
                "Shaded: the quiet zones GS1 asks for. " +
                    std::string(report.options.reflectance == ReflectanceScale{}
                                    ? "Pixel values stand for reflectance: 0 is 0 %, 255 is 100 %."
                                    : "Pixel values are calibrated: 0 is " +
                                          Number(report.options.reflectance.black) + " %, 255 is " +
                                          Number(report.options.reflectance.white) + " %."));

    // The table of the line's parameters.
    double y = Top + 10;
    // Rows are 26 pixels apart; the line and symbol grades are set off by an extra half row.
    const double step = 26;
    svg += Text(TableLeft, y, "Line " + std::to_string(middleIndex + 1), "font-weight=\"bold\"");
    svg += Text(TableLeft + 290, y, "value", "text-anchor=\"end\" font-weight=\"bold\"");
    svg += Text(TableLeft + 310, y, "grade", "font-weight=\"bold\"");
    y += step;
    // Empty digits mean the reference decode of this line failed.
    svg += TableRow(y, "Decode", middle.digits.empty() ? "fails" : middle.digits,
                    LetterOf(middle.decode.grade));
    y += step;
    svg += TableRow(y, "Rmax", Number(middle.rMax) + " %", ' ');
    y += step;
    svg += TableRow(y, "Rmin (at most Rmax / 2)", Number(middle.rMin.value) + " %",
                    LetterOf(middle.rMin.grade));
    y += step;
    svg += TableRow(y, "Symbol contrast SC", Number(middle.symbolContrast.value) + " %",
                    LetterOf(middle.symbolContrast.grade));
    y += step;
    svg += TableRow(y, "Edge contrast ECmin", Number(middle.edgeContrast.value) + " %",
                    LetterOf(middle.edgeContrast.grade));
    y += step;
    svg += TableRow(y, "Modulation ECmin / SC", Number(middle.modulation.value, 2),
                    LetterOf(middle.modulation.grade));
    y += step;
    svg += TableRow(y, "Defects ERNmax / SC", Number(middle.defects.value, 2),
                    LetterOf(middle.defects.grade));
    y += step;
    svg += TableRow(y, "Decodability V", Number(middle.decodability.value, 2),
                    LetterOf(middle.decodability.grade));
    y += step;
    svg += TableRow(y, "Quiet zones (modules)",
                    Number(middle.quietLeft) + " / " + Number(middle.quietRight),
                    LetterOf(middle.quietZones.grade));
    y += step * 1.5;
    // The line grade is shown as a whole number with its LetterOf letter. The symbol's mean below
    // takes LetterOfMean instead.
    svg += TableRow(y, "Line grade (its lowest)", std::to_string(middle.grade),
                    LetterOf(middle.grade));
    y += step;
    svg += TableRow(y, "Symbol (mean of " + std::to_string(part.lines.size()) + " lines)",
                    Number(part.grade), LetterOfMean(part.grade));
    // The decode failure gets a row only when there is one.
    if (!middle.failure.empty()) {
        y += step;
        svg += Text(TableLeft, y, "Decode: " + middle.failure, "fill=\"#c00000\" font-size=\"12\"");
    }
    y += step * 1.5;
    svg += Text(TableLeft, y, "Grades: A 4, B 3, C 2, D 1, F 0.", "font-size=\"12\"");
    svg += Text(TableLeft, y + 18, "A symbol grades A from 3.5, B from 2.5,", "font-size=\"12\"");
    svg += Text(TableLeft, y + 36, "C from 1.5, D from 0.5; GS1 asks for C.", "font-size=\"12\"");
    svg += "</svg>\n";
    return svg;
}

namespace {

// Both overloads give this message when ProfilePlotSvg returns nothing.
const char* const NothingToPlot = "There is no graded scan line to plot";

} // namespace

// Writes nothing to out when there is no plot.
formats::OutputError WriteProfilePlot(const GradeReport& report, std::ostream& out,
                                      std::size_t symbol) {
    const std::string svg = ProfilePlotSvg(report, symbol);
    if (svg.empty()) {
        return formats::OutputError(NothingToPlot);
    }
    out << svg;
    return {};
}

// The file goes through WritePlotFile, so a failed write leaves an existing file at path as it
// was.
formats::OutputError WriteProfilePlot(const GradeReport& report, const std::string& path,
                                      std::size_t symbol, const files::WriteCall& write) {
    const std::string svg = ProfilePlotSvg(report, symbol);
    if (svg.empty()) {
        return formats::OutputError(NothingToPlot);
    }
    return WritePlotFile(svg, path, write);
}

} // namespace stripewell::grade
