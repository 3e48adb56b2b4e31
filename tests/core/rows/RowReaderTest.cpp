// SPDX-License-Identifier: MIT
#include "rows/RowReader.h"

#include <array>
#include <gtest/gtest.h>
#include <sstream>
#include <vector>

namespace stripewell::rows {
namespace {

constexpr std::array Every = {
    Column::Type,   Column::Number, Column::SupKind,           Column::Sup,
    Column::Height, Column::Hr,     Column::PointSize,         Column::Resolution,
    Column::Format, Column::Name,   Column::BarWidthReduction,
};
// What a label sheet takes of a row.
constexpr std::array Labels = {Column::Type,      Column::Number,           Column::SupKind,
                               Column::Sup,       Column::Height,           Column::Hr,
                               Column::PointSize, Column::BarWidthReduction};

RowSource Source(RowForm form, std::span<const Column> used = Every, std::string text = {}) {
    RowSource source;
    source.form = form;
    source.command = "batch";
    source.used = used;
    source.textColumn = std::move(text);
    return source;
}

// Each row as "N: number+add-on (kind) text", or "N: why".
std::vector<std::string> Read(RowReader& reader) {
    std::vector<std::string> read;
    Row row;
    for (RowRead next; (next = reader.Next(row)) == RowRead::Row;) {
        const MakeInputs& in = row.values.inputs;
        std::string line = std::to_string(row.number) + ": ";
        if (row.refusal) {
            line += row.refusal.problem;
        } else {
            line += in.NumberText;
            if (in.Supplement != SupplementKind::None) {
                line += "+" + in.SupplementText + " (" + std::string(Name(in.Supplement)) + ")";
            }
            line += row.values.text.empty() ? "" : " " + row.values.text;
        }
        read.push_back(line);
    }
    return read;
}

// One number a line, with an optional + and add-on, whose digits tell its kind unless the
// command gives one; blank lines are no rows, and rows are counted without them. A line too long
// is a row that failed; the list goes on after it.
TEST(RowReader, AListHasOneNumberALineWithAnOptionalAddOn) {
    std::istringstream in("\xEF\xBB\xBF"
                          "71234567890\r\n"
                          "\n"
                          "  036000291452+05  \n" +
                          std::string(CsvReader::MaxRecordBytes + 1, '7') +
                          "\n"
                          "\t\n"
                          "4252614+54495\r"
                          "71234567890+1+2\n"
                          "\"71234567890\"");
    RowReader reader(in, Source(RowForm::Numbers), {});
    EXPECT_EQ(reader.ReadHeader(), "") << "a list has none";
    EXPECT_EQ(Read(reader), (std::vector<std::string>{
                                "1: 71234567890", "2: 036000291452+05 (2 digit)",
                                "3: the record on line 4 is longer than 1000000 bytes",
                                "4: 4252614+54495 (5 digit)",
                                "5: a line holds a number and at most one + and add-on",
                                "6: \"71234567890\"" /* a quote is a character like any other */}));

    // The kind the command gives every row wins over the digits.
    std::istringstream given("71234567890+05\n");
    RowValues defaults;
    defaults.inputs.Supplement = SupplementKind::FiveDigit;
    RowReader five(given, Source(RowForm::Numbers), defaults);
    EXPECT_EQ(Read(five), std::vector<std::string>{"1: 71234567890+05 (5 digit)"});
}

// The header names the columns in any order and case; the text may come from any column, the
// number's too; columns the command does not take are listed, for a warning; a record too large
// or of the wrong length fails its row only, and a quote never closed stops the rows, for good.
TEST(RowReader, TheHeaderNamesTheColumnsAndTheTextColumn) {
    std::istringstream in("\n"
                          "sku, Number ,SUP,Product Name,name\n"
                          "a1,71234567890, 54495, Widget ,x\n"
                          "\n"
                          "a2,4252614,,\"Gadget, large\",y\n" +
                          std::string(CsvReader::MaxFields + 1, ',') +
                          "\n"
                          "a3,036000291452\n"
                          "a4,\"never closed\n");
    RowReader reader(in, Source(RowForm::Csv, Labels, "product name"), {});
    ASSERT_EQ(reader.ReadHeader(), "");
    EXPECT_EQ(reader.Ignored(), (std::vector<std::string>{"'sku'", "'name'"}));
    EXPECT_EQ(Read(reader), (std::vector<std::string>{
                                "1: 71234567890+54495 (5 digit) Widget",
                                "2: 4252614 Gadget, large",
                                "3: the record on line 6 has more than 512 fields",
                                "4: the row has 2 fields, the header 5",
                            }));
    Row row;
    EXPECT_EQ(reader.Next(row), RowRead::Stop);
    EXPECT_EQ(reader.Problem(), "a quoted field opened on line 8 is never closed");
    EXPECT_EQ(reader.Next(row), RowRead::Stop) << "stays stopped";

    std::istringstream own("number\n71234567890\n");
    RowReader text(own, Source(RowForm::Csv, Labels, "NUMBER"), {});
    ASSERT_EQ(text.ReadHeader(), "");
    EXPECT_EQ(Read(text), std::vector<std::string>{"1: 71234567890 71234567890"});
}

// A header that cannot be used stops the rows before the first, saying why after the input's
// name.
TEST(RowReader, AHeaderWithoutTheColumnsItNeedsStops) {
    const struct {
        std::string csv;
        std::string textColumn;
        std::string problem;
    } cases[] = {
        {"", "", " is empty: it needs a header row"},
        {"\n \n", "", " has no header row, only blank lines"},
        {"upc,name\n71234567890,x\n", "",
         ": the header has no 'number' column (it has 'upc'; the columns batch reads: type, "
         "number, sup_kind, sup, height, hr, point_size, resolution, format, name, "
         "bar_width_reduction)"},
        {"number,name\n", "title", ": the header has no column 'title' for the text"},
        {"number,sup,NUMBER\n", "", ": column 'number' appears twice in the header"},
        {"number,name,Name\n", "name", ": column 'Name' appears twice in the header"},
        {"\"number\n", "", ": a quoted field opened on line 1 is never closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        std::istringstream in(c.csv);
        RowReader reader(in, Source(RowForm::Csv, Every, c.textColumn), {});
        EXPECT_EQ(reader.ReadHeader(), c.problem);
    }
}

// The cells choose over the command's values; an empty cell takes the command's; a cell that
// names nothing fails its row, with what the column takes.
TEST(RowReader, CellsChooseOverTheCommandsValues) {
    std::istringstream in(
        "number,type,height,hr,point_size,resolution,format,name,bar_width_reduction,sup_kind,sup\n"
        "71234567890,,,,,,,,,,\n"
        "4252614,e,a,0,36,300,SVG,label,0.03 MM,2,05\n"
        "71234567890,,,1,,,,,,,12\n"
        "71234567890,,,,,,,,,none,12\n"
        "71234567890,Q,,,,,,,,,\n"
        "71234567890,,F,,,,,,,,\n"
        "71234567890,,,2,,,,,,,\n"
        "71234567890,,,,0,,,,,,\n"
        "71234567890,,,,,72,,,,,\n"
        "71234567890,,,,,,tiff,,,,\n"
        "71234567890,,,,,,,,4,,\n"
        "71234567890,,,,,,,,,7,\n");
    RowValues defaults;
    defaults.inputs.Height = BarHeight::C;
    defaults.inputs.HumanReadable = false;
    defaults.inputs.PointSize = 60;
    defaults.format = formats::PictureFormat::Gif;
    RowReader reader(in, Source(RowForm::Csv), defaults);
    ASSERT_EQ(reader.ReadHeader(), "");
    Row row;
    ASSERT_EQ(reader.Next(row), RowRead::Row);
    EXPECT_FALSE(row.refusal);
    EXPECT_EQ(row.values.inputs.Height, BarHeight::C);
    EXPECT_FALSE(row.values.inputs.HumanReadable);
    EXPECT_EQ(row.values.inputs.PointSize, 60);
    EXPECT_EQ(row.values.format, formats::PictureFormat::Gif);
    ASSERT_EQ(reader.Next(row), RowRead::Row);
    EXPECT_FALSE(row.refusal) << row.refusal.problem;
    EXPECT_EQ(row.values.inputs.Symbol, SymbolType::UpcE);
    EXPECT_EQ(row.values.inputs.Height, BarHeight::A);
    EXPECT_EQ(row.values.inputs.PointSize, 36);
    EXPECT_EQ(row.values.resolution, formats::ExportResolution::Dpi300);
    EXPECT_EQ(row.values.format, formats::PictureFormat::Svg);
    EXPECT_EQ(row.values.name, "label");
    EXPECT_EQ(row.values.barWidthReduction,
              (sizes::BarWidthReduction{0.03, units::Unit::Millimetres}));
    EXPECT_EQ(row.values.inputs.Supplement, SupplementKind::TwoDigit);
    EXPECT_EQ(row.values.inputs.SupplementText, "05");
    ASSERT_EQ(reader.Next(row), RowRead::Row);
    EXPECT_TRUE(row.values.inputs.HumanReadable);
    EXPECT_EQ(row.values.inputs.Supplement, SupplementKind::TwoDigit) << "the digits tell";
    const std::vector<std::string> failed = Read(reader);
    EXPECT_EQ(failed,
              (std::vector<std::string>{
                  "4: a sup is given but sup_kind is none",
                  "5: invalid type 'Q' (expected A, E, EAN13, EAN8, ISBN or ISSN)",
                  "6: invalid height 'F' (expected one of A, B, C, D or E)",
                  "7: invalid hr '2' (expected 1 or 0)",
                  "8: invalid point_size '0' (expected a whole number of points, at least 1)",
                  "9: invalid resolution '72' (expected 300, 600, 900 or 1200)",
                  "10: invalid format 'tiff' (expected bmp, gif, jpg, png, svg or pdf)",
                  "11: invalid bar_width_reduction '4' (expected 0, or an amount with a "
                  "unit, mm, mil, in, px or % of a bar module, such as 0.03mm or 2px)",
                  "12: invalid sup_kind '7' (expected none, 2 or 5)",
              }));
}

// The number a command line gives: an optional + and add-on, as a list's line has it.
TEST(RowReader, ANumberTakesItsAddOnAfterAPlus) {
    const struct {
        const char* text;
        SupplementKind given;
        const char* number;
        SupplementKind kind;
        const char* addOn;
        const char* problem;
    } cases[] = {
        {"71234567890", SupplementKind::None, "71234567890", SupplementKind::None, "", ""},
        {"71234567890+54495", SupplementKind::None, "71234567890", SupplementKind::FiveDigit,
         "54495", ""},
        {"71234567890+05", SupplementKind::None, "71234567890", SupplementKind::TwoDigit, "05", ""},
        {"71234567890+05", SupplementKind::FiveDigit, "71234567890", SupplementKind::FiveDigit,
         "05", ""},
        {"71234567890+", SupplementKind::None, "71234567890", SupplementKind::TwoDigit, "", ""},
        {"71234567890+1+2", SupplementKind::None, "", SupplementKind::None, "",
         "a number holds at most one + and add-on"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        MakeInputs inputs;
        inputs.Supplement = c.given;
        EXPECT_EQ(TakeNumber(c.text, inputs), c.problem);
        if (*c.problem == 0) {
            EXPECT_EQ(inputs.NumberText, c.number);
            EXPECT_EQ(inputs.Supplement, c.kind);
            EXPECT_EQ(inputs.SupplementText, c.addOn);
        }
    }
}

} // namespace
} // namespace stripewell::rows
