#pragma once

#include <cstddef>
#include <functional>
#include <istream>
#include <string>
#include <string_view>
#include <vector>

namespace stripewell::sheet {

// One row of a list of labels: the number, its add-on digits (empty for none, or for the
// request's own) and the line of text under the bar code. A row that could not be read holds
// why in problem: its labels are left blank.
struct LabelRecord {
    long row = 0; // as the report names it: the data row or the line of the list, from 1
    std::string number;
    std::string addOn;
    std::string text;
    std::string problem;
};

enum class RowRead {
    Record, // the next row, possibly one that could not be read (problem)
    End,    // the list is over
    Stop,   // the list cannot be read on; Problem() says why
};

// Where the labels' numbers come from, one row at a time.
class LabelRows {
public:
    virtual ~LabelRows() = default;
    virtual RowRead Next(LabelRecord& record) = 0;
    virtual std::string Problem() const { return {}; }
};

// One number, as the command line gives it.
class SingleNumberRows final : public LabelRows {
public:
    SingleNumberRows(std::string number, std::string addOn = {}, std::string text = {});
    RowRead Next(LabelRecord& record) override;

private:
    LabelRecord m_record;
    bool m_given = false;
};

// A plain list: one number a line, blank lines skipped, each row named by its line. Reads one
// line at a time and never holds more than MaxLineBytes of one.
class NumberListRows final : public LabelRows {
public:
    static constexpr std::size_t MaxLineBytes = 1000;

    explicit NumberListRows(std::istream& in)
        : m_in(in) {}
    RowRead Next(LabelRecord& record) override;
    std::string Problem() const override { return m_problem; }

private:
    std::istream& m_in;
    long m_line = 0;
    std::string m_problem;
};

// A table read record by record, such as a CSV file: its first record that is not blank is the
// header, which must name a "number" column and may name a "sup" column (the add-on) and the
// column of the text line; other columns are left alone. Blank records are skipped; the rows
// are numbered from 1 after the header, as batch numbers them.
class TableRows final : public LabelRows {
public:
    enum class Fields {
        Record,   // the next record's fields
        End,      // the table is over
        Unusable, // a record that cannot be used (too large): problem says why, the table goes on
        Stop,     // the table cannot be read on: problem says why
    };
    using NextFields =
        std::function<Fields(std::vector<std::string>& fields, std::string& problem)>;

    // textColumn may be empty: the rows carry no text.
    TableRows(NextFields next, std::string textColumn);
    RowRead Next(LabelRecord& record) override;
    std::string Problem() const override { return m_problem; }

private:
    static constexpr std::size_t NoColumn = static_cast<std::size_t>(-1);

    bool ReadHeader();

    NextFields m_next;
    std::string m_textColumn;
    bool m_headerRead = false;
    std::size_t m_fieldCount = 0;
    std::size_t m_number = 0;
    std::size_t m_addOn = NoColumn;
    std::size_t m_text = NoColumn;
    long m_row = 0;
    std::string m_problem;
    std::vector<std::string> m_fields;
};

} // namespace stripewell::sheet
