// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace stripewell::labels {

inline constexpr int TwipsPerInch = 1440;

// Inches to twips, rounded to the nearest: the published thirds of an inch come out whole.
constexpr int Twips(double inches) {
    return static_cast<int>(inches * TwipsPerInch + (inches < 0 ? -0.5 : 0.5));
}

inline constexpr int LetterWidth = Twips(8.5);
inline constexpr int LetterHeight = Twips(11);

// Where the labels of a US Letter stock sit, in twips. Column and row pitch run from one
// label's edge to the next one's; the difference to the label's size is the gap between them.
struct LabelSheetLayout {
    int columns;
    int rows;
    int labelWidth;
    int labelHeight;
    int topMargin;
    int sideMargin;
    int columnPitch;
    int rowPitch;
};

// One row of the label dialog: the texts it shows in its three columns, the template it opens
// and, for the templates we supply, the stock they are laid out for.
struct LabelTemplateRow {
    std::string_view radio;
    std::string_view size;
    std::string_view perSheet;
    std::string_view labelNumber;
    std::string_view file;
    std::optional<LabelSheetLayout> layout;
};

// The label stocks are the Avery layouts on US Letter, as Avery publishes them and the glabels
// project records them. Where the two disagree we follow Avery: 5160 has 3/16 inch side margins
// and 1/8 inch gaps (glabels: 5/32 and 5/32, which puts the third column 1/32 inch too far
// right), and 5163 is centred at 5/32 inch like the other 4 inch two-column stocks (glabels:
// 0.1625, leaving 0.15 on the right). 6570 and 5197 follow glabels, for which we found no Avery
// figures: 6570 is 1/2 inch in from the left at a pitch of 1 15/16 (glabels' 1.938), so its right
// margin is 7/16; 5197 has 3/16 inch margins and 1/8 inch gaps.
inline constexpr std::array<LabelTemplateRow, 9> LabelTemplateTable = {{
    {"L1", "1.75 x 0.50", "80", "5167", "kv167.rtf",
     LabelSheetLayout{4, 20, Twips(1.75), Twips(0.5), Twips(0.5), Twips(0.28125), Twips(2.0625),
                      Twips(0.5)}},
    {"L2", "1.75 x 1.25", "32", "6570", "kv570.rtf",
     LabelSheetLayout{4, 8, Twips(1.75), Twips(1.25), Twips(0.5), Twips(0.5), Twips(1.9375),
                      Twips(1.25)}},
    {"L3", "2.625 x 1.00", "30", "5160", "kv060.rtf",
     LabelSheetLayout{3, 10, Twips(2.625), Twips(1.0), Twips(0.5), Twips(0.1875), Twips(2.75),
                      Twips(1.0)}},
    {"L4", "4.00 x 1.00", "20", "5161", "kv161.rtf",
     LabelSheetLayout{2, 10, Twips(4.0), Twips(1.0), Twips(0.5), Twips(0.15625), Twips(4.1875),
                      Twips(1.0)}},
    {"L5", "4.00 x 1.33", "14", "5162", "kv162.rtf",
     LabelSheetLayout{2, 7, Twips(4.0), Twips(4.0 / 3), Twips(5.0 / 6), Twips(0.15625),
                      Twips(4.1875), Twips(4.0 / 3)}},
    {"L6", "4.00 x 1.50", "12", "5197", "kv197.rtf",
     LabelSheetLayout{2, 6, Twips(4.0), Twips(1.5), Twips(1.0), Twips(0.1875), Twips(4.125),
                      Twips(1.5)}},
    {"L7", "4.00 x 2.00", "10", "5163", "kv163.rtf",
     LabelSheetLayout{2, 5, Twips(4.0), Twips(2.0), Twips(0.5), Twips(0.15625), Twips(4.1875),
                      Twips(2.0)}},
    {"L8", "4.00 x 3.33", "6", "5164", "kv164.rtf",
     LabelSheetLayout{2, 3, Twips(4.0), Twips(10.0 / 3), Twips(0.5), Twips(0.15625), Twips(4.1875),
                      Twips(10.0 / 3)}},
    {"L9", "Custom", "User defined", "---", "custom.rtf", std::nullopt},
}};

// The row of the radio button selected when the dialog is first built.
inline constexpr std::size_t DefaultLabelRow = 3;

} // namespace stripewell::labels
