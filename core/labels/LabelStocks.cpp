// SPDX-License-Identifier: MIT
#include "labels/LabelStocks.h"

#include "text/SingleLine.h"

#include <cstdio>

namespace stripewell::labels {

namespace {

std::string_view WithoutSuffix(std::string_view text, std::string_view suffix) {
    if (text.size() > suffix.size() &&
        SameIgnoringCase(text.substr(text.size() - suffix.size()), suffix)) {
        text.remove_suffix(suffix.size());
    }
    return text;
}

std::string_view WithoutPrefix(std::string_view text, std::string_view prefix) {
    if (text.size() > prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix)) {
        text.remove_prefix(prefix.size());
    }
    return text;
}

LabelStock StockOf(const labels::LabelTemplateRow& row) {
    return {row.labelNumber, WithoutSuffix(row.file, ".rtf"), row.size, &*row.layout};
}

} // namespace

std::optional<LabelStock> FindLabelStock(std::string_view name) {
    while (!name.empty() && name.front() == ' ') {
        name.remove_prefix(1);
    }
    while (!name.empty() && name.back() == ' ') {
        name.remove_suffix(1);
    }
    const std::string_view number = WithoutPrefix(name, "Avery ");
    const std::string_view templateName = WithoutSuffix(name, ".rtf");
    for (const labels::LabelTemplateRow& row : labels::LabelTemplateTable) {
        if (!row.layout) {
            continue;
        }
        const LabelStock stock = StockOf(row);
        if (number == stock.number || SameIgnoringCase(templateName, stock.templateName)) {
            return stock;
        }
    }
    return std::nullopt;
}

std::string LabelStockChoices() {
    std::string choices;
    std::size_t left = 0;
    for (const labels::LabelTemplateRow& row : labels::LabelTemplateTable) {
        left += row.layout ? 1 : 0;
    }
    for (const labels::LabelTemplateRow& row : labels::LabelTemplateTable) {
        if (!row.layout) {
            continue;
        }
        --left;
        choices += row.labelNumber;
        choices += left > 1 ? ", " : left == 1 ? " or " : "";
    }
    return choices;
}

std::string LabelStockList() {
    std::string list = "stock  template  label (in)   labels a sheet\n";
    for (const labels::LabelTemplateRow& row : labels::LabelTemplateTable) {
        if (!row.layout) {
            continue;
        }
        const LabelStock stock = StockOf(row);
        char line[96];
        std::snprintf(line, sizeof line, "%-6.*s %-9.*s %-12.*s %d (%d x %d)\n",
                      static_cast<int>(stock.number.size()), stock.number.data(),
                      static_cast<int>(stock.templateName.size()), stock.templateName.data(),
                      static_cast<int>(stock.size.size()), stock.size.data(), stock.perSheet(),
                      stock.layout->columns, stock.layout->rows);
        list += line;
    }
    return list;
}

} // namespace stripewell::labels
