#include "output/PictureFormat.h"

namespace stripewell::output {

PictureFormat FormatForFilterIndex(int filterIndex) {
    switch (filterIndex) {
    case 1:
        return PictureFormat::Bmp;
    case 2:
        return PictureFormat::Gif;
    case 3:
        return PictureFormat::Jpeg;
    default:
        return PictureFormat::Png;
    }
}

std::string_view FormatExtension(PictureFormat format) {
    switch (format) {
    case PictureFormat::Bmp:
        return ".bmp";
    case PictureFormat::Gif:
        return ".gif";
    case PictureFormat::Jpeg:
        return ".jpg";
    case PictureFormat::Png:
        break;
    }
    return ".png";
}

std::string ForceExtension(std::string_view path, PictureFormat format) {
#ifdef _WIN32
    constexpr std::string_view separators = "/\\:";
#else
    constexpr std::string_view separators = "/";
#endif
    const std::size_t nameStart = path.find_last_of(separators) + 1; // npos + 1 == 0
    const std::size_t dot = path.rfind('.');
    const std::size_t keep = dot != std::string_view::npos && dot >= nameStart ? dot : path.size();
    std::string forced(path.substr(0, keep));
    forced += FormatExtension(format);
    return forced;
}

} // namespace stripewell::output
