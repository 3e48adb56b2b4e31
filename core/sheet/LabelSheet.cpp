// SPDX-License-Identifier: MIT
#include "sheet/LabelSheet.h"

#include "config/BuildConfig.h"
#include "drawing/DrawGraphic.h"
#include "drawing/GlyphOutline.h"
#include "encoding/PointSize.h"
#include "exports/ExportRequest.h"
#include "fonts/BarModule.h"
#include "formats/PdfWriter.h"
#include "labels/LabelStock.h"
#include "labels/LabelStocks.h"
#include "sheet/PdfFile.h"
#include "sheet/TextFont.h"
#include "sheet/TextLine.h"
#include "sizes/ModuleWidth.h"
#include "text/SingleLine.h"
#include "units/Amount.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <ft2build.h>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <tuple>
#include <utility>
#include FT_FREETYPE_H

namespace stripewell::sheet {

using labels::FindLabelStock;
using labels::LabelStock;
using labels::LabelStockChoices;

namespace {

constexpr double PointsPerTwip = 1.0 / 20;
constexpr double PageWidth = labels::LetterWidth * PointsPerTwip;
constexpr double PageHeight = labels::LetterHeight * PointsPerTwip;
constexpr double PointsPerMillimetre = 72 / 25.4;

// Ink and quiet zones stay this far inside a label's edges, 1/16 inch, so a sheet fed a little
// askew still prints every label whole.
constexpr double Padding = 4.5;

// The bar codes are planned as the export plans a picture at its finest resolution, and its
// pixels taken at their printed size.
constexpr formats::ExportResolution PlanResolution = formats::ExportResolution::Dpi1200;
constexpr double PointsPerPixel = 72.0 / 1200;

// The text line: at most 8 points and a quarter of the label's height; a text too wide is set
// smaller, down to 4 points.
constexpr double LargestText = 8;
constexpr double SmallestText = 4;
constexpr double TextShare = 0.25;
constexpr double TextGap = 0.25; // of the text's size, between the bar code and the text

constexpr double BorderWidth = 0.5;
constexpr double Slack = 1e-6; // for sizes computed two ways

// After a symbol with an add-on, GS1 asks for 5 modules of white; the fonts' glyphs carry the
// other quiet zones themselves.
constexpr int AddOnQuietModules = 5;

std::string Decimal(double value, int places) {
    std::string text;
    drawing::AppendNumber(text, value, places);
    return text;
}

std::string Inches(double points) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f in", points / 72);
    return text;
}

// The glyphs drawn so far, each written once as a form the pages draw wherever it is set.
class GlyphForms {
public:
    struct Form {
        int object = 0; // 0: the glyph has no ink
        long xMin = 0;
        long yMin = 0;
        long xMax = 0;
        long yMax = 0;
    };

    explicit GlyphForms(PdfFile& pdf)
        : m_pdf(pdf) {}

    // Null, with error set, when the glyph cannot be read.
    const Form* Get(FT_Face face, unsigned glyph, formats::OutputError& error) {
        const auto key = std::make_tuple(static_cast<const void*>(face), glyph, 0.0);
        if (const auto found = m_forms.find(key); found != m_forms.end()) {
            return &found->second;
        }
        drawing::GlyphOutline outline;
        if ((error = drawing::LoadGlyphOutline(face, glyph, outline))) {
            return nullptr;
        }
        return &Add(key, outline);
    }

    // A bar code family's glyph, from the outlines compiled in; barEdgeCut, in font units,
    // narrows the bars as BuiltInOutline does.
    const Form* Get(const drawing::BuiltInFace& face, unsigned glyph, double barEdgeCut) {
        const auto key = std::make_tuple(static_cast<const void*>(&face), glyph, barEdgeCut);
        if (const auto found = m_forms.find(key); found != m_forms.end()) {
            return &found->second;
        }
        return &Add(key, drawing::BuiltInOutline(face.glyphs[glyph], barEdgeCut));
    }

    std::string Resources() const { return "<< /XObject <<" + m_names + " >> >>"; }

private:
    using Key = std::tuple<const void*, unsigned, double>;

