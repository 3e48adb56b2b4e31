#include "cli/Options.h"

#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace stripewell::cli {

namespace {

// The command's own part of what its options set, or its help or usage error.
template <typename Options, typename Take>
std::variant<Options, HelpRequest, UsageError> Taken(ParsedCommand parsed, Take take) {
    if (auto* values = std::get_if<CommandValues>(&parsed)) {
        return take(*values);
    }
    if (auto* usage = std::get_if<UsageError>(&parsed)) {
        return std::move(*usage);
    }
    return HelpRequest{};
}

MakeInputs NumberInputs(CommandValues& values) {
    values.inputs.NumberText = std::move(values.operand);
    return std::move(values.inputs);
}

} // namespace

ParsedEncode ParseEncodeArgs(std::span<const std::string> args) {
    return Taken<EncodeOptions>(ParseCommandArgs(Command::Encode, args), [](CommandValues& v) {
        return EncodeOptions{NumberInputs(v), v.output};
    });
}

ParsedExport ParseExportArgs(std::span<const std::string> args) {
    return Taken<ExportOptions>(
        ParseCommandArgs(Command::Export, args), [](CommandValues& v) -> ParsedExport {
            if (v.verify) {
                if (std::string refusal = VerifyRefusal(v.format); !refusal.empty()) {
                    return UsageError{std::move(refusal)};
                }
            }
            return ExportOptions{NumberInputs(v),   v.resolution, v.format,
                                 std::move(v.file), v.verify,     std::move(v.barWidthReduction)};
        });
}

ParsedSamplePage ParseSamplePageArgs(std::span<const std::string> args) {
    return Taken<SamplePageOptions>(
        ParseCommandArgs(Command::SamplePage, args), [](CommandValues& v) {
            return SamplePageOptions{NumberInputs(v), std::move(v.file)};
        });
}

ParsedVerify ParseVerifyArgs(std::span<const std::string> args) {
    return Taken<VerifyOptions>(ParseCommandArgs(Command::Verify, args), [](CommandValues& v) {
        return VerifyOptions{std::move(v.operand), v.json};
    });
}

ParsedBatch ParseBatchArgs(std::span<const std::string> args) {
    return Taken<BatchArguments>(ParseCommandArgs(Command::Batch, args), [](CommandValues& v) {
        std::string report = v.report
                                 ? std::move(*v.report)
                                 : (std::filesystem::path(v.outDir) / DefaultReportName).string();
        return BatchArguments{std::move(v.csv), std::move(v.outDir), std::move(report), v.verify,
                              std::move(v.barWidthReduction)};
    });
}

ParsedSetupUser ParseSetupUserArgs(std::span<const std::string> args) {
    return Taken<SetupUserOptions>(ParseCommandArgs(Command::SetupUser, args),
                                   [](CommandValues&) { return SetupUserOptions{}; });
}

namespace {

template <typename Parsed> CheckedArgs Checked(const Parsed& parsed) {
    if (std::holds_alternative<HelpRequest>(parsed)) {
        return HelpRequest{};
    }
    if (const auto* usage = std::get_if<UsageError>(&parsed)) {
        return *usage;
    }
    return std::monostate{};
}

} // namespace

CheckedArgs CheckCommandArgs(Command command, std::span<const std::string> args) {
    switch (command) {
    case Command::Encode:
        return Checked(ParseEncodeArgs(args));
    case Command::Export:
        return Checked(ParseExportArgs(args));
    case Command::Verify:
        return Checked(ParseVerifyArgs(args));
    case Command::Batch:
        return Checked(ParseBatchArgs(args));
    case Command::SetupUser:
        return Checked(ParseSetupUserArgs(args));
    case Command::SamplePage:
        return Checked(ParseSamplePageArgs(args));
    case Command::Grade:
    case Command::Sheet:
        // Their values are read by the program that runs them.
        return Checked(ParseCommandArgs(command, args));
    }
    return std::monostate{};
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
