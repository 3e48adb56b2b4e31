// SPDX-License-Identifier: MIT
#include "scan/PictureReaders.h"

#include <cstddef>
#include <cstdint>

// Any bytes, under any of the four formats' first bytes: a message or a picture, never a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<unsigned char> bytes(data, data + size);
    const auto picture = stripewell::scan::ReadPictureBytes(bytes, "fuzz");
    if (!picture.error && picture.pixels.size() != static_cast<std::size_t>(picture.width) *
                                                       static_cast<std::size_t>(picture.height)) {
        __builtin_trap();
    }
    return 0;
}
