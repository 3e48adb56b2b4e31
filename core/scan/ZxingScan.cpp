// SPDX-License-Identifier: MIT
#include "scan/ZxingScan.h"

#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <cmath>

namespace stripewell::scan {

namespace {

// Debian's ZXing-cpp 1.4 asserts, and so aborts, when ReadBarcodes compares a symbol it has kept
// with one it reads again (Result::operator== holds only for a result read on one line, and a
// kept one was read on two or more): the same symbol on two layers of its downscaled pyramid,
// read both upright and turned, or two symbols of the same digits. Asked for one symbol, on one
// layer, it keeps none before the first and stops at it, and compares nothing. So it is asked
// for one at a time, and each symbol found is painted over before the next is looked for.
constexpr int MostReads = 64;

// The modules from the first bar to the last of each main symbol.
int SymbolModules(ZXing::BarcodeFormat format) {
    switch (format) {
    case ZXing::BarcodeFormat::UPCE:
        return 51;
    case ZXing::BarcodeFormat::EAN8:
        return 67;
    default:
        return 95;
    }
}

// Modules past the last bar that a symbol's quiet zone, or its add-on and the gap before it,
// reach: 12 for the widest gap, 47 for a 5-digit add-on, 5 for its quiet zone.
constexpr double QuietModules = 10;
constexpr double AddOnModules = 12 + 47 + 5;

// The picture as seen from one row a symbol was read on: s along the row from its first bar's
// first pixel, t across, both in pixels.
struct Frame {
    double x0 = 0;
    double y0 = 0;
    double ux = 1; // along, unit
    double uy = 0;
    double length = 0; // to the last bar's last pixel
    double module = 1;

    double X(double s, double t) const { return x0 + s * ux - t * uy; }
    double Y(double s, double t) const { return y0 + s * uy + t * ux; }
    double T(double x, double y) const { return -(x - x0) * uy + (y - y0) * ux; }
};

Frame FrameOf(ZXing::PointI first, ZXing::PointI last, ZXing::BarcodeFormat format) {
    Frame frame;
    frame.x0 = first.x;
    frame.y0 = first.y;
    const double dx = last.x - first.x;
    const double dy = last.y - first.y;
    frame.length = std::hypot(dx, dy);
    if (frame.length > 0) {
        frame.ux = dx / frame.length;
        frame.uy = dy / frame.length;
    }
    frame.module = std::max((frame.length + 1) / SymbolModules(format), 1.0);
    return frame;
}

class Grey {
public:
    Grey(const std::uint8_t* pixels, int width, int height)
        : m_pixels(pixels)
        , m_width(width)
        , m_height(height) {}