    const Form& Add(const Key& key, const drawing::GlyphOutline& outline) {
        Form form{0, outline.xMin, outline.yMin, outline.xMax, outline.yMax};
        if (!outline.segments.empty()) {
            form.object = m_pdf.Reserve();
            std::string path;
            drawing::AppendPdfPath(path, outline, {});
            path += "f\n";
            m_pdf.Stream(form.object,
                         "/Type /XObject /Subtype /Form /Resources << >> /BBox [" +
                             std::to_string(form.xMin) + ' ' + std::to_string(form.yMin) + ' ' +
                             std::to_string(form.xMax) + ' ' + std::to_string(form.yMax) + ']',
                         path);
            m_names +=
                " /G" + std::to_string(form.object) + ' ' + std::to_string(form.object) + " 0 R";
        }
        return m_forms.emplace(key, form).first->second;
    }

    PdfFile& m_pdf;
    std::map<Key, Form> m_forms;
    std::string m_names;
};

// How far each edge of a bar moves in, in the plan's font units: half the reduction.
double BarEdgeCut(const drawing::GraphicPlan& plan) {
    return plan.reduction.pixels > 0 ? plan.reduction.pixels / 2 / plan.pixelsPerUnit : 0;
}

// Draws a form with its font units scaled and its origin at (x, y) in points.
void DrawForm(std::string& out, const GlyphForms::Form& form, double scale, double x, double y) {
    out += "q ";
    out += Decimal(scale, 7);
    out += " 0 0 ";
    out += Decimal(scale, 7);
    out += ' ';
    out += Decimal(x, 3);
    out += ' ';
    out += Decimal(y, 3);
    out += " cm /G" + std::to_string(form.object) + " Do Q\n";
}

// A bar code at one point size: the plan, and the box of its ink and quiet zones in the plan's
// pixels, y down.
struct BarCode {
    drawing::GraphicPlan plan;
    int pointSize = 0;
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;

    double width() const { return (right - left) * PointsPerPixel; }
    double height() const { return (bottom - top) * PointsPerPixel; }
    double module() const { return fonts::Module * plan.pixelsPerUnit * PointsPerPixel; }
};

// Where each label of a sheet lies and how much of it a bar code may take.
struct LabelFrame {
    double width = 0; // points
    double height = 0;
    double barWidth = 0; // room for the bar code with its quiet zones
    double barHeight = 0;
    double textSize = 0; // the text line's largest size; 0: no text line
    double textAscent = 0;
    double textDescent = 0;
};

// A row and the labels it takes.
struct Labels {
    rows::Row row;
    int copies = 1;
};

class SheetWriter {
public:
    SheetWriter(const SheetRequest& request, const LabelStock& stock, TextFont* font,
                SheetReport& report, PdfFile& pdf)
        : m_request(request)
        , m_stock(stock)
        , m_layout(*stock.layout)
        , m_font(font)
        , m_report(report)
        , m_pdf(pdf)
        , m_forms(pdf)
        , m_position(request.startAt - 1) {
        m_frame.width = m_layout.labelWidth * PointsPerTwip;
        m_frame.height = m_layout.labelHeight * PointsPerTwip;
        m_frame.barWidth = m_frame.width - 2 * Padding;
        m_frame.barHeight = m_frame.height - 2 * Padding;
        if (font != nullptr) {
            const FT_Face face = font->face();
            m_frame.textSize = std::min(LargestText, TextShare * m_frame.barHeight);
            const double perUnit = m_frame.textSize / face->units_per_EM;
            m_frame.textAscent = face->ascender * perUnit;
            m_frame.textDescent = -face->descender * perUnit;
            m_frame.barHeight -=
                m_frame.textAscent + m_frame.textDescent + TextGap * m_frame.textSize;
        }
    }

    // Prints a row's labels, or leaves them blank and reports why; the request's refusal of a
    // size that does not fit ends the run with its message.
    std::string Add(const Labels& labels) {
        ++m_result.rows;
        const LabelPlace first = Place();
        rows::RowRefusal why;
        std::string drawing;
        int pointSize = 0;
        if (std::string refusal = Draw(labels.row, drawing, pointSize, why); !refusal.empty()) {
            return refusal;
        }
        for (int copy = 0; copy < labels.copies; ++copy) {
            if (Stopping()) {
                m_stoppedAt = Place();
                return {};
            }
            if (!BeginLabel()) {
                return {};
            }
            if (!why) {
                const double left = LabelLeft(m_position);
                const double bottom = LabelBottom(m_position);
                m_content += "q 1 0 0 1 " + Decimal(left, 3) + ' ' + Decimal(bottom, 3) + " cm\n";
                m_content += drawing;
                m_content += "Q\n";
                ++m_result.labels;
            }
            ++m_position;
        }
        if (!why) {
            m_report.Printed(labels.row, first, labels.copies, pointSize);
        } else {
            ++m_result.blankRows;
            m_report.LeftBlank(labels.row, first, labels.copies, why);
        }
        return {};
    }

