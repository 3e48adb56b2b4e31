// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Types.h"
#include "samplepage/PageCanvas.h"

#include <array>
#include <string>

namespace stripewell::samplepage {

// What the sample page shows, read from the main window at the moment of printing; UTF-8.
struct SamplePageInputs {
    std::string numberText;     // the digits as the number box shows them
    std::string supplementText; // the supplement box's digits
    SymbolType type = SymbolType::UpcA;
    SupplementKind supplement = SupplementKind::None;
    std::string dataString; // set in the bar code font in the sample rows
    std::string sampleText; // the sample box's plain text, shown in Arial
    std::string fontFamily;
};

// The page's three lengths in device pixels; every position is a whole multiple of them.
struct SamplePageUnits {
    int line = 0;  // c: the line step, the largest whole number below 1.2 x 12 points
    int tenth = 0; // b: a tenth of an inch across
};

SamplePageUnits SampleUnits(int dotsPerInchX, int dotsPerInchY);

inline constexpr int SampleRowCount = 5;

// The bar code's size in one sample row: 36, 40, 44, 48 and 52 points.
constexpr int SampleRowPointSize(int row) {
    return 36 + 4 * row;
}

// Where the sample rows stand, in device pixels down the page: the top of each row's caption and
// bar code. rowInk is each row's ink (caption and bar code together) measured from that top.
// A row stands at its own line (23, 27, 31, 36 and 41 line steps down) when its ink clears the
// ink of the row above; otherwise a small gap below that ink, so tall bars never run into the
// next row. When that would carry the last row past the printable height the gaps narrow, and
// when even that is not enough the rows move up from the bottom.
std::array<int, SampleRowCount> SampleRowTops(const SamplePageUnits& units,
                                              const std::array<TextInk, SampleRowCount>& rowInk,
                                              int printableHeight);

// "UPC-A" or "UPC-E", with " with 2 digit supplemental code" or " with 5 digit supplemental
// code" after it when there is a supplement.
std::string SampleTypeText(SymbolType type, SupplementKind supplement);

// The maker's details and the web domains, as this build was configured.
struct MakerDetails {
    std::string name;
    std::string address;
    std::string phone;
    std::string fax;
    std::string webAddresses;    // two addresses, separated by a comma and a space
    std::string numberingDomain; // where UPC numbers are bought
    std::string shopDomain;
};

const MakerDetails& Maker();

// Draws the page: the maker's header, the note on UPC numbers, the block that describes the bar
// code and the bar code at 36, 40, 44, 48 and 52 points, each with its caption.
void DrawSamplePage(const SamplePageInputs& inputs, PageCanvas& canvas);

// One document with the page, under an empty title. False when the device could not finish it.
bool PrintSamplePage(const SamplePageInputs& inputs, PageCanvas& canvas);

} // namespace stripewell::samplepage
