// SPDX-License-Identifier: MIT
#include "labels/LabelTemplatePath.h"

#include "labels/LabelStock.h"

#include <gtest/gtest.h>

namespace stripewell::labels {
namespace {

TEST(LabelTemplatePath, EachChoiceFindsItsStocksTemplateInTheFolder) {
    const struct {
        std::size_t row;
        const char* file;
    } cases[] = {
        {0, "kv167.rtf"}, {1, "kv570.rtf"},  {3, "kv161.rtf"},
        {7, "kv164.rtf"}, {8, "custom.rtf"}, {12, "custom.rtf"}, // no choice among L1 to L8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const LabelTemplatePlace place = LocateLabelTemplate(c.row, "/home/u/Documents/Tallon");
        EXPECT_EQ(place.fileName, c.file);
        EXPECT_EQ(place.folder, "/home/u/Documents/Tallon");
        EXPECT_EQ(place.path, "/home/u/Documents/Tallon/" + std::string(c.file));
    }
}

TEST(LabelTemplatePath, TheMissingTemplateMessageNamesWhatIsMissingAndWhere) {
    EXPECT_EQ(MissingLabelTemplateMessage(LocateLabelTemplate(8, "/d/Tallon")),
              "You have not yet defined a custom template. Make your\nown label template, name "
              "the file custom.rtf, and place\nthis file in the:\n/d/Tallon folder.");
    EXPECT_EQ(MissingLabelTemplateMessage(LocateLabelTemplate(2, "/d/Tallon")),
              "The label template kv060.rtf is missing from the folder\n/d/Tallon\nPlease "
              "re-install this product.");
}

} // namespace
} // namespace stripewell::labels