    // Whether the run is to end before the next label: a signal asked for it, or the file
    // would not be a PDF any more.
    bool Stopping() const {
        return (m_request.stopSignal != nullptr && *m_request.stopSignal != 0) ||
               m_pdf.Passed() != formats::PdfLimit::None;
    }
    // Where the run stopped inside a row; none when it did not.
    std::optional<LabelPlace> StoppedAt() const { return m_stoppedAt; }
    // Where the next label goes, for a run stopped between rows.
    LabelPlace Next() const { return Place(); }
    // Told as each sheet is done when the number of sheets is known.
    void Expect(long sheets) { m_expectedSheets = sheets; }

    // Ends the last page; the document's closing objects and the table follow.
    std::error_code Finish() {
        if (m_pageOpen) {
            EndPage();
        }
        const int resources = Resources();
        const int pages = Pages();
        const int catalog = m_pdf.Reserve();
        const int info = m_pdf.Reserve();
        m_pdf.Object(resources, m_forms.Resources());
        m_pdf.Object(pages, "<< /Type /Pages /Kids [" + m_kids + "] /Count " +
                                std::to_string(m_result.sheets) + " >>");
        m_pdf.Object(catalog, "<< /Type /Catalog /Pages " + std::to_string(pages) +
                                  " 0 R /PageLabels << /Nums [0 << /S /D /P (Sheet ) >>] >> >>");
        const std::string title = m_request.title.empty()
                                      ? "Bar code labels on Avery " + std::string(m_stock.number)
                                      : m_request.title;
        m_pdf.Object(info, "<< /Title " + PdfTextString(title) + " /Subject " +
                               PdfTextString(Subject()) + " /Creator (Stripewell " +
                               STRIPEWELL_VERSION + ") /Producer (Stripewell " +
                               STRIPEWELL_VERSION + ") >>");
        return m_pdf.Finish(catalog, info);
    }

    SheetResult& result() { return m_result; }

private:
    // The numbers of the objects every page names, written at the end.
    int Resources() {
        if (m_resources == 0) {
            m_resources = m_pdf.Reserve();
        }
        return m_resources;
    }
    int Pages() {
        if (m_pages == 0) {
            m_pages = m_pdf.Reserve();
        }
        return m_pages;
    }

    std::string Subject() const {
        const auto counted = [](long n, const char* one, const char* many) {
            return std::to_string(n) + ' ' + (n == 1 ? one : many);
        };
        return counted(m_result.labels, "label", "labels") + " on " +
               counted(m_result.sheets, "page", "pages") + " of Avery " +
               std::string(m_stock.number);
    }

    std::string StockName() const {
        return "an Avery " + std::string(m_stock.number) + " label (" + std::string(m_stock.size) +
               " in)";
    }

    // The place of the next label.
    LabelPlace Place() const {
        if (!m_pageOpen) {
            return {m_result.sheets + 1, m_position + 1};
        }
        if (m_position < m_stock.perSheet()) {
            return {m_result.sheets, m_position + 1};
        }
        return {m_result.sheets + 1, 1};
    }

    // Starts a page when the last one is full; false when the file cannot be written on.
    bool BeginLabel() {
        if (m_pageOpen && m_position >= m_stock.perSheet()) {
            EndPage();
            m_position = 0;
        }
        if (m_pdf.Error()) {
            return false;
        }
        if (!m_pageOpen) {
            m_pageOpen = true;
            ++m_result.sheets;
            m_content.clear();
        }
        return true;
    }

    void EndPage() {
        if (m_request.outline) {
            m_content += "q " + Decimal(BorderWidth, 2) + " w 0 G\n";
            for (int i = 0; i < m_stock.perSheet(); ++i) {
                m_content += Decimal(LabelLeft(i), 3) + ' ' + Decimal(LabelBottom(i), 3) + ' ' +
                             Decimal(m_frame.width, 3) + ' ' + Decimal(m_frame.height, 3) + " re\n";
            }
            m_content += "S Q\n";
        }
        const int contents = m_pdf.Reserve();
        m_pdf.Stream(contents, "", m_content);
        const int page = m_pdf.Reserve();
        m_pdf.Object(page, "<< /Type /Page /Parent " + std::to_string(Pages()) +
                               " 0 R /MediaBox [0 0 " + Decimal(PageWidth, 2) + ' ' +
                               Decimal(PageHeight, 2) + "] /Resources " +
                               std::to_string(Resources()) + " 0 R /Contents " +
                               std::to_string(contents) + " 0 R >>");
        m_kids += (m_kids.empty() ? "" : " ") + std::to_string(page) + " 0 R";
        m_content.clear();
        m_content.shrink_to_fit();
        m_pageOpen = false;
        m_report.SheetDone(m_result.sheets, m_result.labels, m_expectedSheets);
    }

