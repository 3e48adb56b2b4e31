// SPDX-License-Identifier: MIT
#include "labels/LabelTemplatePath.h"

#include "labels/LabelStock.h"

namespace stripewell::labels {

namespace {

const LabelTemplateRow& CustomRow() {
    return LabelTemplateTable.back();
}

} // namespace

LabelTemplatePlace LocateLabelTemplate(std::size_t row, std::string_view folder) {
    const LabelTemplateRow& chosen =
        row + 1 < LabelTemplateTable.size() ? LabelTemplateTable[row] : CustomRow();
    LabelTemplatePlace place;
    place.fileName = std::string(chosen.file);
    place.folder = std::string(folder);
    place.path = place.folder + '/' + place.fileName;
    return place;
}

std::string MissingLabelTemplateMessage(const LabelTemplatePlace& place) {
    if (place.fileName == CustomRow().file) {
        return "You have not yet defined a custom template. Make your\nown label template, name "
               "the file custom.rtf, and place\nthis file in the:\n" +
               place.folder + " folder.";
    }
    return "The label template " + place.fileName + " is missing from the folder\n" + place.folder +
           "\nPlease re-install this product.";
}

} // namespace stripewell::labels
