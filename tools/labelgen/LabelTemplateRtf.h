// SPDX-License-Identifier: MIT
#pragma once

#include "labels/LabelStock.h"

#include <string>

namespace stripewell::labelgen {

// An RTF document for one US Letter label stock: page margins at the sheet's margins and one
// table whose cells lie exactly over the labels, each with an empty centred paragraph to paste
// a bar code into. Gaps between labels are narrow empty cells or rows of their own.
std::string LabelTemplateRtf(const labels::LabelSheetLayout& layout);

} // namespace stripewell::labelgen