    double LabelLeft(int position) const {
        const int column = position % m_layout.columns;
        return (m_layout.sideMargin + column * m_layout.columnPitch) * PointsPerTwip +
               m_request.offset.x * PointsPerMillimetre;
    }
    double LabelBottom(int position) const {
        const int row = position / m_layout.columns;
        const double top = (m_layout.topMargin + row * m_layout.rowPitch) * PointsPerTwip +
                           m_request.offset.y * PointsPerMillimetre;
        return PageHeight - top - m_frame.height;
    }

    // The label's drawing from its bottom-left corner, or why it stays blank; a refusal of the
    // whole run is returned.
    std::string Draw(const rows::Row& row, std::string& drawing, int& pointSize,
                     rows::RowRefusal& why) {
        if (row.refusal) {
            why = row.refusal;
            return {};
        }
        const rows::RowValues& values = row.values;
        const MakeResult made = MakeBarCode(values.inputs);
        if (!made.Made) {
            why.make = made.Refused;
            return {};
        }
        std::string text;
        double textSize = 0;
        if (m_font != nullptr && !values.text.empty() &&
            !(why.problem = SetText(values.text, text, textSize)).empty()) {
            return {};
        }
        std::optional<BarCode> barCode;
        if (std::string refusal = Fit(made, values.inputs.Supplement != SupplementKind::None,
                                      values.barWidthReduction, barCode, why.problem);
            !refusal.empty() || !barCode) {
            return refusal;
        }

        // The bar code and the text line as one block, centred in the label.
        const double blockHeight =
            barCode->height() + (m_frame.textSize > 0 ? TextGap * m_frame.textSize +
                                                            m_frame.textAscent + m_frame.textDescent
                                                      : 0);
        const double blockTop = (m_frame.height + blockHeight) / 2;
        const double barLeft = (m_frame.width - barCode->width()) / 2;
        const drawing::GraphicPlan& plan = barCode->plan;
        const double scale = plan.pixelsPerUnit * PointsPerPixel;
        const double baseline = blockTop - (plan.baseline - barCode->top) * PointsPerPixel;
        for (const drawing::PlacedGlyph& glyph : plan.glyphs) {
            const GlyphForms::Form* form = m_forms.Get(*plan.face, glyph.glyph, BarEdgeCut(plan));
            if (form->object != 0) {
                DrawForm(drawing, *form, scale,
                         barLeft +
                             (static_cast<double>(glyph.x26) / 64 - barCode->left) * PointsPerPixel,
                         baseline);
            }
        }
        if (!text.empty()) {
            const double textBaseline =
                blockTop - barCode->height() - TextGap * m_frame.textSize - m_frame.textAscent;
            // The text's forms were drawn from x 0 on its baseline at its size.
            drawing += "q 1 0 0 1 " + Decimal((m_frame.width - m_textWidth) / 2, 3) + ' ' +
                       Decimal(textBaseline, 3) + " cm\n" + text + "Q\n";
        }
        pointSize = barCode->pointSize;
        return {};
    }

