// SPDX-License-Identifier: MIT
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace stripewell::labels {

// The template a label dialog choice opens. row is the index in LabelTemplateTable of the
// first selected size; any row past the supplied stocks means the user's own "custom.rtf".
// folder is the documents subfolder without a final separator; it is the text the messages
// show and the working folder the template opens in.
struct LabelTemplatePlace {
    std::string fileName;
    std::string folder;
    std::string path;
};

LabelTemplatePlace LocateLabelTemplate(std::size_t row, std::string_view folder);

// What the dialog says when the template is not there.
std::string MissingLabelTemplateMessage(const LabelTemplatePlace& place);

inline constexpr std::string_view PasteExplanation =
    "To add your bar code to a label, place\nthe cursor in any label on the form,\nthen on the "
    "menu bar click on Edit, Paste\nor just enter a Ctrl-V.";

} // namespace stripewell::labels
