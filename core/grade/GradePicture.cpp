// SPDX-License-Identifier: MIT
#include "grade/GradePicture.h"

#include "grade/Grades.h"
#include "grade/Locate.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <tuple>

namespace stripewell::grade {

namespace {

constexpr double MillimetresPerInch = 25.4;
// Profiles reach this many modules past the quiet zones, so that a quiet zone wider than it
// needs to be still ends on the profile.
constexpr double ProfileMargin = 3;

double Median(std::vector<double> values) {
    if (values.empty()) {
        return 0;
    }
    const auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// A direction within a thousandth of a picture axis is that axis, so that a symbol along the
// rows or the columns is read pixel by pixel.
Vector2 Snapped(Vector2 v) {
    if (std::abs(v.y) < 1e-3) {
        return {v.x > 0 ? 1.0 : -1.0, 0};
    }
    if (std::abs(v.x) < 1e-3) {
        return {0, v.y > 0 ? 1.0 : -1.0};
    }
    return v;
}

// Grades the lines of one symbol or add-on, all seen through the same frame and aperture.
class LineGrader {
public:
    LineGrader(const ReflectanceView& view, const Aperture& aperture)
        : m_view(view)
        , m_aperture(aperture) {}

    // The line t across a part whose profile reaches `before` modules before its first bar and
    // `after` modules past its last.
    ScanLineGrade Grade(const LineExpectation& expected, double before, double after,
                        double t) const {
        const SymbolLayout layout = LayoutOf(expected.kind);
        int from = static_cast<int>(std::floor(expected.firstBar - before * expected.module));
        int to = static_cast<int>(
            std::ceil(expected.firstBar + (layout.modules + after) * expected.module));
        while (from <= to && !m_view.Inside(from, t)) {
            ++from;
        }
        while (to >= from && !m_view.Inside(to, t)) {
            --to;
        }
        const int count = std::max(0, to - from + 1);
        return GradeLine(ScanProfile(m_view, m_aperture, t, from, count), from, t, expected);
    }

    // Where the bars of a line's symbol begin and end across it: the middle of their tops and
    // of their bottoms, seen pixel by pixel from the line outwards. A streak of light across
    // them narrower than half a module, as a failing printhead leaves, does not end a bar; the
    // module of white between a bar and the digits under it does.
    std::pair<double, double> BarSpan(const ScanLineGrade& line) const {
        std::vector<double> tops;
        std::vector<double> bottoms;
        const double dark = line.globalThreshold;
        const double reach = 4 * (line.edges.back() - line.edges.front());
        const double gap = line.module / 2;
        const auto end = [&](double s, double step) {
            double last = line.t; // the last dark pixel
            for (double t = line.t + step; std::abs(t - line.t) < reach &&
                                           std::abs(t - last) <= gap + 1 && m_view.Inside(s, t);
                 t += step) {
                if (m_view.At(s, t) <= dark) {
                    last = t;
                }
            }
            return last + step / 2;
        };
        for (std::size_t bar = 0; bar + 1 < line.edges.size(); bar += 2) {
            const double s = std::round((line.edges[bar] + line.edges[bar + 1]) / 2);
            tops.push_back(end(s, -1));
            bottoms.push_back(end(s, 1));
        }
        return {Median(tops), Median(bottoms)};
    }

    // options.lines lines spread evenly over the middle 80 % of the bars, each graded.
    void GradeBand(GradedPart& part, const LineExpectation& expected, double before, double after,
                   int lines) const {
        const double height = part.barBottom - part.barTop;
        std::vector<double> modules;
        for (int i = 0; i < lines; ++i) {
            const double t = std::round(part.barTop + height * (0.1 + 0.8 * (i + 0.5) / lines));
            part.lines.push_back(Grade(expected, before, after, t));
            if (!part.lines.back().edges.empty()) {
                modules.push_back(part.lines.back().module);
            }
        }
        part.module = modules.empty() ? expected.module : Median(modules);
        Regrade(part);
    }

    static void Regrade(GradedPart& part) {
        double sum = 0;
        for (const ScanLineGrade& line : part.lines) {
            sum += line.grade;
        }
        part.grade = part.lines.empty() ? 0 : sum / static_cast<double>(part.lines.size());
    }

private:
    const ReflectanceView& m_view;
    const Aperture& m_aperture;
};

// The first line among the candidates on which the part decodes.
std::optional<ScanLineGrade> FirstDecoded(const LineGrader& grader, const LineExpectation& expected,
                                          double before, double after,
                                          const std::vector<double>& ts, std::string& failure) {
    for (const double t : ts) {
        ScanLineGrade line = grader.Grade(expected, before, after, t);
        if (!line.digits.empty()) {
            return line;
        }
        if (failure.empty()) {
            failure = line.failure;
        }
    }
    return std::nullopt;
}

double Dot(const Vector2& a, const Vector2& b) {
    return a.x * b.x + a.y * b.y;
}

double MeanOf(const std::vector<double>& values) {
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// ZXing-cpp reads along the picture's rows or columns, and a label stuck on askew has its bars
// at a slant to them. The symbol's edges on lines ever farther above and below one the reference
// decode read, each looked for where the slant so far puts it, give the slant, and the frame
// turns square to the bars, so that the scan lines cross them as a verifier's do and the bars
// are followed along their length.
SymbolFrame SquareToBars(const LineGrader& grader, const SymbolFrame& frame,
                         const ScanLineGrade& found, LineExpectation expected, double before,
                         double after) {
    const double x = found.module;
    const double centre = MeanOf(found.edges);
    double slope = 0; // along, a pixel across
    for (double reach = 8 * x; reach < 200 * x; reach *= 2) {
        double farthest = 0;
        double shift = 0;
        for (const double side : {-1.0, 1.0}) {
            const double t = std::round(found.t + side * reach);
            expected.firstBar = found.edges.front() + slope * (t - found.t);
            expected.module = x;
            const ScanLineGrade line = grader.Grade(expected, before, after, t);
            if (!line.digits.empty() && std::abs(t - found.t) > std::abs(farthest)) {
                farthest = t - found.t;
                shift = MeanOf(line.edges) - centre;
            }
        }
        if (farthest == 0) {
            break; // past the bars' ends
        }
        slope = shift / farthest;
    }
    if (std::abs(slope) < 1e-3) {
        return frame; // within a pixel over a thousand: square enough
    }
    Vector2 across{frame.across.x + slope * frame.along.x, frame.across.y + slope * frame.along.y};
    const double length = std::hypot(across.x, across.y);
    across = {across.x / length, across.y / length};
    return {frame.origin, {across.y, -across.x}, across};
}

// Whether a symbol found lies where a graded one has its bars: the middle of the line it was found
// on within the graded symbol's length and a few modules of its bars' ends, or, when it could not
// be graded, near where that was found.
bool Holds(const GradedSymbol& graded, const LocatedSymbol& found) {
    const Vector2 middle{(found.topLeft.x + found.topRight.x) / 2,
                         (found.topLeft.y + found.topRight.y) / 2};
    if (!graded.main.failure.empty()) {
        const double length = std::hypot(graded.located.topRight.x - graded.located.topLeft.x,
                                         graded.located.topRight.y - graded.located.topLeft.y);
        return std::hypot(found.topLeft.x - graded.located.topLeft.x,
                          found.topLeft.y - graded.located.topLeft.y) < length / 2;
    }
    const Vector2 seen{middle.x - graded.frame.origin.x, middle.y - graded.frame.origin.y};
    const double s = Dot(seen, graded.frame.along);
    const double t = Dot(seen, graded.frame.across);
    const double x = graded.main.module;
    const double length = LayoutOf(graded.main.kind).modules * x;
    return s > 0 && s < length && t > graded.main.barTop - 3 * x &&
           t < graded.main.barBottom + 3 * x;
}

// The middle of a graded symbol on the picture: of its first line that found it, halfway down its
// bars; nothing when no line did.
std::optional<Vector2> MiddleOf(const GradedSymbol& symbol) {
    for (const ScanLineGrade& line : symbol.main.lines) {
        if (!line.edges.empty()) {
            return symbol.frame.At((line.edges.front() + line.edges.back()) / 2,
                                   (symbol.main.barTop + symbol.main.barBottom) / 2);
        }
    }
    return std::nullopt;
}

GradedSymbol GradeSymbol(const scan::GreyPicture& picture, const LocatedSymbol& located,
                         const GradeReport& report) {
    const GradeOptions& options = report.options;
    GradedSymbol symbol;
    symbol.located = located;
    symbol.format = located.format;
    const SymbolKind kind = MainKindOf(located.format);
    const SymbolLayout layout = LayoutOf(kind);
    symbol.main.kind = kind;
    symbol.main.digits = located.digits;

    const Vector2 span{located.topRight.x - located.topLeft.x,
                       located.topRight.y - located.topLeft.y};
    const double length = std::hypot(span.x, span.y);
    // ZXing's corners are the centres of the first and the last pixel of the bars: a symbol of
    // 1-pixel modules spans one pixel less than its modules.
    if (length + 1 < layout.modules) {
        symbol.main.failure = "the locating decoder gave the symbol less than a pixel a module";
        return symbol;
    }
    const Vector2 along = Snapped({span.x / length, span.y / length});
    symbol.frame = {located.topLeft, along, {-along.y, along.x}};
    const double module = (length + 1) / layout.modules;
    symbol.aperturePixels = report.apertureMm > 0
                                ? report.apertureMm / MillimetresPerInch * report.dotsPerInch
                                : module / 2;
    const Aperture aperture = MakeAperture(symbol.aperturePixels);

    const bool withAddOn = !located.addOn.empty();
    LineExpectation main{.kind = kind,
                         .firstBar = -0.5,
                         .module = module,
                         .quietLeft = layout.quietLeft,
                         .quietRight = withAddOn ? AddOnGapMin : layout.quietRight,
                         .digits = located.digits};
    const double mainBefore = layout.quietLeft + ProfileMargin;
    // Far enough to see where an add-on would start.
    const double mainAfter = AddOnReach + ProfileMargin;

    const Vector2 down{located.bottomLeft.x - located.topLeft.x,
                       located.bottomLeft.y - located.topLeft.y};
    // A line the locating decoder read, and the lines a module or more above and below it.
    const auto candidates = [&](const SymbolFrame& frame) {
        const double middle = std::round(Dot(down, frame.across) / 2);
        std::vector<double> ts = {middle};
        for (int k = 1; k <= 6; ++k) {
            ts.push_back(std::round(middle - k * module));
            ts.push_back(std::round(middle + k * module));
        }
        ts.push_back(0); // the first line it was found on
        return ts;
    };
    {
        const ReflectanceView view(picture, symbol.frame, options.reflectance);
        const LineGrader grader(view, aperture);
        const auto found = FirstDecoded(grader, main, mainBefore, mainAfter,
                                        candidates(symbol.frame), symbol.main.failure);
        if (found) {
            symbol.frame = SquareToBars(grader, symbol.frame, *found, main, mainBefore, mainAfter);
        }
    }
    const ReflectanceView view(picture, symbol.frame, options.reflectance);
    const LineGrader grader(view, aperture);
    symbol.main.failure.clear();
    const auto first = FirstDecoded(grader, main, mainBefore, mainAfter, candidates(symbol.frame),
                                    symbol.main.failure);
    if (!first) {
        symbol.main.failure = "the reference decode reads no " + located.format +
                              " symbol where it was found: " + symbol.main.failure;
        return symbol;
    }
    symbol.main.failure.clear();
    std::tie(symbol.main.barTop, symbol.main.barBottom) = grader.BarSpan(*first);
    main.firstBar = first->edges.front();
    main.module = first->module;
    grader.GradeBand(symbol.main, main, mainBefore, mainAfter, options.lines);
    symbol.grade = symbol.main.grade;

    // An add-on is the first thing past the symbol's last bar, wherever a decoder read one or
    // not: where the light after the symbol ends on its lines, looked for on them and further
    // down, where add-on bars may reach. GS1 puts it 7 to 12 modules after the last bar; one
    // nearer or farther is graded too, and the gap fails.
    const double x = first->module;
    const double symbolEnd = first->edges.back();
    std::vector<double> addOnStarts;
    if (withAddOn) {
        addOnStarts.push_back(symbolEnd + (AddOnGapMin + AddOnGapMax) / 2 * x);
    }
    for (const ScanLineGrade& line : symbol.main.lines) {
        const double start = line.edges.empty() ? 0 : line.edges.back() + line.quietRight * x;
        if (!line.edges.empty() && !line.quietRightOpen && line.quietRight <= AddOnReach &&
            std::none_of(addOnStarts.begin(), addOnStarts.end(),
                         [&](double known) { return std::abs(known - start) < x; })) {
            addOnStarts.push_back(start);
        }
    }
    std::vector<double> addOnTs;
    for (const ScanLineGrade& line : symbol.main.lines) {
        addOnTs.push_back(line.t);
    }
    for (double t = symbol.main.barBottom; t < symbol.main.barBottom + 20 * x; t += x) {
        addOnTs.push_back(std::round(t));
    }
    std::vector<SymbolKind> kinds = {SymbolKind::AddOn5, SymbolKind::AddOn2};
    if (withAddOn) {
        kinds = {located.addOn.size() == 2 ? SymbolKind::AddOn2 : SymbolKind::AddOn5};
    }
    std::optional<ScanLineGrade> found;
    LineExpectation expected;
    std::string failure;
    for (const double start : addOnStarts) {
        for (const SymbolKind kind : kinds) {
            expected = {.kind = kind,
                        .firstBar = start,
                        .module = x,
                        .quietLeft = AddOnGapMin,
                        .quietRight = LayoutOf(kind).quietRight,
                        .digits = located.addOn};
            found = FirstDecoded(grader, expected, AddOnReach + ProfileMargin,
                                 expected.quietRight + ProfileMargin, addOnTs, failure);
            if (found) {
                break;
            }
        }
        if (found) {
            break;
        }
    }
    if (!found && !withAddOn) {
        return symbol;
    }
    GradedPart& addOn = symbol.addOn.emplace();
    addOn.kind = expected.kind;
    addOn.digits = withAddOn ? located.addOn : found->digits;
    const double addOnBefore = AddOnReach + ProfileMargin;
    const double addOnAfter = expected.quietRight + ProfileMargin;
    if (!found) {
        addOn.failure = "the reference decode reads no add-on " + located.addOn +
                        " after the symbol: " + failure;
        symbol.grade = 0;
        return symbol;
    }
    if (!withAddOn) {
        // The symbol's right quiet zone is the gap before its add-on.
        main.quietRight = AddOnGapMin;
        symbol.main.lines.clear();
        grader.GradeBand(symbol.main, main, mainBefore, mainAfter, options.lines);
    }
    addOn.failure.clear();
    std::tie(addOn.barTop, addOn.barBottom) = grader.BarSpan(*found);
    expected.firstBar = found->edges.front();
    expected.module = found->module;
    grader.GradeBand(addOn, expected, addOnBefore, addOnAfter, options.lines);

    // The gap, from the lines that found each: a gap out of its bounds fails the add-on's
    // quiet zone on every line.
    std::vector<double> ends;
    for (const ScanLineGrade& line : symbol.main.lines) {
        if (!line.edges.empty()) {
            ends.push_back(line.edges.back());
        }
    }
    std::vector<double> starts;
    for (const ScanLineGrade& line : addOn.lines) {
        if (!line.edges.empty()) {
            starts.push_back(line.edges.front());
        }
    }
    const double gapEnd = starts.empty() ? expected.firstBar : Median(starts);
    const double gapStart = ends.empty() ? symbolEnd : Median(ends);
    // As the report gives it, to a tenth of a module.
    symbol.addOnGap = std::round((gapEnd - gapStart) / x * 10) / 10;
    if (!AddOnGapWithin(symbol.addOnGap)) {
        for (ScanLineGrade& line : addOn.lines) {
            line.quietZones.grade = GradeF;
            line.grade = GradeF;
        }
        LineGrader::Regrade(addOn);
    }
    symbol.grade = std::min(symbol.main.grade, addOn.grade);
    return symbol;
}

} // namespace

GradeReport GradePicture(const scan::GreyPicture& picture, const GradeOptions& options,
                         const std::string& name) {
    GradeReport report;
    report.file = name;
    report.options = options;
    report.width = picture.width;
    report.height = picture.height;
    report.colourAs = picture.colourAs;
    report.colour = picture.colour;
    if (picture.error) {
        report.error = picture.error;
        return report;
    }
    if (options.lines < LeastScanLines || options.lines > MostScanLines) {
        report.error = formats::OutputError(
            "The number of scan lines must be from " + std::to_string(LeastScanLines) + " to " +
            std::to_string(MostScanLines) + ", not " + std::to_string(options.lines));
        return report;
    }
    const ReflectanceScale& scale = options.reflectance;
    if (!(scale.black >= 0 && scale.white <= 100 && scale.black < scale.white)) {
        report.error = formats::OutputError(
            "The reflectances of black and white must be from 0 to 100 %, black the lower");
        return report;
    }
    if (picture.statesResolution()) {
        report.statedDotsPerInch = std::sqrt(picture.dotsPerInchX * picture.dotsPerInchY);
        // As the report rounds it: 787402 pixels a metre are 20000.01 dpi.
        const auto usable = [](double dpi) {
            return std::round(dpi) >= LeastDotsPerInch && std::round(dpi) <= MostDotsPerInch;
        };
        if (usable(picture.dotsPerInchX) && usable(picture.dotsPerInchY)) {
            report.dotsPerInch = report.statedDotsPerInch;
            report.apertureMm = options.apertureMm.value_or(UpcApertureMm);
        }
    }
    if (options.apertureMm && !(*options.apertureMm > 0 && *options.apertureMm <= MostApertureMm)) {
        report.error = formats::OutputError("The aperture must be over 0 and at most 2 mm");
        return report;
    }
    if (options.apertureMm && report.dotsPerInch == 0) {
        report.error = formats::OutputError(
            "The picture \"" + name + "\" states " +
            (picture.statesResolution() ? UnusableResolution(report) : "no resolution") +
            ", so an aperture in millimetres cannot be used; without one the aperture is half a "
            "module");
        return report;
    }
    if (const double pixels = report.apertureMm / MillimetresPerInch * report.dotsPerInch;
        pixels > std::min(picture.width, picture.height)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "The aperture, %.3f mm, is %.0f pixels wide at the %.0f dpi the picture "
                      "states: wider than the picture, %d by %d pixels",
                      report.apertureMm, pixels, report.dotsPerInch, picture.width, picture.height);
        report.error = formats::OutputError(text);
        return report;
    }
    // The decoders and the reference decode each find a symbol, and some more than once: one
    // found where a symbol graded before has its bars is that symbol, and a symbol none of whose
    // lines decodes is given once.
    for (const LocatedSymbol& located : LocateSymbols(picture)) {
        const auto same = [&](const GradedSymbol& graded) {
            return graded.main.digits == located.digits && Holds(graded, located);
        };
        if (std::none_of(report.symbols.begin(), report.symbols.end(), same)) {
            report.symbols.push_back(GradeSymbol(picture, located, report));
        }
    }
    std::erase_if(report.symbols, [&](const GradedSymbol& symbol) {
        return !symbol.main.failure.empty() &&
               std::any_of(report.symbols.begin(), report.symbols.end(),
                           [&](const GradedSymbol& other) {
                               return other.main.failure.empty() &&
                                      other.main.digits == symbol.main.digits &&
                                      Holds(other, symbol.located);
                           });
    });
    // A symbol found from afar, as zbar gives symbols of the same digits as one box around them
    // all, may be graded where another was: the same bars, graded twice, are one symbol.
    for (std::size_t i = report.symbols.size(); i-- > 1;) {
        const auto middle = MiddleOf(report.symbols[i]);
        const auto same = [&](const GradedSymbol& other) {
            const auto there = MiddleOf(other);
            return other.main.digits == report.symbols[i].main.digits && middle && there &&
                   std::hypot(middle->x - there->x, middle->y - there->y) <
                       4 * report.symbols[i].main.module;
        };
        if (std::any_of(report.symbols.begin(), report.symbols.begin() + static_cast<long>(i),
                        same)) {
            report.symbols.erase(report.symbols.begin() + static_cast<long>(i));
        }
    }
    std::stable_sort(report.symbols.begin(), report.symbols.end(),
                     [](const GradedSymbol& a, const GradedSymbol& b) {
                         return std::pair(a.located.topLeft.y, a.located.topLeft.x) <
                                std::pair(b.located.topLeft.y, b.located.topLeft.x);
                     });
    if (report.symbols.empty()) {
        report.error =
            formats::OutputError("No UPC-A or UPC-E symbol was found in \"" + name + "\"");
        return report;
    }
    report.grade = report.symbols.front().grade;
    for (const GradedSymbol& symbol : report.symbols) {
        report.grade = std::min(report.grade, symbol.grade);
    }
    return report;
}

scan::ColourAs ColourAsFor(const GradeOptions& options) {
    return options.wavelengthNm == 670 ? scan::ColourAs::Red : scan::ColourAs::Luminance;
}

GradeReport GradePictureFile(const std::string& path, const GradeOptions& options) {
    return GradePicture(scan::ReadPicture(path, ColourAsFor(options)), options, path);
}

} // namespace stripewell::grade