    // The text set on one line from x 0 on its baseline, at the largest size up to the line's
    // that fits the label's width; or why it cannot be.
    std::string SetText(const std::string& raw, std::string& drawing, double& size) {
        std::string text = raw;
        for (char& c : text) {
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                c = ' ';
            }
        }
        const TextLine line = SetTextLine(text, *m_font);
        if (line.problem == TextLine::Problem::NotUtf8) {
            return "the text '" + Echoed(raw) + "' is not UTF-8";
        }
        if (line.problem == TextLine::Problem::NoFont) {
            char name[16];
            std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(line.missing));
            return "neither the font '" + m_font->name() +
                   "' nor any other installed font has the character " + name + " of the text '" +
                   Echoed(raw) + "'";
        }
        for (const TextFont* other : line.others) {
            if (m_told.insert(other).second) {
                m_report.Notice("the font '" + m_font->name() + "' lacks characters of the text '" +
                                Echoed(raw) + "': they are set in '" + other->name() + "'");
            }
        }
        // Form and place, in ems.
        std::vector<std::tuple<const GlyphForms::Form*, double, double, double>> placed;
        double right = line.advance;
        for (const SetGlyph& glyph : line.glyphs) {
            formats::OutputError error;
            const GlyphForms::Form* form = m_forms.Get(glyph.font->face(), glyph.glyph, error);
            if (form == nullptr) {
                return error.message();
            }
            if (form->object != 0) {
                const double perUnit = 1.0 / glyph.font->unitsPerEm();
                placed.emplace_back(form, perUnit, glyph.x, glyph.y);
                right = std::max(right, glyph.x + form->xMax * perUnit);
            }
        }
        size = m_frame.textSize;
        if (right > 0 && right * size > m_frame.barWidth) {
            size = m_frame.barWidth / right;
        }
        if (size < SmallestText) {
            return "the text '" + Echoed(raw) + "' is too long for " + StockName() + ": at " +
                   Decimal(SmallestText, 0) + " points it needs " + Inches(right * SmallestText) +
                   ", the label has " + Inches(m_frame.barWidth);
        }
        for (const auto& [form, perUnit, x, y] : placed) {
            DrawForm(drawing, *form, size * perUnit, x * size, y * size);
        }
        m_textWidth = right * size;
        return {};
    }

    // The bar code at a point size, with the box of its ink and quiet zones; nothing when it
    // cannot be planned at that size. error is set when the plan failed for another reason.
    std::optional<BarCode> At(const MakeResult& made, bool addOn,
                              const sizes::BarWidthReduction& reduction, int pointSize,
                              formats::OutputError& error) {
        drawing::GraphicInputs inputs = exports::GraphicInputsFor(made, PlanResolution);
        inputs.pointSize = pointSize;
        inputs.barWidthReduction = reduction;
        BarCode barCode;
        barCode.pointSize = pointSize;
        barCode.plan = drawing::PlanGraphic(inputs);
        const drawing::GraphicPlan& plan = barCode.plan;
        if (plan.error) {
            error = plan.error;
            return std::nullopt;
        }
        // The plan leaves out the leading spaces, which are part of the quiet zone before.
        long leading = 0;
        for (const char c : made.Data) {
            if (static_cast<unsigned char>(c) > 0x20) {
                break;
            }
            leading +=
                plan.face->glyphs[drawing::GlyphIndex(*plan.face, static_cast<unsigned char>(c))]
                    .advance;
        }
        const double perUnit = plan.pixelsPerUnit;
        barCode.left = plan.layout.cellX - leading * perUnit;
        barCode.right = plan.layout.cellX + plan.layout.textWidth;
        barCode.top = plan.baseline;
        barCode.bottom = plan.baseline;
        double inkRight = barCode.left;
        for (const drawing::PlacedGlyph& glyph : plan.glyphs) {
            const GlyphForms::Form* form = m_forms.Get(*plan.face, glyph.glyph, BarEdgeCut(plan));
            if (form->object == 0) {
                continue;
            }
            const double x = static_cast<double>(glyph.x26) / 64;
            barCode.left = std::min(barCode.left, x + form->xMin * perUnit);
            inkRight = std::max(inkRight, x + form->xMax * perUnit);
            barCode.top = std::min(barCode.top, plan.baseline - form->yMax * perUnit);
            barCode.bottom = std::max(barCode.bottom, plan.baseline - form->yMin * perUnit);
        }
        const double modulePixels = fonts::Module * perUnit;
        barCode.right =
            std::max(barCode.right, inkRight + (addOn ? AddOnQuietModules * modulePixels : 0));
        return barCode;
    }

    bool Fits(const BarCode& barCode) const {
        return barCode.width() <= m_frame.barWidth + Slack &&
               barCode.height() <= m_frame.barHeight + Slack;
    }

    // The bar code at the request's point size, or at the largest that fits; nothing, with why,
    // when none fits. Returns the refusal of the run when the size may not shrink.
    std::string Fit(const MakeResult& made, bool addOn, const sizes::BarWidthReduction& reduction,
                    std::optional<BarCode>& fitted, std::string& why) {
        const int asked = made.PointSizeValue;
        formats::OutputError error;
        std::optional<BarCode> barCode = At(made, addOn, reduction, asked, error);
        if (barCode && Fits(*barCode)) {
            fitted = std::move(barCode);
            Used(asked);
            return {};
        }
        if (!barCode && !At(made, addOn, reduction, 1, error)) {
            why = error.message(); // not a size too large: the font or a glyph is unreadable
            return {};
        }
        // The box grows with the point size, so the largest that fits is found by halving;
        // the last row's size is tried first, since rows of one run mostly share it.
        const auto fitsAt = [&](int size) -> std::optional<BarCode> {
            std::optional<BarCode> candidate = At(made, addOn, reduction, size, error);
            return candidate && Fits(*candidate) ? candidate : std::nullopt;
        };
        int fits = 0;
        int tooLarge = asked;
        if (m_lastShrunk > 0 && m_lastShrunk < asked) {
            if (fitsAt(m_lastShrunk)) {
                fits = m_lastShrunk;
                if (m_lastShrunk + 1 == asked || !fitsAt(m_lastShrunk + 1)) {
                    tooLarge = m_lastShrunk + 1;
                }
            } else {
                tooLarge = m_lastShrunk;
            }
        }
        while (tooLarge - fits > 1) {
            const int middle = fits + (tooLarge - fits) / 2;
            (fitsAt(middle) ? fits : tooLarge) = middle;
        }
        const std::string doesNotFit = "point size " + std::to_string(asked) + " does not fit " +
                                       StockName() + " with its quiet zones";
        if (!m_request.shrink) {
            return doesNotFit + (fits > 0 ? "; the largest that fits is " + std::to_string(fits)
                                          : "; no point size does");
        }
        if (fits == 0) {
            why = "the bar code does not fit " + StockName() + " at any point size";
            return {};
        }
        fitted = fitsAt(fits);
        m_lastShrunk = fits;
        if (m_shrunkTo.insert(fits).second) {
            // Under 80 % of the standard module, scanners start to miss; the lowest bars keep
            // the most width on a short label, since the bar code scales as a whole.
            const double magnification = sizes::Magnification(fitted->module() / 72 * 25.4);
            const bool narrow =
                magnification < sizes::LeastMagnification && made.Height != BarHeight::A;
            m_report.Notice(doesNotFit + ": set at " + std::to_string(fits) + ", bar modules " +
                            Decimal(fitted->module() / 72, 4) + " in wide" +
                            (narrow ? " (" + Decimal(magnification * 100, 0) +
                                          " % of the standard size; bar height A fits wider bars)"
                                    : ""));
        }
        Used(fits);
        return {};
    }

    void Used(int pointSize) {
        m_result.smallestPointSize = m_result.smallestPointSize == 0
                                         ? pointSize
                                         : std::min(m_result.smallestPointSize, pointSize);
        m_result.largestPointSize = std::max(m_result.largestPointSize, pointSize);
    }

    const SheetRequest& m_request;
    LabelStock m_stock;
    const labels::LabelSheetLayout& m_layout;
    TextFont* m_font;
    SheetReport& m_report;
    PdfFile& m_pdf;
    GlyphForms m_forms;
    LabelFrame m_frame;
    SheetResult m_result;
    int m_position; // the next label's place on its sheet, from 0
    bool m_pageOpen = false;
    std::string m_content;
    std::string m_kids;
    int m_resources = 0;
    int m_pages = 0;
    int m_lastShrunk = 0;
    std::set<int> m_shrunkTo;
    std::set<const TextFont*> m_told; // the fonts set in for characters the text's font lacks
    std::optional<LabelPlace> m_stoppedAt;
    long m_expectedSheets = 0;
    double m_textWidth = 0;
};

