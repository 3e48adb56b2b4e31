/*
 * Parses the encode command's arguments in one left-to-right pass into EncodeOptions, a
 * HelpRequest or a UsageError. Any argument that does not look like an option is the NUMBER.
 * Options take their value either inline after '=' or from the next argument.
 */
#include "cli/Options.h"

#include <optional>
#include <string_view>

namespace stripewell::cli {

namespace {

// Case-insensitive single letter: "e" becomes 'E' and passes "AE", while "EE" or "x" give nullopt.
// Only ASCII lower case is converted.
std::optional<char> OneLetter(std::string_view value, std::string_view allowed) {
    if (value.size() != 1) {
        return std::nullopt;
    }
    const char upper =
        static_cast<char>(value[0] >= 'a' && value[0] <= 'z' ? value[0] - 32 : value[0]);
    if (allowed.find(upper) == std::string_view::npos) {
        return std::nullopt;
    }
    return upper;
}

UsageError BadValue(std::string_view option, std::string_view value, std::string_view expected) {
    return {"invalid value '" + std::string(value) + "' for " + std::string(option) +
            " (expected " + std::string(expected) + ")"};
}

} // namespace

ParsedEncode ParseEncodeArgs(std::span<const std::string> args) {
    EncodeOptions options;
    std::optional<std::string> number;
    bool optionsEnded = false;
    bool supplementGiven = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // A lone "-", or anything after "--", counts as the NUMBER; a second NUMBER is refused.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            if (number) {
                return UsageError{"only one NUMBER may be given (unexpected '" + std::string(arg) +
                                  "')"};
            }
            number = std::string(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }

        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only long options split at '=': "--type=E" gives name --type and value E, while "-h=x"
        // stays whole and is unknown.
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // Without an inline value this consumes the next argument by advancing i, so the loop
        // skips it; at the end of the arguments it gives nullopt.
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 < args.size()) {
                return std::string_view(args[++i]);
            }
            return std::nullopt;
        };
        // Flags refuse an inline value, so "--json=1" falls through to unknown option.
        auto flag = [&]() { return !inlineValue; };

        // Help ends parsing at once, and later arguments are not checked.
        if (name == "--help" || name == "-h") {
            return HelpRequest{};
        }
        if (name == "--json" && flag()) {
            options.json = true;
        } else if (name == "--no-hr" && flag()) {
            options.inputs.HumanReadable = false;
        } else if (name == "--type" || name == "--height" || name == "--sup2" || name == "--sup5" ||
                   name == "--point-size") {
            const auto v = value();
            if (!v) {
                return UsageError{"option " + std::string(name) + " needs a value"};
            }
            if (name == "--type") {
                const auto letter = OneLetter(*v, "AE");
                if (!letter) {
                    return BadValue(name, *v, "A or E");
                }
                options.inputs.Symbol = *letter == 'A' ? SymbolType::UpcA : SymbolType::UpcE;
            } else if (name == "--height") {
                const auto letter = OneLetter(*v, "ABCDE");
                if (!letter) {
                    return BadValue(name, *v, "one of A, B, C, D, E");
                }
                // Maps by offset from 'A' (A to 0 through E to 4), which relies on BarHeight's
                // values following letter order.
                options.inputs.Height = static_cast<BarHeight>(*letter - 'A');
            } else if (name == "--point-size") {
                // Kept as text; whether it is an integer is decided when the bar code is made.
                options.inputs.PointSizeText = std::string(*v);
            } else {
                // A second supplement option is refused even when it repeats the first.
                if (supplementGiven) {
                    return UsageError{"give at most one of --sup2 and --sup5"};
                }
                supplementGiven = true;
                options.inputs.Supplement =
                    name == "--sup2" ? SupplementKind::TwoDigit : SupplementKind::FiveDigit;
                options.inputs.SupplementText = std::string(*v);
            }
        } else {
            std::string message = "unknown option '" + std::string(arg) + "'";
            // arg has at least two characters here, so arg[1] exists; "-5" gets the hint about
            // "--".
            if (arg[1] >= '0' && arg[1] <= '9') {
                message += " (put -- before a NUMBER that starts with a dash)";
            }
            return UsageError{message};
        }
    }

    // Checked after the loop, so options alone, e.g. just "--json", fail here.
    if (!number) {
        return UsageError{"missing NUMBER"};
    }
    options.inputs.NumberText = std::move(*number);
    return options;
}

} // namespace stripewell::cli
