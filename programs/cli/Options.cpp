#include "cli/Options.h"

#include "batch/Batch.h"
#include "exports/ExportRequest.h"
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

namespace {

MakeInputs NumberInputs(CommandValues& values) {
    values.inputs.NumberText = std::move(values.operand);
    return std::move(values.inputs);
}

} // namespace

ParsedEncode ParseEncodeArgs(std::span<const std::string> args) {
    return Taken<EncodeOptions>(ParseCommandArgs(Command::Encode, args),
                                [](CommandValues& v) -> ParsedEncode {
                                    SizeNote size;
                                    if (auto usage = ChooseSize(v, size)) {
                                        return *usage;
                                    }
                                    return EncodeOptions{NumberInputs(v), v.output, v.quiet, size};
                                });
}

ParsedExport ParseExportArgs(std::span<const std::string> args) {
    return Taken<ExportOptions>(
        ParseCommandArgs(Command::Export, args), [](CommandValues& v) -> ParsedExport {
            SizeNote size;
            if (auto usage = ChooseSize(v, size)) {
                return *usage;
            }
            if (v.verify) {
                if (std::string refusal = exports::ReadBackRefusal(v.format); !refusal.empty()) {
                    return UsageError{std::move(refusal)};
                }
                if (v.file == StandardStream) {
                    return UsageError{"--verify reads the picture back from its file, and -o - "
                                      "writes it to standard output: name a file with -o"};
                }
            }
            return ExportOptions{
                NumberInputs(v), v.resolution, v.format, std::move(v.file),
                v.verify,        v.quiet,      size,     std::move(v.barWidthReduction)};
        });
}

ParsedSamplePage ParseSamplePageArgs(std::span<const std::string> args) {
    return Taken<SamplePageOptions>(
        ParseCommandArgs(Command::SamplePage, args), [](CommandValues& v) -> ParsedSamplePage {
            return SamplePageOptions{NumberInputs(v), std::move(v.file)};
        });
}

ParsedVerify ParseVerifyArgs(std::span<const std::string> args) {
    return Taken<VerifyOptions>(ParseCommandArgs(Command::Verify, args), [](CommandValues& v) {
        return VerifyOptions{std::move(v.operand), v.json, v.quiet};
    });
}

ParsedBatch ParseBatchArgs(std::span<const std::string> args) {
    return Taken<BatchArguments>(
        ParseCommandArgs(Command::Batch, args), [](CommandValues& v) -> ParsedBatch {
            if (v.csv.empty() == v.numbers.empty()) {
                return UsageError{v.csv.empty() ? "missing --csv FILE or --numbers FILE"
                                                : "give --csv or --numbers, not both"};
            }
            const bool numbers = !v.numbers.empty();
            if (numbers && v.separator != 0) {
                return UsageError{"--delimiter separates the fields of a --csv file; a --numbers "
                                  "list has one number a line, each with an optional + and "
                                  "add-on"};
            }
            if (numbers) {
                v.csv = std::move(v.numbers);
            }
            std::string report =
                v.report ? std::move(*v.report)
                         : (std::filesystem::path(v.outDir) / batch::DefaultReportName).string();
            return BatchArguments{std::move(v.csv),  std::move(v.outDir),
                                  std::move(report), v.verify,
                                  v.separator,       numbers,
                                  v.quiet,           std::move(v.barWidthReduction)};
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
