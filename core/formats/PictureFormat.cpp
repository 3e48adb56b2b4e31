// SPDX-License-Identifier: MIT
#include "formats/PictureFormat.h"

#include "text/Lists.h"

#include <algorithm>

namespace stripewell::formats {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
    return lower;
}

} // namespace

const PictureFormatRow& FormatRow(PictureFormat format) {
    return *std::ranges::find(PictureFormatTable, format, &PictureFormatRow::format);
}

PictureFormat FormatForFilterIndex(int filterIndex) {
    const auto* row =
        std::ranges::find(PictureFormatTable, filterIndex, &PictureFormatRow::filterIndex);
    return row != PictureFormatTable.end() ? row->format : PictureFormat::Png;
}

std::string_view FormatExtension(PictureFormat format) {
    return FormatRow(format).extension;
}

PictureFormat FormatFromStored(std::string_view stored) {
    const auto* row = std::ranges::find(PictureFormatTable, stored, &PictureFormatRow::stored);
    return row != PictureFormatTable.end() ? row->format : PictureFormat::Png;
}

std::optional<PictureFormat> FormatFromCommandWord(std::string_view word) {
    const std::string lower = Lower(word);
    if (lower == "jpeg") {
        return PictureFormat::Jpeg;
    }
    const auto* row = std::ranges::find(PictureFormatTable, lower, &PictureFormatRow::commandWord);
    return row != PictureFormatTable.end() ? std::optional(row->format) : std::nullopt;
}

std::string_view FileNamePart(std::string_view path) {
#ifdef _WIN32
    constexpr std::string_view separators = "/\\:";
#else
    constexpr std::string_view separators = "/";
#endif
    return path.substr(path.find_last_of(separators) + 1); // npos + 1 == 0
}

std::string ForceExtension(std::string_view path, PictureFormat format) {
    const std::size_t nameStart = path.size() - FileNamePart(path).size();
    const std::size_t dot = path.rfind('.');
    const std::size_t keep = dot != std::string_view::npos && dot >= nameStart ? dot : path.size();
    std::string forced(path.substr(0, keep));
    forced += FormatExtension(format);
    return forced;
}

std::string FormatChoices() {
    return ChoicesOf(PictureFormatTable, [](const auto& row) { return row.commandWord; });
}

} // namespace stripewell::formats
