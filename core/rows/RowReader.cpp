// SPDX-License-Identifier: MIT
#include "rows/RowReader.h"

#include "encoding/CleanDigits.h"
#include "encoding/PointSize.h"
#include "text/Lists.h"
#include "text/SingleLine.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

namespace stripewell::rows {

namespace {

std::string Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

bool IsBlank(const std::vector<std::string>& fields) {
    return fields.size() == 1 && Trimmed(fields[0]).empty();
}

std::string BadValue(Column column, std::string_view value, std::string_view expected) {
    return "invalid " + std::string(ColumnOf(column).name) + " '" + Echoed(value) + "' (expected " +
           std::string(expected) + ")";
}

} // namespace

SupplementKind AddOnKind(std::string_view addOn, SupplementKind given) {
    if (given != SupplementKind::None) {
        return given;
    }
    return CleanDigits(addOn).size() <= 2 ? SupplementKind::TwoDigit : SupplementKind::FiveDigit;
}

std::string InputName(RowForm form, std::string_view input) {
    const std::string what = form == RowForm::Numbers ? "numbers" : "CSV";
    return input == "-" ? "the " + what + " on standard input"
                        : "the " + what + " file \"" + SingleLine(input) + "\"";
}

std::string UnreadableInput(RowForm form, std::string_view input, int error) {
    const std::string what = form == RowForm::Numbers ? "numbers file" : "CSV file";
    if (error == EISDIR) {
        return (input == "-" ? std::string("standard input") : "\"" + SingleLine(input) + "\"") +
               " is a folder, not a " + what;
    }
    return "cannot read the " + what + " \"" + SingleLine(input) + "\": " + std::strerror(error);
}

std::string IgnoredColumnsWarning(const RowReader& reader, RowForm form, std::string_view input,
                                  std::string_view command) {
    const std::vector<std::string>& ignored = reader.Ignored();
    if (ignored.empty()) {
        return {};
    }
    return "warning: " + InputName(form, input) + ": ignoring the column" +
           (ignored.size() == 1 ? " " : "s ") +
           ListOf(std::vector<std::string_view>(ignored.begin(), ignored.end()), " and ") +
           ", which " + std::string(command) + " does not use";
}

std::string TakeNumber(std::string_view text, MakeInputs& inputs) {
    const std::size_t plus = text.find('+');
    if (plus == std::string_view::npos) {
        inputs.NumberText = std::string(text);
        return {};
    }
    const std::string_view addOn = text.substr(plus + 1);
    if (addOn.find('+') != std::string_view::npos) {
        return "a number holds at most one + and add-on";
    }
    inputs.NumberText = std::string(text.substr(0, plus));
    inputs.Supplement = AddOnKind(addOn, inputs.Supplement);
    inputs.SupplementText = std::string(addOn);
    return {};
}

RowRead OneRow::Next(Row& row) {
    if (m_given) {
        return RowRead::End;
    }
    m_given = true;
    row = {};
    row.number = 1;
    row.values = m_values;
    return RowRead::Row;
}

RowReader::RowReader(std::istream& in, RowSource source, RowValues defaults)
    : m_reader(in, source.form == RowForm::Numbers ? '+' : source.separator)
    , m_source(std::move(source))
    , m_defaults(std::move(defaults)) {
    m_reader.StopWhen(m_source.stop);
    if (m_source.form == RowForm::Numbers) {
        // A list of numbers reads as records whose fields "+" separates, without a header; a
        // double quote is a character like any other.
        m_reader.TakeQuotesAsText();
        m_columns = {Column::Number, Column::Sup};
    }
}

std::string RowReader::ReadHeader() {
    if (m_source.form == RowForm::Numbers) {
        return {};
    }
    bool blankLines = false;
    for (;;) {
        const CsvRead read = m_reader.Next(m_fields);
        if (read == CsvRead::End) {
            return blankLines ? " has no header row, only blank lines"
                              : " is empty: it needs a header row";
        }
        if (read != CsvRead::Record) {
            return ": " + m_reader.Problem();
        }
        if (!IsBlank(m_fields)) {
            break;
        }
        blankLines = true;
    }
    const std::string textColumn = Trimmed(m_source.textColumn);
    std::set<Column> seen;
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        const std::string name = Trimmed(m_fields[i]);
        // The text may come from any column, the number's and the add-on's included.
        if (!textColumn.empty() && SameIgnoringCase(name, textColumn)) {
            if (m_textField) {
                return ": column '" + Echoed(name) + "' appears twice in the header";
            }
            m_textField = i;
        }
        const ColumnRow* found = FindByName(ColumnTable(), name, true);
        const bool used = found != nullptr &&
                          std::ranges::find(m_source.used, found->column) != m_source.used.end();
        if (found != nullptr && !seen.insert(found->column).second) {
            return ": column '" + std::string(found->name) + "' appears twice in the header";
        }
        if (!used && !(m_textField == i)) {
            m_ignored.push_back("'" + Echoed(m_fields[i]) + "'");
        }
        m_columns.push_back(used ? std::optional(found->column) : std::nullopt);
    }
    if (!seen.contains(Column::Number)) {
        std::string names;
        for (const std::string& name : m_ignored) {
            names += (names.empty() ? " (it has " : ", ") + name;
        }
        std::vector<std::string_view> reads;
        for (const Column column : m_source.used) {
            reads.push_back(ColumnOf(column).name);
        }
        return ": the header has no 'number' column" + names + (names.empty() ? " (" : "; ") +
               "the columns " + std::string(m_source.command) + " reads: " + ListOf(reads, ", ") +
               ")";
    }
    if (!textColumn.empty() && !m_textField) {
        return ": the header has no column '" + Echoed(textColumn) + "' for the text";
    }
    return {};
}

