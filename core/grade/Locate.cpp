// SPDX-License-Identifier: MIT
#include "grade/Locate.h"

#include "grade/ReferenceDecode.h"
#include "scan/ZbarScan.h"
#include "scan/ZxingScan.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace stripewell::grade {

namespace {

std::vector<LocatedSymbol> Read(const scan::GreyPicture& picture, bool harder) {
    std::vector<LocatedSymbol> symbols;
    for (const scan::ZxingSymbol& read : scan::ReadWithZxing(picture.pixels.data(), picture.width,
                                                             picture.height, {.harder = harder})) {
        const auto point = [](scan::ZxingSymbol::Point p) {
            return Vector2{static_cast<double>(p.x), static_cast<double>(p.y)};
        };
        symbols.push_back({read.format, read.digits, read.addOn, point(read.topLeft),
                           point(read.topRight), point(read.bottomLeft)});
    }
    return symbols;
}

// zbar's reading of each UPC and EAN symbol, placed by the box around the points it read it
// at and the way it reads.
std::vector<LocatedSymbol> ReadWithZbar(const scan::GreyPicture& picture) {
    using Reading = scan::ZbarLocated::Reading;
    std::vector<LocatedSymbol> symbols;
    for (const scan::ZbarLocated& read :
         scan::LocateWithZbar(picture.pixels.data(), picture.width, picture.height)) {
        if ((read.symbol.format != "UPC-A" && read.symbol.format != "UPC-E" &&
             read.symbol.format != "EAN-13" && read.symbol.format != "EAN-8") ||
            read.reading == Reading::Unknown) {
            continue;
        }
        const double l = read.left;
        const double t = read.top;
        const double r = read.right;
        const double b = read.bottom;
        // The first bar's first pixel and the last bar's last on the first row read, and the
        // first bar on the last, as ZXing-cpp gives them.
        const std::array<Vector2, 3> corners =
            read.reading == Reading::LeftToRight ? std::array<Vector2, 3>{{{l, t}, {r, t}, {l, b}}}
            : read.reading == Reading::RightToLeft
                ? std::array<Vector2, 3>{{{r, b}, {l, b}, {r, t}}}
            : read.reading == Reading::TopToBottom
                ? std::array<Vector2, 3>{{{r, t}, {r, b}, {l, t}}}
                : std::array<Vector2, 3>{{{l, b}, {l, t}, {r, b}}};
        symbols.push_back({read.symbol.format, read.symbol.digits, read.symbol.addOn, corners[0],
                           corners[1], corners[2]});
    }
    return symbols;
}

// The edges of a line of pixels as a verifier finds them when it knows no threshold: the line's
// peaks and valleys, each at least a tenth of the line's range from the one before, and an edge
// where the line crosses halfway between a peak and the valley after it, or a valley and the
// peak after it. Light that falls across the picture moves the threshold with it.
struct LineEdges {
    std::vector<double> at;
    bool firstIntoBar = true; // whether the first edge is from light to dark
};

LineEdges EdgesOf(const std::vector<double>& line) {
    LineEdges edges;
    if (line.size() < 2) {
        return edges;
    }
    const auto [low, high] = std::minmax_element(line.begin(), line.end());
    const double swing = std::max(8.0, (*high - *low) / 10);
    struct Turn {
        std::size_t at;
        bool peak;
    };
    std::vector<Turn> turns;
    std::size_t lowest = 0; // before the first turn, as far as either way
    std::size_t highest = 0;
    std::size_t extreme = 0;
    int direction = 0; // 1 rising towards a peak, -1 falling towards a valley
    for (std::size_t k = 1; k < line.size(); ++k) {
        const double v = line[k];
        if (direction == 0) {
            lowest = v < line[lowest] ? k : lowest;
            highest = v > line[highest] ? k : highest;
            if (v - line[lowest] >= swing) {
                turns.push_back({lowest, false});
                direction = 1;
                extreme = k;
            } else if (line[highest] - v >= swing) {
                turns.push_back({highest, true});
                direction = -1;
                extreme = k;
            }
        } else if (direction > 0 ? v > line[extreme] : v < line[extreme]) {
            extreme = k;
        } else if (std::abs(v - line[extreme]) >= swing) {
            turns.push_back({extreme, direction > 0});
            direction = -direction;
            extreme = k;
        }
    }
    if (direction != 0) {
        turns.push_back({extreme, direction > 0});
    }
    for (std::size_t i = 0; i + 1 < turns.size(); ++i) {
        const double level = (line[turns[i].at] + line[turns[i + 1].at]) / 2;
        for (std::size_t k = turns[i].at; k < turns[i + 1].at; ++k) {
            const double a = line[k] - level;
            const double b = line[k + 1] - level;
            if ((a > 0) != (b > 0) || a == 0) {
                edges.at.push_back(static_cast<double>(k) + (a == b ? 0.5 : a / (a - b)));
                break;
            }
        }
    }
    edges.firstIntoBar = turns.empty() || turns.front().peak;
    return edges;
}

// One line's reading of a symbol by the reference decode.
struct Hit {
    SymbolKind kind;
    std::string digits;
    double first; // the first bar's leading edge and the last bar's trailing edge, along the line
    double last;
};

std::vector<Hit> DecodeLine(const std::vector<double>& line) {
    const LineEdges edges = EdgesOf(line);
    std::vector<Hit> hits;
    const std::size_t n = edges.at.size();
    for (std::size_t c = edges.firstIntoBar ? 0 : 1; c < n; c += 2) {
        // An EAN-13's guard, left half and centre guard can read as a UPC-E whose parity and
        // check digit happen to fit: the EAN-13 is tried first.
        for (const SymbolKind kind :
             {SymbolKind::UpcA, SymbolKind::Ean13, SymbolKind::UpcE, SymbolKind::Ean8}) {
            const SymbolLayout layout = LayoutOf(kind);
            const auto elements = static_cast<std::size_t>(layout.elements);
            if (c + elements >= n) {
                continue;
            }
            std::vector<double> widths;
            for (std::size_t e = 0; e < elements; ++e) {
                widths.push_back(edges.at[c + e + 1] - edges.at[c + e]);
            }
            const double module = (edges.at[c + elements] - edges.at[c]) / layout.modules;
            // Light of a few modules either side: no symbol inside another.
            const double before = c == 0 ? edges.at[c] : edges.at[c] - edges.at[c - 1];
            const double after = c + elements + 1 < n
                                     ? edges.at[c + elements + 1] - edges.at[c + elements]
                                     : static_cast<double>(line.size()) - edges.at[c + elements];
            if (before < 2 * module || after < 2 * module) {
                continue;
            }
            const ReferenceDecode decoded = DecodeSymbol(kind, widths);
            if (decoded.decoded) {
                hits.push_back({kind, decoded.digits, edges.at[c], edges.at[c + elements]});
                break;
            }
        }
    }
    return hits;
}

// The reference decode along the picture's rows and columns, either way, every few of them:
// each symbol where lines of it read the same, next to each other.
std::vector<LocatedSymbol> SweepWithReferenceDecode(const scan::GreyPicture& picture) {
    std::vector<LocatedSymbol> symbols;
    const int w = picture.width;
    const int h = picture.height;
    for (int way = 0; way < 4; ++way) {
        const bool rows = way % 2 == 0;
        const bool backwards = way >= 2;
        const int lines = rows ? h : w;
        const int length = rows ? w : h;
        const int step = std::max(1, lines / 256);
        const auto place = [&](int index, double s) {
            const double along = backwards ? length - 1 - s : s;
            return rows ? Vector2{along, static_cast<double>(index)}
                        : Vector2{static_cast<double>(index), along};
        };
        struct Run {
            Hit hit;
            int firstLine;
            int lastLine;
        };
        std::vector<Run> runs;
        std::vector<double> line(static_cast<std::size_t>(length));
        for (int index = 0; index < lines; index += step) {
            for (int s = 0; s < length; ++s) {
                const int along = backwards ? length - 1 - s : s;
                const int x = rows ? along : index;
                const int y = rows ? index : along;
                line[static_cast<std::size_t>(s)] =
                    picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                                   static_cast<std::size_t>(x)];
            }
            for (Hit& hit : DecodeLine(line)) {
                const double module = (hit.last - hit.first) / LayoutOf(hit.kind).modules;
                const auto same = std::find_if(runs.begin(), runs.end(), [&](const Run& run) {
                    return run.hit.digits == hit.digits && index - run.lastLine <= 3 * step &&
                           std::abs(run.hit.first - hit.first) < 3 * module;
                });
                if (same != runs.end()) {
                    same->lastLine = index;
                } else {
                    runs.push_back({std::move(hit), index, index});
                }
            }
        }
        for (const Run& run : runs) {
            if (run.lastLine == run.firstLine) {
                continue; // one line alone: too little to tell from chance
            }
            // The first bar's first pixel and the last bar's last, as ZXing-cpp gives them.
            const double firstPixel = std::round(run.hit.first + 0.5);
            const double lastPixel = std::round(run.hit.last - 0.5);
            symbols.push_back({std::string(FormatOf(run.hit.kind)), run.hit.digits, "",
                               place(run.firstLine, firstPixel), place(run.firstLine, lastPixel),
                               place(run.lastLine, firstPixel)});
        }
    }
    return symbols;
}

} // namespace

std::vector<LocatedSymbol> LocateSymbols(const scan::GreyPicture& picture) {
    std::vector<LocatedSymbol> symbols = Read(picture, false);
    const auto add = [&](std::vector<LocatedSymbol> more) {
        symbols.insert(symbols.end(), std::make_move_iterator(more.begin()),
                       std::make_move_iterator(more.end()));
    };
    add(SweepWithReferenceDecode(picture));
    add(ReadWithZbar(picture));
    if (symbols.empty()) {
        add(Read(picture, true));
    }
    return symbols;
}

} // namespace stripewell::grade
