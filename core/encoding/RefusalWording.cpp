// SPDX-License-Identifier: MIT
#include "encoding/RefusalWording.h"

#include <algorithm>
#include <cstdio>

namespace stripewell {

namespace {

// Any count but 1 gets an "s", so 0 gives "0 digits" and 1 gives "1 digit".
std::string Count(std::size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

// Encodes one code point as UTF-8. Below 0x80 it takes one byte, below 0x800 two, below 0x10000
// three, and four otherwise, each continuation byte carrying six bits under the 10 marker.
std::string Utf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

// A control character would break the line it is shown on, so it is named instead.
std::string Shown(char32_t c) {
    // Covers the C0 controls, DEL and the C1 controls. A tab, 0x09, becomes U+0009, which with its
    // terminating NUL fits the eight-byte buffer.
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        char name[8];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
        return name;
    }
    return "\"" + Utf8(c) + "\"";
}

// Pairs a placeholder's name, as written between braces, with the function that words that fact of
// a refusal; Word finds facts here by name.
struct Fact {
    std::string_view name;
    std::string (*value)(const Refusal&);
};

// clang-format off
constexpr std::array<Fact, 14> Facts = {{
    {"number", [](const Refusal& r) { return std::string(Name(r.number)); }},
    {"given digits", [](const Refusal& r) { return Count(r.given, "digit"); }},
    {"digits given", [](const Refusal& r) {
         return Count(r.given, "digit") + (r.given == 1 ? " was given" : " were given");
     }},
    {"needed digits", [](const Refusal& r) { return Count(r.needed, "digit"); }},
    {"checked", [](const Refusal& r) { return r.checked; }},
    {"typed check", [](const Refusal& r) { return std::string(1, r.typedCheck); }},
    {"needed check", [](const Refusal& r) { return std::string(1, r.neededCheck); }},
    {"digit", [](const Refusal& r) { return std::string(1, r.digit); }},
    {"restored", [](const Refusal& r) { return r.restored; }},
    {"text", [](const Refusal& r) { return r.text; }},
    {"given characters", [](const Refusal& r) { return Count(r.given, "character"); }},
    {"character", [](const Refusal& r) { return Shown(r.character); }},
    {"position", [](const Refusal& r) { return std::to_string(r.position); }},
    {"prefix", [](const Refusal& r) { return r.prefix; }},
}};
// clang-format on

constexpr bool InKindOrder() {
    // Row i must be for kind i + 1, since None has no row, and the last kind's number must equal
    // the row count, so each other kind has exactly one row, in enum order.
    for (std::size_t i = 0; i < WindowRefusals.size(); ++i) {
        if (static_cast<std::size_t>(WindowRefusals[i].kind) != i + 1) {
            return false;
        }
    }
    return static_cast<std::size_t>(RefusalKind::AddOnOnEan8) == WindowRefusals.size();
}
static_assert(InKindOrder(), "the window has one message per kind, in its order");

} // namespace

std::string Word(const Refusal& refusal, std::span<const RefusalWording> table) {
    for (const RefusalWording& row : table) {
        // A refusal of kind None is skipped by every row, so it always words as empty.
        if (row.kind != refusal.kind || !refusal) {
            continue;
        }
        std::string text;
        std::string_view rest = row.text;
        // Copies the text up to each brace pair and puts the pair's fact in its place: "must be
        // {needed digits} long" with needed 5 gives "must be 5 digits long".
        while (!rest.empty()) {
            const std::size_t open = rest.find('{');
            const std::size_t close = rest.find('}', open);
            // A "{" with no "}" after it, or no "{" left at all, ends substitution, and the rest
            // is copied as it stands.
            if (open == std::string_view::npos || close == std::string_view::npos) {
                text += rest;
                break;
            }
            text += rest.substr(0, open);
            const std::string_view name = rest.substr(open + 1, close - open - 1);
            const auto* fact = std::ranges::find(Facts, name, &Fact::name);
            // An unknown name is kept with its braces, so a misspelt placeholder shows in the text
            // instead of vanishing.
            text += fact != Facts.end() ? fact->value(refusal) : "{" + std::string(name) + "}";
            rest.remove_prefix(close + 1);
        }
        return text;
    }
    return {};
}

} // namespace stripewell
