#pragma once

#include <string_view>

namespace stripewell::messages {

inline constexpr std::string_view NoNumber = "Error, no number to bar code";
inline constexpr std::string_view UpcALength = "Error, UPC-A must be 11 or 12 digits long";
inline constexpr std::string_view UpcEShortLength = "Error, UPC-E codes must be 7 digits";
inline constexpr std::string_view UpcETooLong = "Error, UPC-E is based on 11 data digits";
inline constexpr std::string_view BadChecksum = "The checksum you entered is not correct";
inline constexpr std::string_view ProductCodeRange =
    "Error, product code must range from 5 though 9";
inline constexpr std::string_view UpcENumberSystem = "Error, UPC-E numbers must start with 0";
inline constexpr std::string_view NotCompressible =
    "Error, this UPC-A number cannot be compressed to UPC-E";
inline constexpr std::string_view Supplement5Length =
    "This supplemental code must be 5 digits long";
inline constexpr std::string_view Supplement2Length =
    "This supplemental code must be 2 digits long";

} // namespace stripewell::messages
