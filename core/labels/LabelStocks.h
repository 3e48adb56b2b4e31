// SPDX-License-Identifier: MIT
#pragma once

#include "labels/LabelStock.h"

#include <optional>
#include <string>
#include <string_view>

namespace stripewell::labels {

// A stock we supply a template for: its number ("5160"), its template's name without the
// extension ("kv060") and where its labels sit.
struct LabelStock {
    std::string_view number;
    std::string_view templateName;
    std::string_view size;
    const labels::LabelSheetLayout* layout = nullptr;

    int perSheet() const { return layout->columns * layout->rows; }
};

// The stock that a number ("5160", "Avery 5160") or a template name ("kv060", "kv060.rtf")
// names, letters in any case; nothing for the custom row or a name of no stock.
std::optional<LabelStock> FindLabelStock(std::string_view name);

// The stocks' numbers as a message lists them: "5167, 6570, ... or 5164".
std::string LabelStockChoices();

// The table of stocks, one a line under a heading, for a listing: number, template, label size
// in inches, labels per sheet as columns x rows.
std::string LabelStockList();

} // namespace stripewell::labels
