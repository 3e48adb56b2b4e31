// SPDX-License-Identifier: MIT
#include "grade/ReferenceDecode.h"

#include "encoding/Ean.h"
#include "encoding/QuietZones.h"
#include "encoding/Supplement.h"
#include "encoding/UpcA.h"
#include "encoding/UpcE.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>
#include <vector>

namespace stripewell::grade {

namespace {

// The character sets: A (odd parity) and B (even parity) start with a space, C (the right half
// of UPC-A) with a bar.
enum class CharacterSet { A, B, C };

// Set A's modules, "1" a bar; C is its complement and B that reversed.
constexpr std::array<std::string_view, 10> SetACodes = {
    "0001101", "0011001", "0010011", "0111101", "0100011",
    "0110001", "0101111", "0111011", "0110111", "0001011",
};

// A character as the reference decode tells it: its two distances between similar edges, in
// modules, and the modules of its two bars.
struct CharacterPattern {
    // The digit this pattern decodes to; each digit gets one pattern in each of the three sets.
    int digit = 0;
    CharacterSet set = CharacterSet::A;
    // The width of the first two elements and of the middle two, in modules, each the distance
    // from one edge to the next edge of the same kind.
    int similarEdges[2] = {};
    // The two bars' modules together, used only to tell apart two digits whose similar-edge
    // distances match.
    int barModules = 0;
};

// Counts the lengths of the runs of equal modules. Every code here, and its complement and
// reversal, has exactly four runs, so the array is never overrun; for example "0001101" gives {3,
// 2, 1, 1}.
std::array<int, 4> RunsOf(const std::string& modules) {
    std::array<int, 4> runs{};
    std::size_t run = 0;
    for (std::size_t i = 0; i < modules.size(); ++i) {
        if (i > 0 && modules[i] != modules[i - 1]) {
            ++run;
        }
        ++runs[run];
    }
    return runs;
}

// Builds thirty patterns, three per digit, in digit order. Digit 0 in set A, "0001101", gives runs
// {3, 2, 1, 1}, similar edges {5, 3} and bars 2 + 1 = 3. In set C, "1110010", it gives the same
// edges and bars 3 + 1 = 4. In set B, "0100111", it gives runs {1, 1, 2, 3}, edges {2, 3} and bars
// 1 + 3 = 4.
std::vector<CharacterPattern> MakePatterns() {
    std::vector<CharacterPattern> patterns;
    for (int digit = 0; digit < 10; ++digit) {
        const std::string a(SetACodes[static_cast<std::size_t>(digit)]);
        std::string c = a;
        for (char& m : c) {
            m = m == '1' ? '0' : '1';
        }
        // Set B is set C read right to left, so it has the same bars and spaces in the mirrored
        // order.
        const std::string b(c.rbegin(), c.rend());
        for (const auto& [set, modules] :
             {std::pair{CharacterSet::A, a}, std::pair{CharacterSet::B, b},
              std::pair{CharacterSet::C, c}}) {
            const std::array<int, 4> runs = RunsOf(modules);
            const bool barFirst = modules[0] == '1';
            patterns.push_back({digit,
                                set,
                                {runs[0] + runs[1], runs[1] + runs[2]},
                                barFirst ? runs[0] + runs[2] : runs[1] + runs[3]});
        }
    }
    return patterns;
}

const std::vector<CharacterPattern>& Patterns() {
    // The table is built once, on the first call, and shared by every later read.
    static const std::vector<CharacterPattern> patterns = MakePatterns();
    return patterns;
}

// The outcome of reading one character. When read is false the digit and set mean nothing.
// Decodability is the smallest margin share of the character's measurements, starting at 1.
struct CharacterRead {
    bool read = false;
    int digit = 0;
    CharacterSet set = CharacterSet::A;
    double decodability = 0;
};

// One character of four elements whose first is a bar when barFirst.
CharacterRead ReadCharacter(std::span<const double> widths, bool barFirst) {
    // The widths hold exactly the character's four elements. A character spans seven modules, so
    // its own module is its total width over 7.
    CharacterRead result;
    double width = 0;
    for (const double w : widths) {
        width += w;
    }
    const double module = width / 7;
    int modules[2] = {};
    result.decodability = 1;
    // For a module of 1.0 and a distance of 4.7, nearest is floor(5.2) = 5. The margin is min(4.7
    // − 4.5, 5.5 − 4.7) = 0.2, so the share is 0.2 / 0.5 = 0.4.
    for (int i = 0; i < 2; ++i) {
        const double distance =
            widths[static_cast<std::size_t>(i)] + widths[static_cast<std::size_t>(i) + 1];
        // Thresholds at 1.5, 2.5, 3.5, 4.5 and 5.5 modules of the character's own width.
        const int nearest = static_cast<int>(std::floor(distance / module + 0.5));
        // No character has a similar-edge distance outside 2 to 5 modules, so such a character
        // fails with read still false.
        if (nearest < 2 || nearest > 5) {
            return result;
        }
        modules[i] = nearest;
        const double margin =
            std::min(distance - (nearest - 0.5) * module, (nearest + 0.5) * module - distance);
        result.decodability = std::min(result.decodability, margin / (module / 2));
    }
    std::vector<const CharacterPattern*> candidates;
    for (const CharacterPattern& pattern : Patterns()) {
        // A character that starts with a bar can only be set C, and one that starts with a space
        // can only be set A or B.
        if ((pattern.set == CharacterSet::C) == barFirst && pattern.similarEdges[0] == modules[0] &&
            pattern.similarEdges[1] == modules[1]) {
            candidates.push_back(&pattern);
        }
    }
    if (candidates.empty()) {
        return result;
    }
    const CharacterPattern* chosen = candidates.front();
    // Digit 1 in set A, "0011001", and digit 7, "0111011", both have edges {4, 4} but bars of 3
    // and 5 modules. The threshold is therefore 4 modules and the nominal margin 1. Bars of 3.6
    // read as 1, with a share of |3.6 − 4| / 1 = 0.4.
    if (candidates.size() == 2) {
        // 1 and 7, or 2 and 8, share their similar edges: their bars differ by two modules, and
        // the threshold lies halfway.
        const double bars = barFirst ? widths[0] + widths[2] : widths[1] + widths[3];
        const CharacterPattern* narrow = candidates[0];
        const CharacterPattern* wide = candidates[1];
        // Candidates come in digit order, so this swap orders them by bar width rather than
        // assuming the lower digit is the narrower one.
        if (narrow->barModules > wide->barModules) {
            std::swap(narrow, wide);
        }
        const double threshold = (narrow->barModules + wide->barModules) / 2.0 * module;
        const double nominalMargin = (wide->barModules - narrow->barModules) / 2.0 * module;
        chosen = bars < threshold ? narrow : wide;
        result.decodability =
            std::min(result.decodability, std::abs(bars - threshold) / nominalMargin);
    }
    result.read = true;
    result.digit = chosen->digit;
    result.set = chosen->set;
    return result;
}

// A part of a symbol: a guard pattern of elements of these modules, or a character.
struct Piece {
    // Each character names the element's modules, and the first element is always a bar.
    std::string_view guard; // the modules of each element, such as "111"; empty for a character
    bool barFirst = false;  // for a character
};

// Lists the pieces from the first bar to the last. Their elements add up to the layout's count:
// UPC-A has 3 + 24 + 5 + 24 + 3 = 59, and a five-digit add-on has 3 + 20 + 8 = 31. Left-half
// characters start with a space, and right-half characters, which follow the centre guard's last
// space, start with a bar.
std::vector<Piece> PiecesOf(SymbolKind kind) {
    const Piece left{"", false};
    const Piece right{"", true};
    std::vector<Piece> pieces;
    switch (kind) {
    case SymbolKind::UpcA:
    case SymbolKind::Ean13:
        pieces.push_back({"111"});
        pieces.insert(pieces.end(), 6, left);
        pieces.push_back({"11111"});
        pieces.insert(pieces.end(), 6, right);
        pieces.push_back({"111"});
        break;
    case SymbolKind::Ean8:
        pieces.push_back({"111"});
        pieces.insert(pieces.end(), 4, left);
        pieces.push_back({"11111"});
        pieces.insert(pieces.end(), 4, right);
        pieces.push_back({"111"});
        break;
    case SymbolKind::UpcE:
        pieces.push_back({"111"});
        pieces.insert(pieces.end(), 6, left);
        pieces.push_back({"111111"});
        break;
    case SymbolKind::AddOn2:
    case SymbolKind::AddOn5:
        pieces.push_back({"112"});
        for (int i = 0; i < (kind == SymbolKind::AddOn2 ? 2 : 5); ++i) {
            if (i > 0) {
                pieces.push_back({"11"});
            }
            pieces.push_back(left);
        }
        break;
    }
    return pieces;
}

// A failed decode keeps decoded false and its digits empty. Failures found after every character
// was read still carry the decodability measured so far.
ReferenceDecode Failed(std::string why, double decodability = 0) {
    ReferenceDecode result;
    result.failure = std::move(why);
    result.decodability = decodability;
    return result;
}

// The piece index follows the order of PiecesOf. UPC-E has no centre guard, so any guard past its
// first is its right one. This is only asked about guard pieces.
std::string PieceName(SymbolKind kind, std::size_t piece) {
    if (kind == SymbolKind::AddOn2 || kind == SymbolKind::AddOn5) {
        return piece == 0 ? "the add-on's start" : "an add-on separator";
    }
    // The centre guard follows four characters in EAN-8 (piece 5) and six in UPC-A and EAN-13
    // (piece 7).
    const std::size_t centre = kind == SymbolKind::Ean8 ? 5 : kind == SymbolKind::UpcE ? 0 : 7;
    return piece == 0                       ? "the left guard"
           : centre != 0 && piece == centre ? "the centre guard"
                                            : "the right guard";
}

} // namespace

// Never gives an add-on kind.
SymbolKind MainKindOf(std::string_view format) {
    return format == "UPC-E"    ? SymbolKind::UpcE
           : format == "EAN-13" ? SymbolKind::Ean13
           : format == "EAN-8"  ? SymbolKind::Ean8
                                : SymbolKind::UpcA;
}

std::string_view FormatOf(SymbolKind kind) {
    switch (kind) {
    case SymbolKind::UpcE:
        return "UPC-E";
    case SymbolKind::Ean13:
        return "EAN-13";
    case SymbolKind::Ean8:
        return "EAN-8";
    // The add-on kinds have no format name of their own and get "UPC-A".
    default:
        return "UPC-A";
    }
}

SymbolLayout LayoutOf(SymbolKind kind) {
    switch (kind) {
    case SymbolKind::UpcA:
        // The values are elements, modules, left quiet zone and right quiet zone, in that order.
        // For example, UPC-A spans 95 modules over 59 elements.
        return {59, 95, 9, 9};
    case SymbolKind::UpcE:
        return {33, 51, 9, 7};
    case SymbolKind::AddOn2:
        // A two-digit add-on spans 4 + 7 + 2 + 7 = 20 modules. Its left quiet zone is the smallest
        // gap allowed after the main symbol.
        return {13, 20, AddOnGapMin, 5};
    case SymbolKind::AddOn5:
        return {31, 47, AddOnGapMin, 5};
    case SymbolKind::Ean13:
        return {59, 95, static_cast<double>(QuietZonesOf(SymbolType::Ean13).before),
                static_cast<double>(QuietZonesOf(SymbolType::Ean13).after)};
    case SymbolKind::Ean8:
        return {43, 67, static_cast<double>(QuietZonesOf(SymbolType::Ean8).before),
                static_cast<double>(QuietZonesOf(SymbolType::Ean8).after)};
    }
    return {};
}

ReferenceDecode DecodeSymbol(SymbolKind kind, std::span<const double> widths) {
    const SymbolLayout layout = LayoutOf(kind);
    // Checking the exact count also keeps every later index and subspan inside widths, since the
    // pieces' elements add up to this count.
    if (widths.size() != static_cast<std::size_t>(layout.elements)) {
        return Failed(std::to_string(widths.size()) + " elements, not " +
                      std::to_string(layout.elements));
    }
    double total = 0;
    for (const double w : widths) {
        total += w;
    }
    // The module averaged over the whole symbol is used only for the guards. Characters are
    // measured against their own width.
    const double module = total / layout.modules;
    std::vector<CharacterRead> characters;
    double decodability = 1;
    std::size_t at = 0;
    const std::vector<Piece> pieces = PiecesOf(kind);
    for (std::size_t p = 0; p < pieces.size(); ++p) {
        const Piece& piece = pieces[p];
        if (!piece.guard.empty()) {
            // Each two neighbours of a guard, edge to similar edge, within half a module.
            for (std::size_t i = 0; i + 1 < piece.guard.size(); ++i) {
                // For "112" the pairs are 1 + 1 = 2 and 1 + 2 = 3 modules. With a module of 1.0, a
                // pair measuring 2.4 passes, while 2.5 fails because the test is not strict.
                const double nominal = (piece.guard[i] - '0') + (piece.guard[i + 1] - '0');
                if (std::abs(widths[at + i] + widths[at + i + 1] - nominal * module) >=
                    module / 2) {
                    return Failed(PieceName(kind, p) + " is not a guard pattern", 0);
                }
            }
            at += piece.guard.size();
            continue;
        }
        const CharacterRead read = ReadCharacter(widths.subspan(at, 4), piece.barFirst);
        if (!read.read) {
            // Characters are counted from 1, skipping the guards.
            return Failed("character " + std::to_string(characters.size() + 1) +
                          " is no character of its set");
        }
        decodability = std::min(decodability, read.decodability);
        characters.push_back(read);
        at += 4;
    }

    std::string digits;
    std::string sets;
    for (const CharacterRead& c : characters) {
        digits += static_cast<char>('0' + c.digit);
        // Right-half characters, which are always set C, are written as 'A' too. This makes the
        // sets string a record of the left half's A and B choices only.
        sets += c.set == CharacterSet::B ? 'B' : 'A';
    }
    ReferenceDecode result;
    result.decodability = decodability;
    switch (kind) {
    case SymbolKind::UpcA:
        // The left half in set A alone is an EAN-13 symbol with a leading 0.
        if (sets.substr(0, 6) != "AAAAAA") {
            return Failed("an EAN-13 symbol, not UPC-A", decodability);
        }
        if (UpcCheckDigit(digits.substr(0, 11)) != digits[11] - '0') {
            return Failed("the check digit of " + digits + " is wrong", decodability);
        }
        break;
    case SymbolKind::Ean13: {
        // The sets of the left half give the first digit, which has no bars of its own.
        const auto first = std::find(Ean13ParityTable.begin(), Ean13ParityTable.end(),
                                     std::string_view(sets).substr(0, 6));
        if (first == Ean13ParityTable.end()) {
            return Failed("the digits' sets " + sets.substr(0, 6) + " give no first digit",
                          decodability);
        }
        digits.insert(digits.begin(), static_cast<char>('0' + (first - Ean13ParityTable.begin())));
        if (EanCheckDigit(std::string_view(digits).substr(0, 12)) != digits[12] - '0') {
            return Failed("the check digit of " + digits + " is wrong", decodability);
        }
        break;
    }
    case SymbolKind::Ean8:
        // The right half always shows 'A', so this test only holds the first four characters to
        // set A.
        if (sets != "AAAAAAAA") {
            return Failed("an EAN-8's left half is in number set A, and its sets are " +
                              sets.substr(0, 4),
                          decodability);
        }
        if (EanCheckDigit(std::string_view(digits).substr(0, 7)) != digits[7] - '0') {
            return Failed("the check digit of " + digits + " is wrong", decodability);
        }
        break;
    case SymbolKind::UpcE: {
        // The sets of the six digits give the number system and the check digit.
        std::string parity;
        std::string inverted;
        for (const char set : sets) {
            parity += set == 'A' ? 'O' : 'E';
            inverted += set == 'A' ? 'E' : 'O';
        }
        int numberSystem = -1;
        int check = -1;
        for (int c = 0; c < 10; ++c) {
            if (UpcEParityTable[static_cast<std::size_t>(c)] == parity) {
                numberSystem = 0;
                check = c;
            } else if (UpcEParityTable[static_cast<std::size_t>(c)] == inverted) {
                numberSystem = 1;
                check = c;
            }
        }
        if (check < 0) {
            return Failed("the digits' sets " + sets + " give no number system and check digit",
                          decodability);
        }
        std::string expanded = ExpandUpcE(digits);
        // The expansion's first digit is set to the number system the parity gave. Its check digit
        // is then computed and compared with the one the parity gave.
        expanded[0] = static_cast<char>('0' + numberSystem);
        const std::string eight =
            std::string(1, expanded[0]) + digits + static_cast<char>('0' + check);
        if (UpcCheckDigit(expanded) != check) {
            return Failed("the check digit of " + eight + " is wrong", decodability);
        }
        digits = eight;
        break;
    }
    case SymbolKind::AddOn2: {
        static constexpr std::array<std::string_view, 4> Sets = {"AA", "AB", "BA", "BB"};
        // A two-digit add-on's value modulo 4 picks its sets. For example, 34 % 4 = 2 asks for
        // "BA".
        if (sets != Sets[static_cast<std::size_t>(std::stoi(digits) % 4)]) {
            return Failed("the sets " + sets + " do not match the add-on " + digits, decodability);
        }
        break;
    }
    case SymbolKind::AddOn5: {
        int checksum = 0;
        for (int i = 0; i < 5; ++i) {
            // The weights are 3 for the first, third and fifth digits and 9 for the others. For
            // example, 12345 gives 3 + 18 + 9 + 36 + 15 = 81, which picks table entry 1.
            checksum += (digits[static_cast<std::size_t>(i)] - '0') * (i % 2 == 0 ? 3 : 9);
        }
        if (sets != Supplement5ParityTable[static_cast<std::size_t>(checksum % 10)]) {
            return Failed("the sets " + sets + " do not match the add-on " + digits, decodability);
        }
        break;
    }
    }
    // Only a symbol that passed its guards, characters and check is marked decoded. A UPC-E
    // symbol's digits here are the eight-digit form.
    result.decoded = true;
    result.digits = digits;
    return result;
}

} // namespace stripewell::grade