SheetResult Failed(SheetFailure failure, std::string message) {
    SheetResult result;
    result.failure = failure;
    result.message = std::move(message);
    return result;
}

} // namespace

std::span<const rows::Column> SheetColumns() {
    static constexpr std::array<rows::Column, 8> Columns = {
        rows::Column::Type,      rows::Column::Number,
        rows::Column::SupKind,   rows::Column::Sup,
        rows::Column::Height,    rows::Column::Hr,
        rows::Column::PointSize, rows::Column::BarWidthReduction,
    };
    return Columns;
}

std::optional<PageOffset> ParseOffset(std::string_view text) {
    // Millimetres, or a length in another unit.
    const auto length = [](std::string_view part) -> std::optional<double> {
        constexpr std::array Lengths = {units::Unit::Millimetres, units::Unit::Mils,
                                        units::Unit::Inches, units::Unit::None};
        const std::optional<units::Amount> amount = units::ParseAmount(part, Lengths);
        if (!amount) {
            return std::nullopt;
        }
        return amount->unit == units::Unit::None ? amount->value : units::Millimetres(*amount);
    };
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const std::optional<double> x = length(text.substr(0, comma));
    const std::optional<double> y = length(text.substr(comma + 1));
    if (!x || !y) {
        return std::nullopt;
    }
    return PageOffset{*x, *y};
}

