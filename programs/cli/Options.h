#pragma once

#include "encoding/MakeBarCode.h"
#include "output/ExportSettings.h"
#include "output/PictureFormat.h"

#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace stripewell::cli {

// What encode prints: the data string alone, a JSON object, or the clipboard's RTF or HTML.
enum class EncodeOutput { Data, Json, Rtf, Html };

struct EncodeOptions {
    MakeInputs inputs;
    EncodeOutput output = EncodeOutput::Data;
};

struct ExportOptions {
    MakeInputs inputs;
    output::ExportResolution resolution = output::ExportResolution::Dpi1200;
    output::PictureFormat format = output::PictureFormat::Png;
    std::string file;
    bool verify = false; // read the written picture back and fail when it does not scan right
};

struct SamplePageOptions {
    MakeInputs inputs;
    std::string file; // the PDF to write
};

struct HelpRequest {};

struct UsageError {
    std::string message;
};

using ParsedEncode = std::variant<EncodeOptions, HelpRequest, UsageError>;
using ParsedExport = std::variant<ExportOptions, HelpRequest, UsageError>;
using ParsedSamplePage = std::variant<SamplePageOptions, HelpRequest, UsageError>;

// The arguments after the command word. "--" ends the options, so a number may start with "-".
ParsedEncode ParseEncodeArgs(std::span<const std::string> args);

// As for encode, without --json, --rtf and --html, with --resolution, --format, --verify and
// -o FILE (which is required).
ParsedExport ParseExportArgs(std::span<const std::string> args);

// As for encode, without --json, with -o FILE (which is required).
ParsedSamplePage ParseSamplePageArgs(std::span<const std::string> args);

// The words as "a, b or c" ("a, b and c" with last " and ").
std::string ListOf(std::span<const std::string_view> words, std::string_view last = " or ");

// One field of every row of a table as ListOf gives them, so a message lists what it accepts.
template <typename Table, typename Field>
std::string ChoicesOf(const Table& table, Field field, std::string_view last = " or ") {
    std::vector<std::string_view> words;
    for (const auto& row : table) {
        words.push_back(field(row));
    }
    return ListOf(words, last);
}

// The names of a table's rows, the same way.
template <typename Table> std::string Choices(const Table& table, std::string_view last = " or ") {
    return ChoicesOf(
        table, [](const auto& row) { return row.name; }, last);
}

// The --resolution and --format values, as the messages list them.
inline std::string ResolutionChoices() {
    return ChoicesOf(output::ResolutionTable, [](const auto& row) { return row.stored; });
}
inline std::string FormatChoices() {
    return ChoicesOf(output::PictureFormatTable, [](const auto& row) { return row.commandWord; });
}

// Why a written file of this format cannot be read back, empty when it can: the decoders read
// pixels, and an SVG or PDF file holds outlines.
std::string VerifyRefusal(output::PictureFormat format);

} // namespace stripewell::cli
