// SPDX-License-Identifier: MIT
#pragma once

#include "files/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <memory>
#include <unistd.h>

namespace stripewell::testing {

// The disk fills after the first few bytes, or refuses at once.
inline files::WriteCall FailingWrite(std::size_t acceptedBytes, int error) {
    auto accepted = std::make_shared<std::size_t>(0);
    return [=](int descriptor, const void* data, std::size_t size) -> ssize_t {
        const std::size_t n = std::min(size, acceptedBytes - *accepted);
        if (n == 0) {
            errno = error;
            return -1;
        }
        *accepted += n;
        return ::write(descriptor, data, n);
    };
}

} // namespace stripewell::testing