std::string CheckSheetRequest(const SheetRequest& request) {
    const std::optional<LabelStock> stock = FindLabelStock(request.stock);
    if (!stock) {
        return "unknown label stock '" + Echoed(request.stock) +
               "' (known: " + LabelStockChoices() + ", or their templates' names such as kv060)";
    }
    const std::string avery = "Avery " + std::string(stock->number);
    if (request.startAt < 1 || request.startAt > stock->perSheet()) {
        return "cannot start at label " + std::to_string(request.startAt) + ": a sheet of " +
               avery + " has labels 1 to " + std::to_string(stock->perSheet());
    }
    if (request.copies && *request.copies < 1) {
        return "cannot print " + std::to_string(*request.copies) + " copies of a label: at least 1";
    }
    // Each sheet takes a page and its contents, and four objects more hold the document.
    if (request.copies) {
        constexpr long MostSheets = (formats::MostPdfObjects - 4) / 2;
        const long sheets =
            (request.startAt - 1 + static_cast<long>(*request.copies) + stock->perSheet() - 1) /
            stock->perSheet();
        if (sheets > MostSheets) {
            return "cannot print " + std::to_string(*request.copies) + " copies of a label: on " +
                   avery + " they take " + std::to_string(sheets) +
                   " sheets, and one PDF file holds at most " + std::to_string(MostSheets);
        }
    }
    const std::optional<int> pointSize = PointSizeOf(request.symbol);
    if (!pointSize) {
        return NotAnIntegerMessage(Echoed(request.symbol.PointSizeText));
    }
    if (*pointSize < 1) {
        return "cannot set the bar codes at point size " + std::to_string(*pointSize) +
               ": the size must be at least 1";
    }
    // Each label, its outline with it, stays whole on the page.
    const labels::LabelSheetLayout& layout = *stock->layout;
    const auto millimetres = [](double twips) {
        return twips * PointsPerTwip / PointsPerMillimetre;
    };
    const double right =
        layout.sideMargin + (layout.columns - 1) * layout.columnPitch + layout.labelWidth;
    const double bottom =
        layout.topMargin + (layout.rows - 1) * layout.rowPitch + layout.labelHeight;
    const double least[] = {-millimetres(layout.sideMargin), -millimetres(layout.topMargin)};
    const double most[] = {millimetres(labels::LetterWidth - right),
                           millimetres(labels::LetterHeight - bottom)};
    const double shift[] = {request.offset.x, request.offset.y};
    for (int i = 0; i < 2; ++i) {
        if (!std::isfinite(shift[i]) || shift[i] < least[i] - Slack || shift[i] > most[i] + Slack) {
            return "cannot shift the labels by " + Decimal(request.offset.x, 2) + "," +
                   Decimal(request.offset.y, 2) + " mm: the labels of " + avery +
                   " stay on the page from " + Decimal(least[0], 2) + " to " + Decimal(most[0], 2) +
                   " mm across and from " + Decimal(least[1], 2) + " to " + Decimal(most[1], 2) +
                   " mm down";
        }
    }
    if (request.file.empty()) {
        return "no file to write the label sheets to";
    }
    return {};
}

