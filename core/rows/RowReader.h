// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/MakeBarCode.h"
#include "encoding/Refusal.h"
#include "formats/PictureFormat.h"
#include "formats/Resolution.h"
#include "rows/Columns.h"
#include "rows/Csv.h"
#include "sizes/BarWidthReduction.h"

#include <atomic>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace stripewell::rows {

// What a row asks for: the command's defaults, with what the row's cells choose instead.
struct RowValues {
    MakeInputs inputs; // the number and add-on from the row
    formats::ExportResolution resolution = formats::DefaultExportResolution;
    formats::PictureFormat format = formats::DefaultPictureFormat;
    std::string name; // as the cell holds it; empty when the row gives none
    sizes::BarWidthReduction barWidthReduction;
    std::string text; // the text column's, when one was asked for
};

// Why a row cannot be made: Make's refusal of its number or add-on, with its facts, or what is
// wrong with the row itself ("invalid type 'Q' (expected A or E)").
struct RowRefusal {
    Refusal make;
    std::string problem;

    explicit operator bool() const { return static_cast<bool>(make) || !problem.empty(); }
};

struct Row {
    long number = 0; // from 1, blank lines not counted
    RowValues values;
    RowRefusal refusal; // set when the row cannot be made
};

enum class RowRead {
    Row,  // the next row, possibly one that cannot be made
    End,  // the rows are over
    Stop, // the rows cannot be read on, or a stop was asked for: Problem() says why
};

// How rows are written.
enum class RowForm {
    Csv,     // a header row naming the columns, then a record a row
    Numbers, // one number a line, each with an optional + and add-on: 71234567890+54495
};

struct RowSource {
    RowForm form = RowForm::Csv;
    char separator = CsvReader::Sniffed; // a CSV file's; the header row's unless given
    std::string_view command;            // as the messages name who reads the rows: "batch"
    std::span<const Column> used;        // the columns the command takes; others are ignored
    std::string textColumn; // a column whose text each row carries, any column; empty: none
    const std::atomic<int>* stop = nullptr; // ends a record being read once it holds a signal
};

// Where rows come from, one at a time.
class Rows {
public:
    virtual ~Rows() = default;
    virtual RowRead Next(Row& row) = 0;
    // Why the rows stopped; empty unless Next gave Stop.
    virtual const std::string& Problem() const = 0;
};

// One row: a number given on the command line.
class OneRow final : public Rows {
public:
    explicit OneRow(RowValues values)
        : m_values(std::move(values)) {}
    RowRead Next(Row& row) override;
    const std::string& Problem() const override { return m_problem; }

private:
    RowValues m_values;
    bool m_given = false;
    std::string m_problem;
};

// Reads rows one at a time, never going back in the input, so that a pipe reads as a file does;
// holds one record of bounded size.
class RowReader final : public Rows {
public:
    RowReader(std::istream& in, RowSource source, RowValues defaults);

    // A CSV file's header, before the first row; a list has none. Why no row can be read when
    // it cannot be, to be said after the input's name: " is empty: it needs a header row", or
    // ": the header has no 'number' column (...)".
    std::string ReadHeader();

    // The header's fields that name no column the command takes, each quoted: "'price'".
    const std::vector<std::string>& Ignored() const { return m_ignored; }

    RowRead Next(Row& row) override;
    const std::string& Problem() const override { return m_problem; }

private:
    std::string ReadValues(const std::vector<std::string>& fields, RowValues& values) const;

    CsvReader m_reader;
    RowSource m_source;
    RowValues m_defaults;
    std::vector<std::optional<Column>> m_columns; // what each field of a record holds
    std::optional<std::size_t> m_textField;
    std::vector<std::string> m_ignored;
    std::vector<std::string> m_fields;
    long m_rows = 0;
    bool m_stopped = false;
    std::string m_problem;
};

// How messages name the rows' input: "the CSV file \"labels.csv\"", "the numbers on standard
// input" for "-".
std::string InputName(RowForm form, std::string_view input);

// Why the rows' input cannot be read, error being the errno of opening it: "\"rows\" is a folder,
// not a CSV file" (EISDIR; "standard input is a folder, ..." for "-"), or "cannot read the CSV
// file \"x.csv\": No such file or directory".
std::string UnreadableInput(RowForm form, std::string_view input, int error);

// The warning for a header's columns that the command does not use; empty when there are none.
std::string IgnoredColumnsWarning(const RowReader& reader, RowForm form, std::string_view input,
                                  std::string_view command);

// A number as NUMBER or a list's line gives it, with an optional + and add-on: the number and
// add-on set in the inputs (the add-on's kind as AddOnKind tells it); why not when it holds more
// than one +.
std::string TakeNumber(std::string_view text, MakeInputs& inputs);

// A list line's add-on or a sup cell without its kind: its digits tell, 2 or fewer a 2-digit
// add-on, more a 5-digit one; the kind a command gives every row wins.
SupplementKind AddOnKind(std::string_view addOn, SupplementKind given);

} // namespace stripewell::rows
