// SPDX-License-Identifier: MIT
#include "rows/Columns.h"

#include "encoding/MakeBarCode.h"
#include "formats/PictureFormat.h"
#include "formats/Resolution.h"

#include <array>

namespace stripewell::rows {

namespace {

std::string Text(std::string_view text) {
    return std::string(text);
}

constexpr std::array<SupKindWord, 3> SupKinds = {{
    {SupplementKind::None, "none"},
    {SupplementKind::TwoDigit, "2"},
    {SupplementKind::FiveDigit, "5"},
}};

// clang-format off
constexpr std::array<ColumnRow, 11> Columns = {{
    {Column::Type, "type", "{types}: UPC-A or UPC-E", [] { return Text(Name(DefaultSymbolType)); }},
    {Column::Number, "number",
     "the UPC number; the one column a CSV file must have. Give the column the text format in a "
     "spreadsheet, or it drops the number's leading zeros (a row's error says when it looks so)",
     nullptr},
    {Column::SupKind, "sup_kind",
     "{sup-kinds}: the supplemental code's digits; when it is empty, a sup's own digits tell",
     [] { return Text(SupKinds.front().name); }},
    {Column::Sup, "sup", "the supplemental code", nullptr},
    {Column::Height, "height", "{heights}: the bar height", [] { return Text(Name(DefaultBarHeight)); }},
    {Column::Hr, "hr", "1 or 0: UPC-A with or without the human-readable digits",
     [] { return Text(MakeInputs{}.HumanReadable ? "1" : "0"); }},
    {Column::PointSize, "point_size", "the point size, a whole number from 1",
     [] { return Text(DefaultPointSize); }},
    {Column::Resolution, "resolution", "{resolutions}",
     [] { return Text(formats::Resolution(formats::DefaultExportResolution).stored); }},
    {Column::Format, "format", "{formats}",
     [] { return Text(formats::FormatRow(formats::DefaultPictureFormat).commandWord); }},
    {Column::Name, "name",
     "the picture's file name in DIR; its extension is always set to the format's",
     [] { return Text("the row's 12-digit UPC-A number, its check digit included"); }},
    {Column::BarWidthReduction, "bar_width_reduction",
     "as --bar-width-reduction, for this row", [] { return Text("--bar-width-reduction's"); }},
}};
// clang-format on

constexpr bool InColumnOrder() {
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        if (static_cast<std::size_t>(Columns[i].column) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InColumnOrder(), "the column table is in the order of Column");

} // namespace

std::span<const ColumnRow> ColumnTable() {
    return Columns;
}

const ColumnRow& ColumnOf(Column column) {
    return Columns[static_cast<std::size_t>(column)];
}

std::span<const SupKindWord> SupKindWords() {
    return SupKinds;
}

} // namespace stripewell::rows
