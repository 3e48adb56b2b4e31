#include "encoding/RefusalWording.h"

#include <algorithm>

namespace stripewell {

namespace {

std::string Count(int count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

struct Fact {
    std::string_view name;
    std::string (*value)(const Refusal&);
};

// clang-format off
constexpr std::array<Fact, 10> Facts = {{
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
}};
// clang-format on

constexpr bool InKindOrder() {
    for (std::size_t i = 0; i < WindowRefusals.size(); ++i) {
        if (static_cast<std::size_t>(WindowRefusals[i].kind) != i + 1) {
            return false;
        }
    }
    return static_cast<std::size_t>(RefusalKind::PointSizeNotNumber) == WindowRefusals.size();
}
static_assert(InKindOrder(), "the window has one message per kind, in its order");

} // namespace

std::string Word(const Refusal& refusal, std::span<const RefusalWording> table) {
    for (const RefusalWording& row : table) {
        if (row.kind != refusal.kind || !refusal) {
            continue;
        }
        std::string text;
        std::string_view rest = row.text;
        while (!rest.empty()) {
            const std::size_t open = rest.find('{');
            const std::size_t close = rest.find('}', open);
            if (open == std::string_view::npos || close == std::string_view::npos) {
                text += rest;
                break;
            }
            text += rest.substr(0, open);
            const std::string_view name = rest.substr(open + 1, close - open - 1);
            const auto* fact = std::ranges::find(Facts, name, &Fact::name);
            text += fact != Facts.end() ? fact->value(refusal) : "{" + std::string(name) + "}";
            rest.remove_prefix(close + 1);
        }
        return text;
    }
    return {};
}

} // namespace stripewell
