// SPDX-License-Identifier: MIT
#pragma once

#include "formats/Bitmap.h"
#include "labels/LabelStocks.h"
#include "rows/RowReader.h"
#include "sheet/LabelSheet.h"

#include <filesystem>
#include <string>
#include <vector>

namespace stripewell::testing {

// A number to print and what the decoders read from its bar code.
struct Upc {
    std::string number; // as given: UPC-A's 11 digits, UPC-E's 6 digits and check digit
    std::string read;   // the digits a decoder reads: 12 for UPC-A, 8 for UPC-E
};

// Distinct valid numbers: UPC-A from 11 digits, or UPC-E in number system 0.
std::vector<Upc> UpcANumbers(int count, int seed = 1);
std::vector<Upc> UpcENumbers(int count, int seed = 1);
// UPC-E symbols typed as the 11-digit UPC-A numbers they are compressed from.
std::vector<Upc> UpcEAsUpcANumbers(int count, int seed = 1);

// One row of a list: its number, add-on digits and text, or why it cannot be read.
struct LabelRecord {
    long row = 0;
    std::string number;
    std::string addOn;
    std::string text;
    std::string problem;
};

// The list's rows, one after another, each with the request's values but its own number, add-on
// and text, as the row reader gives them; after stopAfter rows (when not 0) the list cannot be
// read.
class ListRows final : public rows::Rows {
public:
    explicit ListRows(std::vector<LabelRecord> records, std::size_t stopAfter = 0);
    // The rows take the request's symbol and bar width reduction, as a command gives its rows.
    ListRows& For(const sheet::SheetRequest& request);
    rows::RowRead Next(rows::Row& row) override;
    const std::string& Problem() const override { return m_problem; }
    std::size_t asked() const { return m_asked; }

private:
    std::vector<LabelRecord> m_records;
    std::size_t m_stopAfter;
    rows::RowValues m_defaults;
    std::size_t m_next = 0;
    std::size_t m_asked = 0;
    std::string m_problem = "the list broke off";
};

// The row a record stands for, with the defaults' values.
rows::Row RowOf(const LabelRecord& record, const rows::RowValues& defaults = {});

// Records of the numbers, rows numbered from 1, with the texts given (by index, where there are).
std::vector<LabelRecord> Records(const std::vector<Upc>& numbers,
                                 const std::vector<std::string>& texts = {});

struct ReportedRow {
    long row = 0;
    sheet::LabelPlace first;
    int copies = 0;
    std::string why; // empty for a printed row
    int pointSize = 0;
};

class RecordingReport final : public sheet::SheetReport {
public:
    void Printed(const rows::Row& row, sheet::LabelPlace first, int copies, int pointSize) override;
    // A refusal of Make is kept as the window words it.
    void LeftBlank(const rows::Row& row, sheet::LabelPlace first, int copies,
                   const rows::RowRefusal& why) override;
    void Notice(const std::string& text) override { notices.push_back(text); }

    std::vector<ReportedRow> printed;
    std::vector<ReportedRow> blank;
    std::vector<std::string> notices;
};

// One page of a PDF rendered by pdftoppm in greys, one byte a pixel; empty when it fails.
struct GreyPage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::string error;

    std::uint8_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                      static_cast<std::size_t>(x)];
    }
};
GreyPage RenderPage(const std::filesystem::path& pdf, int page, int dotsPerInch);

// A label's rectangle on the rendered page, in whole pixels: the pixels from left to right - 1.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
PixelRect LabelPixels(const labels::LabelSheetLayout& layout, int position, int dotsPerInch,
                      sheet::PageOffset offset = {});

// The part of the page inside the rectangle, black where it is darker than mid-grey.
formats::Bitmap Crop(const GreyPage& page, const PixelRect& rect);

// The file's bytes as text.
std::string FileText(const std::filesystem::path& file);

} // namespace stripewell::testing