RowRead RowReader::Next(Row& row) {
    if (m_stopped) {
        return RowRead::Stop;
    }
    for (;;) {
        const CsvRead read = m_reader.Next(m_fields);
        if (read == CsvRead::End) {
            return RowRead::End;
        }
        if (read == CsvRead::Unclosed || read == CsvRead::Unreadable || read == CsvRead::Stopped) {
            m_problem = m_reader.Problem();
            m_stopped = true;
            return RowRead::Stop;
        }
        if (read == CsvRead::Record && IsBlank(m_fields)) {
            continue;
        }
        row = {};
        row.number = ++m_rows;
        row.values = m_defaults;
        if (read == CsvRead::TooLarge) {
            row.refusal.problem = m_reader.Problem();
        } else if (m_source.form == RowForm::Numbers && m_fields.size() > 2) {
            row.refusal.problem = "a line holds a number and at most one + and add-on";
        } else {
            row.refusal.problem = ReadValues(m_fields, row.values);
        }
        return RowRead::Row;
    }
}

std::string RowReader::ReadValues(const std::vector<std::string>& fields, RowValues& values) const {
    const bool list = m_source.form == RowForm::Numbers;
    if (!list && fields.size() != m_columns.size()) {
        return "the row has " + std::to_string(fields.size()) + " fields, the header " +
               std::to_string(m_columns.size());
    }
    MakeInputs& inputs = values.inputs;
    std::optional<std::string> supKind;
    std::string sup;
    if (m_textField) {
        values.text = Trimmed(fields[*m_textField]);
    }
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (!m_columns[i]) {
            continue;
        }
        const std::string value = Trimmed(fields[i]);
        if (value.empty() && *m_columns[i] != Column::Number) {
            continue; // the command's default
        }
        switch (*m_columns[i]) {
        case Column::Type:
            if (const auto* type = FindByName(SymbolTypeTable, value, true)) {
                inputs.Symbol = type->type;
            } else {
                return BadValue(Column::Type, value, Choices(SymbolTypeTable));
            }
            break;
        case Column::Number:
            inputs.NumberText = value;
            break;
        case Column::SupKind:
            supKind = value;
            break;
        case Column::Sup:
            sup = value;
            break;
        case Column::Height:
            if (const auto* height = FindByName(BarHeightTable, value, true)) {
                inputs.Height = height->height;
            } else {
                return BadValue(Column::Height, value, "one of " + Choices(BarHeightTable));
            }
            break;
        case Column::Hr:
            if (value != "0" && value != "1") {
                return BadValue(Column::Hr, value, "1 or 0");
            }
            inputs.HumanReadable = value == "1";
            break;
        case Column::PointSize:
            if (const std::optional<int> pointSize = ParsePointSize(value)) {
                inputs.PointSize = pointSize;
            } else {
                return BadValue(Column::PointSize, value, PointSizeForm);
            }
            break;
        case Column::Resolution:
            if (const auto resolution = formats::ResolutionFromText(value)) {
                values.resolution = *resolution;
            } else {
                return BadValue(Column::Resolution, value, formats::ResolutionChoices());
            }
            break;
        case Column::Format:
            if (const auto format = formats::FormatFromCommandWord(value)) {
                values.format = *format;
            } else {
                return BadValue(Column::Format, value, formats::FormatChoices());
            }
            break;
        case Column::Name:
            values.name = fields[i];
            break;
        case Column::BarWidthReduction:
            if (const auto reduction = sizes::ParseBarWidthReduction(value)) {
                values.barWidthReduction = *reduction;
            } else {
                return BadValue(Column::BarWidthReduction, value, sizes::BarWidthReductionForm);
            }
            break;
        }
    }
    if (supKind) {
        const SupKindWord* kind = FindByName(SupKindWords(), *supKind, true);
        if (kind == nullptr) {
            return BadValue(Column::SupKind, *supKind, Choices(SupKindWords()));
        }
        if (kind->kind == SupplementKind::None && !sup.empty()) {
            return "a sup is given but sup_kind is none";
        }
        inputs.Supplement = kind->kind;
        inputs.SupplementText = sup;
    } else if (!sup.empty()) {
        inputs.Supplement = AddOnKind(sup, m_defaults.inputs.Supplement);
        inputs.SupplementText = sup;
    }
    return {};
}

} // namespace stripewell::rows