SheetResult WriteLabelSheets(const SheetRequest& request, rows::Rows& rows, SheetReport& report,
                             files::AtomicFile* companion) {
    // Whatever ends the run before the commit gives up the companion too.
    const struct Neither {
        files::AtomicFile* file;
        ~Neither() {
            if (file != nullptr) {
                file->Discard();
            }
        }
    } neither{companion};
    if (std::string problem = CheckSheetRequest(request); !problem.empty()) {
        return Failed(SheetFailure::Request, std::move(problem));
    }
    const LabelStock stock = *FindLabelStock(request.stock);
    std::unique_ptr<TextFont> font;
    if (request.textLine) {
        std::string problem;
        font = TextFont::Open(request.font, problem);
        if (!font) {
            return Failed(SheetFailure::Request, std::move(problem));
        }
    }
    const auto cannotWrite = [&](const std::error_code& cause) {
        return Failed(SheetFailure::Write, "cannot write the label sheets to \"" + request.file +
                                               "\": " + cause.message());
    };
    const auto companionFailed = [](const std::error_code& cause) {
        SheetResult result = Failed(SheetFailure::Companion, cause.message());
        result.cause = cause;
        return result;
    };
    const auto signalled = [&request] {
        return request.stopSignal != nullptr ? request.stopSignal->load() : 0;
    };
    try {
        // A folder that refuses the file refuses it before the first row is read.
        PdfFile pdf(request.file, request.write);
        if (pdf.Error()) {
            return cannotWrite(pdf.Error());
        }
        SheetWriter writer(request, stock, font.get(), report, pdf);
        // Where the run stopped: the label it stopped before, in its row.
        const auto stoppedAt = [&](SheetFailure failure, std::string message, long row) {
            SheetResult result = Failed(failure, std::move(message));
            result.signal = failure == SheetFailure::Stopped ? signalled() : 0;
            result.stoppedRow = row;
            result.stoppedAt = writer.StoppedAt().value_or(writer.Next());
            return result;
        };
        const auto readStopped = [&] {
            return Failed(SheetFailure::Rows,
                          rows.Problem().empty() ? "the list cannot be read" : rows.Problem());
        };
        const auto tooLarge = [&](long row) {
            const bool objects = pdf.Passed() == formats::PdfLimit::Objects;
            return stoppedAt(
                SheetFailure::TooLarge,
                "the label sheets do not fit one PDF file: at sheet " +
                    std::to_string(writer.result().sheets) + " it would " +
                    (objects ? "hold more than the " + std::to_string(formats::MostPdfObjects) +
                                   " objects PDF readers take"
                             : "pass the " + std::to_string(formats::MostPdfOffset + 1) +
                                   " bytes its cross-reference table reaches") +
                    "; print the list in parts",
                row);
        };
        // A signal ends a read of standard input early, as if the list were over.
        const auto readRow = [&](Labels& labels) {
            const rows::RowRead read = rows.Next(labels.row);
            return signalled() != 0 ? rows::RowRead::Stop : read;
        };

        Labels row;
        if (signalled() != 0) {
            return stoppedAt(SheetFailure::Stopped, {}, 1);
        }
        rows::RowRead read = readRow(row);
        if (signalled() != 0) {
            return stoppedAt(SheetFailure::Stopped, {}, 1);
        }
        if (read == rows::RowRead::Stop) {
            return readStopped();
        }
        if (read == rows::RowRead::End) {
            return Failed(SheetFailure::Rows, "the list has no numbers to print");
        }
        Labels following;
        read = readRow(following);
        const bool single = read == rows::RowRead::End;
        const int copies =
            request.copies.value_or(single ? stock.perSheet() - (request.startAt - 1) : 1);
        if (single) {
            writer.Expect((request.startAt - 1 + copies + stock.perSheet() - 1) / stock.perSheet());
        }
        for (long number = 1;; ++number) {
            if (signalled() != 0) {
                return stoppedAt(SheetFailure::Stopped, {}, number);
            }
            row.copies = copies;
            if (std::string refusal = writer.Add(row); !refusal.empty()) {
                return Failed(SheetFailure::Request, std::move(refusal));
            }
            if (pdf.Error()) {
                return cannotWrite(pdf.Error());
            }
            if (companion != nullptr && companion->Error()) {
                return companionFailed(companion->Error());
            }
            if (pdf.Passed() != formats::PdfLimit::None) {
                return tooLarge(number);
            }
            if (writer.StoppedAt()) {
                return stoppedAt(SheetFailure::Stopped, {}, number);
            }
            if (read == rows::RowRead::Stop) {
                return signalled() != 0 ? stoppedAt(SheetFailure::Stopped, {}, number + 1)
                                        : readStopped();
            }
            if (read == rows::RowRead::End) {
                break;
            }
            row = std::move(following);
            following = {};
            read = readRow(following);
        }
        if (const std::error_code written = writer.Finish()) {
            return cannotWrite(written);
        }
        if (pdf.Passed() != formats::PdfLimit::None) {
            return tooLarge(writer.result().rows);
        }
        // Both files or neither.
        std::vector<files::AtomicFile*> files = {&pdf.File()};
        if (companion != nullptr) {
            files.push_back(companion);
        }
        if (const files::CommitFailure failure = files::CommitTogether(files)) {
            return failure.which == 0 ? cannotWrite(failure.error) : companionFailed(failure.error);
        }
        return writer.result();
    } catch (const std::bad_alloc&) {
        return Failed(SheetFailure::Write, "not enough memory to write the label sheets");
    }
}

} // namespace stripewell::sheet
