// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/MakeBarCode.h"
#include "files/AtomicFile.h"
#include "rows/RowReader.h"
#include "sizes/BarWidthReduction.h"

#include <atomic>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace stripewell::sheet {

// A shift of everything printed, in millimetres: x to the right, y down the page.
struct PageOffset {
    double x = 0;
    double y = 0;
};

// "1.5,-0.5": two decimal numbers of millimetres, x then y; nothing when the text is not that.
std::optional<PageOffset> ParseOffset(std::string_view text);

// A run of label sheets: US Letter pages of one stock, each label a bar code centred in it.
struct SheetRequest {
    std::string stock; // a number or a template name, as FindLabelStock takes it
    // The rows' defaults, as export takes them: type, add-on kind and digits, height,
    // human-readable digits and point size, checked before the first row; each row brings its
    // own number and may bring the others. The bar codes are the size the exported pictures of
    // that point size print at.
    MakeInputs symbol;
    // Every bar narrowed by this much, exactly, as an SVG or PDF export narrows it; a reduction
    // in pixels is taken at the 1200 dpi the bar codes are planned at. The rows bring their own.
    sizes::BarWidthReduction barWidthReduction;
    // Labels a row; unset: one, or the rest of the first sheet when the list is a single row.
    std::optional<int> copies;
    int startAt = 1;       // the first sheet's first label, from 1, counted along its rows
    bool textLine = false; // each row's text is set on one line under its bar code
    std::string font = "Liberation Sans"; // for the text: a font's name or a font file's path
    bool outline = false;                 // every label's border on every sheet
    PageOffset offset;
    // A bar code that does not fit its label with its quiet zones is set at the largest point
    // size that does; without shrink the run is refused instead.
    bool shrink = true;
    std::string file;       // the PDF, replaced when it is there
    std::string title;      // the document's title; empty: "Bar code labels on Avery NNNN"
    files::WriteCall write; // how the file's bytes are written; ::write when empty
    // The run stops before its next label once this holds a signal's number, as a handler of
    // SIGINT and SIGTERM sets it, and writes nothing; never stops when null.
    const std::atomic<int>* stopSignal = nullptr;
};

// Where a label lies: its sheet, from 1, and its place on the sheet, from 1 along each row from
// the top left.
struct LabelPlace {
    long sheet = 0;
    int label = 0;
};

// What a run tells about its rows as it goes.
class SheetReport {
public:
    virtual ~SheetReport() = default;
    // A row's labels, from the first of them on, set at the point size.
    virtual void Printed(const rows::Row& /*row*/, LabelPlace /*first*/, int /*copies*/,
                         int /*pointSize*/) {}
    // A row that cannot be printed: its labels stay blank.
    virtual void LeftBlank(const rows::Row& row, LabelPlace first, int copies,
                           const rows::RowRefusal& why) = 0;
    // Something about the whole run, such as a point size made smaller to fit.
    virtual void Notice(const std::string& text) = 0;
    // A sheet is done: sheets and labels so far, of expected sheets (0 when not known).
    virtual void SheetDone(long /*sheets*/, long /*labels*/, long /*expected*/) {}
};

enum class SheetFailure {
    None,
    Request,   // a value of the request cannot be used, or no shrink and the size does not fit
    Rows,      // the list is empty or cannot be read to its end
    Write,     // the file cannot be written
    Companion, // the file to be committed with it cannot be written; cause says why
    TooLarge,  // the document would pass what a PDF file can hold
    Stopped,   // a signal stopped the run
};

struct SheetResult {
    SheetFailure failure = SheetFailure::None; // with any failure no file was written
    std::string message;                       // why, for a failure but Stopped
    std::error_code cause;                     // with Companion
    int signal = 0;                            // with Stopped
    long stoppedRow = 0;  // with Stopped and TooLarge: the row it stopped in, or before
    LabelPlace stoppedAt; // and the label it stopped before
    long rows = 0;
    long blankRows = 0; // rows whose labels were left blank
    long labels = 0;    // labels printed
    long sheets = 0;
    int smallestPointSize = 0; // the bar codes' point sizes as set; 0 when none was
    int largestPointSize = 0;
};

// The columns of a CSV file that a sheet's rows take: a row's own number, add-on, type,
// height, digits, point size and bar width reduction; a picture's resolution, format and name
// mean nothing on a sheet.
std::span<const rows::Column> SheetColumns();

// Why a value of the request cannot be used; empty when all can. WriteLabelSheets checks them
// first too.
std::string CheckSheetRequest(const SheetRequest& request);

// Writes the rows' labels as a PDF of label sheets, one row after another, each page as soon as
// it is full, so a run of any length holds one page at a time. A row that cannot be printed
// leaves its labels blank and goes to the report. The document's information names the stock and
// its number of labels and sheets; its pages are named "Sheet 1", "Sheet 2", ... A companion (the
// report) is committed with the PDF: both files or neither; a failure to write it ends the run.
SheetResult WriteLabelSheets(const SheetRequest& request, rows::Rows& rows, SheetReport& report,
                             files::AtomicFile* companion = nullptr);

} // namespace stripewell::sheet
