#pragma once

#include <string>
#include <string_view>

namespace stripewell::output {

enum class PictureFormat { Bmp, Gif, Jpeg, Png };

// The save dialog's 1-based filter index: 1 BMP, 2 GIF, 3 JPEG, any other value PNG.
PictureFormat FormatForFilterIndex(int filterIndex);

// ".bmp", ".gif", ".jpg" or ".png".
std::string_view FormatExtension(PictureFormat format);

// The path with the format's extension: the file name's part from its last dot on is replaced,
// a name without a dot gets the extension appended. Dots in folder names do not count.
std::string ForceExtension(std::string_view path, PictureFormat format);

} // namespace stripewell::output