    bool Inside(double x, double y) const {
        return x > -0.5 && y > -0.5 && x < m_width - 0.5 && y < m_height - 0.5;
    }
    int At(double x, double y) const {
        const long px =
            std::clamp(static_cast<long>(std::floor(x + 0.5)), 0L, static_cast<long>(m_width) - 1);
        const long py =
            std::clamp(static_cast<long>(std::floor(y + 0.5)), 0L, static_cast<long>(m_height) - 1);
        return m_pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(m_width) +
                        static_cast<std::size_t>(px)];
    }

private:
    const std::uint8_t* m_pixels;
    int m_width;
    int m_height;
};

double Median(std::vector<double> values) {
    const auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// Halfway between the darkest and the lightest pixel of the symbol on its row.
int Threshold(const Grey& grey, const Frame& frame) {
    int lowest = 255;
    int highest = 0;
    for (int s = 0; s <= static_cast<int>(std::lround(frame.length)); ++s) {
        const int v = grey.At(frame.X(s, 0), frame.Y(s, 0));
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
    }
    return (lowest + highest) / 2;
}

// How far across the row the symbol's bars reach, up and down from it: each bar on the row is
// followed pixel row by pixel row, as far as it stays dark with gaps of at most half a module,
// and the median bar's ends are the symbol's.
std::pair<double, double> BarSpan(const Grey& grey, const Frame& frame) {
    const int length = static_cast<int>(std::lround(frame.length));
    const int threshold = Threshold(grey, frame);
    const auto dark = [&](double s, double t) {
        return grey.Inside(frame.X(s, t), frame.Y(s, t)) &&
               grey.At(frame.X(s, t), frame.Y(s, t)) <= threshold;
    };
    struct Bar {
        double centre;
        double half;
    };
    std::vector<Bar> bars;
    for (int s = 0; s <= length;) {
        if (!dark(s, 0)) {
            ++s;
            continue;
        }
        const int start = s;
        while (s <= length && dark(s, 0)) {
            ++s;
        }
        bars.push_back({(start + s - 1) / 2.0, (s - start) / 2.0});
    }
    if (bars.empty()) {
        return {0, 0};
    }
    // The narrowest bars, which are the quickest to follow.
    std::stable_sort(bars.begin(), bars.end(),
                     [](const Bar& a, const Bar& b) { return a.half < b.half; });
    bars.resize(std::min<std::size_t>(bars.size(), 9));
    const int gap = std::max(1, static_cast<int>(std::lround(frame.module / 2)));
    std::vector<double> ends[2];
    for (std::size_t i = 0; i < bars.size(); ++i) {
        for (const int step : {-1, 1}) {
            double centre = bars[i].centre;
            int last = 0;
            for (int t = step; std::abs(t - last) <= gap; t += step) {
                if (!grey.Inside(frame.X(centre, t), frame.Y(centre, t))) {
                    break;
                }
                // The dark run nearest the bar's centre on the row before, where a slanted bar
                // has moved to.
                const double reach = bars[i].half + 1;
                double nearest = std::round(centre);
                bool found = dark(nearest, t);
                for (double d = 1; !found && d <= reach; ++d) {
                    for (const double s : {nearest - d, nearest + d}) {
                        if (!found && dark(s, t)) {
                            nearest = s;
                            found = true;
                        }
                    }
                }
                if (found) {
                    double from = nearest;
                    double to = nearest;
                    while (to - from < 2 * reach && dark(from - 1, t)) {
                        --from;
                    }
                    while (to - from < 2 * reach && dark(to + 1, t)) {
                        ++to;
                    }
                    centre = (from + to) / 2;
                    last = t;
                }
            }
            ends[step > 0 ? 1 : 0].push_back(last);
        }
    }
    return {Median(ends[0]), Median(ends[1])};
}

// Paints white over the symbol from its span's top to its bottom, its quiet zones and its
// add-on's place, so that no part of it is read again.
void PaintOver(std::vector<std::uint8_t>& pixels, int width, int height, const Frame& frame,
               std::pair<double, double> span, bool addOn) {
    const double x = frame.module;
    const double sFrom = -QuietModules * x;
    const double sTo = frame.length + (addOn ? AddOnModules : QuietModules) * x;
    const double tFrom = span.first - 2 * x;
    const double tTo = span.second + 2 * x;
    double xMin = width;
    double xMax = 0;
    double yMin = height;
    double yMax = 0;
    for (const double s : {sFrom, sTo}) {
        for (const double t : {tFrom, tTo}) {
            xMin = std::min(xMin, frame.X(s, t));
            xMax = std::max(xMax, frame.X(s, t));
            yMin = std::min(yMin, frame.Y(s, t));
            yMax = std::max(yMax, frame.Y(s, t));
        }
    }
    const int left = std::clamp(static_cast<int>(std::floor(xMin)), 0, width);
    const int right = std::clamp(static_cast<int>(std::ceil(xMax)) + 1, 0, width);
    const int top = std::clamp(static_cast<int>(std::floor(yMin)), 0, height);
    const int bottom = std::clamp(static_cast<int>(std::ceil(yMax)) + 1, 0, height);
    for (int py = top; py < bottom; ++py) {
        for (int px = left; px < right; ++px) {
            const double s = (px - frame.x0) * frame.ux + (py - frame.y0) * frame.uy;
            const double t = frame.T(px, py);
            if (s >= sFrom && s <= sTo && t >= tFrom && t <= tTo) {
                pixels[static_cast<std::size_t>(py) * static_cast<std::size_t>(width) +
                       static_cast<std::size_t>(px)] = 255;
            }
        }
    }
}

ZXing::DecodeHints HintsOf(const ZxingSearch& search, ZXing::EanAddOnSymbol addOn) {
    using ZXing::BarcodeFormat;
    ZXing::DecodeHints hints;
    ZXing::BarcodeFormats formats = BarcodeFormat::UPCA | BarcodeFormat::UPCE;
    if (search.ean) {
        formats |= BarcodeFormat::EAN13 | BarcodeFormat::EAN8;
    }
    hints.setFormats(formats)
        .setEanAddOnSymbol(addOn)
        .setTryRotate(true)
        .setTryHarder(search.harder)
        .setTryDownscale(false)
        .setMaxNumberOfSymbols(1);
    return hints;
}

ZxingSymbol::Point PointOf(ZXing::PointI point) {
    return {point.x, point.y};
}

// The add-on of a symbol read without one, where rows through the add-on read it: the symbol's
// own part of the picture, read again asking for an add-on.
std::string AddOnOf(const std::uint8_t* pixels, int width, int height, const Frame& frame,
                    std::pair<double, double> span, const std::string& digits,
                    const ZxingSearch& search) {
    const double x = frame.module;
    // No add-on without a bar where its gap ends: only light from 6 to 13 modules past the last
    // bar on every row of the symbol.
    const Grey grey(pixels, width, height);
    const int threshold = Threshold(grey, frame);
    bool dark = false;
    for (double t = span.first; t <= span.second && !dark; ++t) {
        for (double s = frame.length + 6 * x; s <= frame.length + 13 * x && !dark; ++s) {
            dark = grey.Inside(frame.X(s, t), frame.Y(s, t)) &&
                   grey.At(frame.X(s, t), frame.Y(s, t)) <= threshold;
        }
    }
    if (!dark) {
        return {};
    }
    double xMin = width;
    double xMax = 0;
    double yMin = height;
    double yMax = 0;
    for (const double s : {-QuietModules * x, frame.length + (AddOnModules + QuietModules) * x}) {
        for (const double t : {span.first - 2 * x, span.second + 2 * x}) {
            xMin = std::min(xMin, frame.X(s, t));
            xMax = std::max(xMax, frame.X(s, t));
            yMin = std::min(yMin, frame.Y(s, t));
            yMax = std::max(yMax, frame.Y(s, t));
        }
    }
    const int left = std::clamp(static_cast<int>(std::floor(xMin)), 0, width);
    const int right = std::clamp(static_cast<int>(std::ceil(xMax)) + 1, 0, width);
    const int top = std::clamp(static_cast<int>(std::floor(yMin)), 0, height);
    const int bottom = std::clamp(static_cast<int>(std::ceil(yMax)) + 1, 0, height);
    if (right - left < 2 || bottom - top < 2) {
        return {};
    }
    const ZXing::ImageView part(
        pixels + static_cast<std::size_t>(top) * static_cast<std::size_t>(width) +
            static_cast<std::size_t>(left),
        right - left, bottom - top, ZXing::ImageFormat::Lum, width);
    for (const ZXing::Result& result :
         ZXing::ReadBarcodes(part, HintsOf(search, ZXing::EanAddOnSymbol::Require))) {
        const std::string text = result.text();
        const auto space = text.find(' ');
        if (space != std::string::npos && text.substr(0, space) == digits) {
            return text.substr(space + 1);
        }
    }
    return {};
}

// A symbol found, as the picture shows it around the row it was read on.
struct Found {
    ZxingSymbol symbol;
    Frame frame;
    std::pair<double, double> span; // across the row
};

} // namespace

std::vector<ZxingSymbol> ReadWithZxing(const std::uint8_t* pixels, int width, int height,
                                       const ZxingSearch& search) {
    std::vector<Found> found;
    if (width <= 0 || height <= 0) {
        return {};
    }
    const Grey picture(pixels, width, height);
    std::vector<std::uint8_t> left; // the picture with the symbols found so far painted over
    const ZXing::DecodeHints hints = HintsOf(search, ZXing::EanAddOnSymbol::Read);
    for (int read = 0; read < MostReads; ++read) {
        const std::uint8_t* seen = left.empty() ? pixels : left.data();
        const ZXing::Results results = ZXing::ReadBarcodes(
            ZXing::ImageView(seen, width, height, ZXing::ImageFormat::Lum), hints);
        if (results.empty()) {
            break;
        }
        if (left.empty()) {
            left.assign(pixels, pixels + static_cast<std::size_t>(width) * height);
        }
        const ZXing::Result& result = results.front();
        const ZXing::Position& at = result.position();
        const std::string text = result.text();
        const auto space = text.find(' ');
        // The first and the last line it was read on may cross two symbols of the same digits,
        // one above the other: each line's symbol is as far as the bars reach from it.
        const std::pair<ZXing::PointI, ZXing::PointI> lines[] = {
            {at.topLeft(), at.topRight()}, {at.bottomLeft(), at.bottomRight()}};
        std::vector<Found> parts;
        for (const auto& [first, last] : lines) {
            Found one;
            one.frame = FrameOf(first, last, result.format());
            if (!parts.empty()) {
                const Found& other = parts.front();
                const double t = other.frame.T(first.x, first.y);
                if (t >= other.span.first && t <= other.span.second) {
                    parts.front().symbol.bottomLeft = PointOf(first);
                    parts.front().symbol.bottomRight = PointOf(last);
                    continue;
                }
            }
            one.span = BarSpan(picture, one.frame);
            one.symbol.format = ZXing::ToString(result.format());
            one.symbol.digits = text.substr(0, space);
            one.symbol.addOn = space == std::string::npos ? "" : text.substr(space + 1);
            one.symbol.topLeft = one.symbol.bottomLeft = PointOf(first);
            one.symbol.topRight = one.symbol.bottomRight = PointOf(last);
            parts.push_back(std::move(one));
        }
        for (Found& one : parts) {
            if (one.symbol.addOn.empty()) {
                one.symbol.addOn =
                    AddOnOf(pixels, width, height, one.frame, one.span, one.symbol.digits, search);
            }
            PaintOver(left, width, height, one.frame, one.span, !one.symbol.addOn.empty());
            // What is left of a symbol painted over, read again, is the same symbol.
            const bool again = std::any_of(found.begin(), found.end(), [&](const Found& f) {
                const double t = f.frame.T(one.frame.x0, one.frame.y0);
                const double s = (one.frame.x0 - f.frame.x0) * f.frame.ux +
                                 (one.frame.y0 - f.frame.y0) * f.frame.uy;
                return f.symbol.digits == one.symbol.digits && std::abs(s) < f.frame.length / 2 &&
                       t >= f.span.first - 4 * f.frame.module &&
                       t <= f.span.second + 4 * f.frame.module;
            });
            if (!again) {
                found.push_back(std::move(one));
            }
        }
    }
    std::vector<ZxingSymbol> symbols;
    for (Found& one : found) {
        symbols.push_back(std::move(one.symbol));
    }
    return symbols;
}

} // namespace stripewell::scan
