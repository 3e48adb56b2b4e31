// SPDX-License-Identifier: MIT
#include "cli/Options.h"

#include "cli/commands/Declaration.h"
#include "rows/RowReader.h"
#include "sizes/ModuleWidth.h"
#include "sizes/SizeChoice.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <utility>
#include <vector>

namespace stripewell::cli {

std::optional<UsageError> ChooseSize(CommandValues& values, SizeNote& note) {
    sizes::SizeAsked asked;
    asked.pointSize = values.inputs.PointSize;
    asked.moduleMillimetres = values.moduleMillimetres;
    asked.moduleOption = values.moduleAsked;
    const sizes::SizeChoice choice = sizes::ChooseSize(asked, values.inputs.Height);
    if (!choice.error.empty()) {
        return UsageError{choice.error};
    }
    values.inputs.PointSize = choice.pointSize;
    note.text = choice.note;
    return std::nullopt;
}

std::optional<UsageError> TakeNumberOperand(CommandValues& values, MakeInputs& inputs) {
    const bool addOn = values.operand.find('+') != std::string::npos;
    if (addOn && values.supplementGiven) {
        return UsageError{"give the add-on after the number's + or with --sup2 or --sup5, not "
                          "both"};
    }
    if (std::string problem = rows::TakeNumber(values.operand, values.inputs); !problem.empty()) {
        return UsageError{std::move(problem)};
    }
    inputs = std::move(values.inputs);
    return std::nullopt;
}

ParsedRequest ParseRequest(Command command, std::span<const std::string> args) {
    ParsedCommand parsed = ParseCommandArgs(command, args);
    if (auto* values = std::get_if<CommandValues>(&parsed)) {
        std::variant<Request, UsageError> taken = DeclarationOf(command).take(*values);
        if (auto* usage = std::get_if<UsageError>(&taken)) {
            return std::move(*usage);
        }
        return std::get<Request>(std::move(taken));
    }
    if (auto* usage = std::get_if<UsageError>(&parsed)) {
        return std::move(*usage);
    }
    return HelpRequest{};
}

ParsedEncode ParseEncodeArgs(std::span<const std::string> args) {
    return OptionsOf<EncodeOptions>(ParseRequest(Command::Encode, args));
}

ParsedExport ParseExportArgs(std::span<const std::string> args) {
    return OptionsOf<ExportOptions>(ParseRequest(Command::Export, args));
}

ParsedSamplePage ParseSamplePageArgs(std::span<const std::string> args) {
    return OptionsOf<SamplePageOptions>(ParseRequest(Command::SamplePage, args));
}

ParsedVerify ParseVerifyArgs(std::span<const std::string> args) {
    return OptionsOf<VerifyOptions>(ParseRequest(Command::Verify, args));
}

ParsedBatch ParseBatchArgs(std::span<const std::string> args) {
    return OptionsOf<BatchArguments>(ParseRequest(Command::Batch, args));
}

ParsedSetupUser ParseSetupUserArgs(std::span<const std::string> args) {
    return OptionsOf<SetupUserOptions>(ParseRequest(Command::SetupUser, args));
}

namespace {

struct StandardStreamRow {
    int descriptor;
    std::string_view name; // in /dev
    std::string_view said;
};

constexpr std::array<StandardStreamRow, 3> StandardStreams = {{
    {0, "/dev/stdin", "standard input"},
    {1, "/dev/stdout", "standard output"},
    {2, "/dev/stderr", "standard error"},
}};

} // namespace

std::optional<int> StreamDescriptorOf(std::string_view path) {
    namespace fs = std::filesystem;
    std::error_code ignored;
    const std::string name = fs::absolute(fs::path(path), ignored).lexically_normal().string();
    for (const StandardStreamRow& stream : StandardStreams) {
        if (name == stream.name) {
            return stream.descriptor;
        }
    }
    for (const std::string_view folder : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
        if (!name.starts_with(folder)) {
            continue;
        }
        const std::string_view number = std::string_view(name).substr(folder.size());
        int descriptor = 0;
        const auto [end, error] =
            std::from_chars(number.data(), number.data() + number.size(), descriptor);
        if (!number.empty() && error == std::errc() && end == number.data() + number.size()) {
            return descriptor;
        }
    }
    return std::nullopt;
}

std::string DescribeStream(int descriptor) {
    for (const StandardStreamRow& stream : StandardStreams) {
        if (stream.descriptor == descriptor) {
            return std::string(stream.said);
        }
    }
    return "descriptor " + std::to_string(descriptor) + " of this program";
}

} // namespace stripewell::cli
