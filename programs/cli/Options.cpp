#include "cli/Options.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace stripewell::cli {

namespace {

UsageError BadValue(std::string_view option, std::string_view value, std::string_view expected) {
    return {"invalid value '" + std::string(value) + "' for " + std::string(option) +
            " (expected " + std::string(expected) + ")"};
}

enum class Command { Encode, Export, SamplePage };

struct ParsedCommon {
    MakeInputs inputs;
    EncodeOutput output = EncodeOutput::Data;
    output::ExportResolution resolution = output::ExportResolution::Dpi1200;
    output::PictureFormat format = output::PictureFormat::Png;
    std::optional<std::string> file;
    bool verify = false;
};

std::variant<ParsedCommon, HelpRequest, UsageError> ParseArgs(std::span<const std::string> args,
                                                              Command command) {
    const bool exporting = command == Command::Export;
    const bool writesFile = command != Command::Encode;
    ParsedCommon options;
    std::optional<std::string> number;
    bool optionsEnded = false;
    bool supplementGiven = false;

    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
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
        if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) {
                return inlineValue;
            }
            if (i + 1 < args.size()) {
                return std::string_view(args[++i]);
            }
            return std::nullopt;
        };
        auto flag = [&]() { return !inlineValue; };
        const bool exportValue = (writesFile && name == "-o") ||
                                 (exporting && (name == "--resolution" || name == "--format"));

        if (name == "--help" || name == "-h") {
            return HelpRequest{};
        }
        const std::pair<std::string_view, EncodeOutput> outputs[] = {
            {"--json", EncodeOutput::Json},
            {"--rtf", EncodeOutput::Rtf},
            {"--html", EncodeOutput::Html},
        };
        const auto* output =
            std::ranges::find(outputs, name, &std::pair<std::string_view, EncodeOutput>::first);
        if (output != std::end(outputs) && flag() && !writesFile) {
            if (options.output != EncodeOutput::Data && options.output != output->second) {
                return UsageError{"give at most one of --json, --rtf and --html"};
            }
            options.output = output->second;
        } else if (name == "--verify" && flag() && exporting) {
            options.verify = true;
        } else if (name == "--no-hr" && flag()) {
            options.inputs.HumanReadable = false;
        } else if (name == "--type" || name == "--height" || name == "--sup2" || name == "--sup5" ||
                   name == "--point-size" || exportValue) {
            const auto v = value();
            if (!v) {
                return UsageError{"option " + std::string(name) + " needs a value"};
            }
            if (name == "--type") {
                const auto* type = FindByName(SymbolTypeTable, *v, true);
                if (type == nullptr) {
                    return BadValue(name, *v, Choices(SymbolTypeTable));
                }
                options.inputs.Symbol = type->type;
            } else if (name == "--height") {
                const auto* height = FindByName(BarHeightTable, *v, true);
                if (height == nullptr) {
                    return BadValue(name, *v, "one of " + Choices(BarHeightTable));
                }
                options.inputs.Height = height->height;
            } else if (name == "--point-size") {
                options.inputs.PointSizeText = std::string(*v);
            } else if (name == "--resolution") {
                const auto resolution = output::ResolutionFromText(*v);
                if (!resolution) {
                    return BadValue(name, *v, ResolutionChoices());
                }
                options.resolution = *resolution;
            } else if (name == "--format") {
                const auto format = output::FormatFromCommandWord(*v);
                if (!format) {
                    return BadValue(name, *v, FormatChoices());
                }
                options.format = *format;
            } else if (name == "-o") {
                if (v->empty()) {
                    return UsageError{"option -o needs a file name"};
                }
                const std::string_view fileName = output::FileNamePart(*v);
                if (fileName.empty() || fileName == "." || fileName == "..") {
                    return UsageError{"option -o needs a file name, not a folder ('" +
                                      std::string(*v) + "')"};
                }
                // The forced extension replaces everything from the last dot on.
                if (exporting && fileName.rfind('.') == 0) {
                    return UsageError{"option -o needs a file name, not only an extension ('" +
                                      std::string(*v) + "')"};
                }
                options.file = std::string(*v);
            } else {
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
            if (arg[1] >= '0' && arg[1] <= '9') {
                message += " (put -- before a NUMBER that starts with a dash)";
            }
            return UsageError{message};
        }
    }

    if (!number) {
        return UsageError{"missing NUMBER"};
    }
    if (writesFile && !options.file) {
        return UsageError{"missing -o FILE"};
    }
    if (options.verify) {
        if (std::string refusal = VerifyRefusal(options.format); !refusal.empty()) {
            return UsageError{std::move(refusal)};
        }
    }
    options.inputs.NumberText = std::move(*number);
    return options;
}

} // namespace

ParsedEncode ParseEncodeArgs(std::span<const std::string> args) {
    auto parsed = ParseArgs(args, Command::Encode);
    if (auto* common = std::get_if<ParsedCommon>(&parsed)) {
        return EncodeOptions{std::move(common->inputs), common->output};
    }
    if (auto* usage = std::get_if<UsageError>(&parsed)) {
        return std::move(*usage);
    }
    return HelpRequest{};
}

ParsedExport ParseExportArgs(std::span<const std::string> args) {
    auto parsed = ParseArgs(args, Command::Export);
    if (auto* common = std::get_if<ParsedCommon>(&parsed)) {
        return ExportOptions{std::move(common->inputs), common->resolution, common->format,
                             std::move(*common->file), common->verify};
    }
    if (auto* usage = std::get_if<UsageError>(&parsed)) {
        return std::move(*usage);
    }
    return HelpRequest{};
}

ParsedSamplePage ParseSamplePageArgs(std::span<const std::string> args) {
    auto parsed = ParseArgs(args, Command::SamplePage);
    if (auto* common = std::get_if<ParsedCommon>(&parsed)) {
        return SamplePageOptions{std::move(common->inputs), std::move(*common->file)};
    }
    if (auto* usage = std::get_if<UsageError>(&parsed)) {
        return std::move(*usage);
    }
    return HelpRequest{};
}

std::string ListOf(std::span<const std::string_view> words, std::string_view last) {
    std::string text;
    for (std::size_t i = 0; i < words.size(); ++i) {
        text += i == 0 ? std::string_view() : i + 1 == words.size() ? last : ", ";
        text += words[i];
    }
    return text;
}

std::string VerifyRefusal(output::PictureFormat format) {
    const output::PictureFormatRow& row = output::FormatRow(format);
    if (!row.vector) {
        return {};
    }
    std::vector<std::string_view> readable;
    for (const output::PictureFormatRow& other : output::PictureFormatTable) {
        if (!other.vector) {
            readable.push_back(other.commandWord);
        }
    }
    return "--verify cannot read " + std::string(row.commandWord) +
           " files back: it reads the pixels of " + ListOf(readable, " and ") + " pictures";
}

} // namespace stripewell::cli
