// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace stripewell::formats {

enum class PictureFormat { Bmp, Gif, Jpeg, Png, Svg, Pdf };

// Everything the program says about one picture format, in the save dialog's filter order.
struct PictureFormatRow {
    PictureFormat format;
    int filterIndex;              // the save dialog's 1-based filter index
    std::string_view filterText;  // the save dialog's name for it
    std::string_view pattern;     // the save dialog's pattern
    std::string_view extension;   // forced on every file name
    std::string_view stored;      // the settings file's "Format" text
    std::string_view commandWord; // the command line's --format value
    bool vector;                  // the glyphs' outlines rather than pixels: no decoder reads it
};

inline constexpr std::array<PictureFormatRow, 6> PictureFormatTable = {{
    {PictureFormat::Bmp, 1, "Windows BMP file", "*.bmp", ".bmp", "bmp", "bmp", false},
    {PictureFormat::Gif, 2, "Windows GIF file", "*.gif", ".gif", "gif", "gif", false},
    {PictureFormat::Jpeg, 3, "Windows JPG file", "*.jpg", ".jpg", "jpg", "jpg", false},
    {PictureFormat::Png, 4, "Windows PNG file", "*.png", ".png", "png", "png", false},
    {PictureFormat::Svg, 5, "SVG vector file", "*.svg", ".svg", "svg", "svg", true},
    {PictureFormat::Pdf, 6, "PDF vector file", "*.pdf", ".pdf", "pdf", "pdf", true},
}};

// The command line's format when none is given.
inline constexpr PictureFormat DefaultPictureFormat = PictureFormat::Png;

const PictureFormatRow& FormatRow(PictureFormat format);

// The save dialog's 1-based filter index: 1 BMP, 2 GIF, 3 JPEG, 5 SVG, 6 PDF, any other value PNG.
PictureFormat FormatForFilterIndex(int filterIndex);

// ".bmp", ".gif", ".jpg", ".png", ".svg" or ".pdf".
std::string_view FormatExtension(PictureFormat format);

// The format a stored "Format" text names; any text that names none gives PNG.
PictureFormat FormatFromStored(std::string_view stored);

// A command line's --format value, in any letter case ("jpeg" too); nothing when it names none.
std::optional<PictureFormat> FormatFromCommandWord(std::string_view word);

// The --format values, as the messages list them: "bmp, gif, jpg, png, svg or pdf".
std::string FormatChoices();

// The path's last part, after its last folder separator: empty when the path ends with one.
std::string_view FileNamePart(std::string_view path);

// The path with the format's extension: the file name's part from its last dot on is replaced,
// a name without a dot gets the extension appended. Dots in folder names do not count.
std::string ForceExtension(std::string_view path, PictureFormat format);

} // namespace stripewell::formats
