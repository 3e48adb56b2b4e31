#include "encoding/RefusalWording.h"

#include <cstdio>

namespace stripewell {

namespace {

constexpr bool InKindOrder() {
    for (std::size_t i = 0; i < EnglishRefusals.size(); ++i) {
        if (static_cast<std::size_t>(EnglishRefusals[i].kind) != i + 1) {
            return false;
        }
    }
    return static_cast<std::size_t>(RefusalKind::AddOnOnEan8) == EnglishRefusals.size();
}
static_assert(InKindOrder(), "the English refusals have one row per kind, in its order");

std::string Count(std::size_t count, std::string_view noun) {
    return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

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
    if (c < 0x20 || (c >= 0x7F && c < 0xA0)) {
        char name[8];
        std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
        return name;
    }
    return "\"" + Utf8(c) + "\"";
}

std::string Fact(std::string_view name, const Refusal& r) {
    if (name == "number") {
        return std::string(Name(r.number));
    }
    if (name == "given digits") {
        return Count(r.given, "digit");
    }
    if (name == "given characters") {
        return Count(r.given, "character");
    }
    if (name == "needed digits") {
        return Count(r.needed, "digit");
    }
    if (name == "checked") {
        return r.checked;
    }
    if (name == "typed check") {
        return std::string(1, r.typedCheck);
    }
    if (name == "needed check") {
        return std::string(1, r.neededCheck);
    }
    if (name == "character") {
        return Shown(r.character);
    }
    if (name == "position") {
        return std::to_string(r.position);
    }
    if (name == "prefix") {
        return r.prefix;
    }
    return "{" + std::string(name) + "}";
}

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
            text += Fact(rest.substr(open + 1, close - open - 1), refusal);
            rest.remove_prefix(close + 1);
        }
        return text;
    }
    return {};
}

} // namespace stripewell
