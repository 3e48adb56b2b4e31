// SPDX-License-Identifier: MIT
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace stripewell::testing {

// A named pipe that holds the given bytes and never ends while it lives: a reader gets the bytes,
// then waits for more. A run reading it cannot finish on its own, however fast it is. The bytes
// must fit the pipe's buffer (64 KiB on Linux).
class HeldFifo {
public:
    HeldFifo(const std::filesystem::path& path, std::string_view bytes) {
        if (::mkfifo(path.c_str(), 0600) != 0) {
            throw std::runtime_error("mkfifo " + path.string() + ": " + std::strerror(errno));
        }
        // Open for reading and writing, so that the open does not wait for a reader.
        m_descriptor = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
        if (m_descriptor < 0 || ::fcntl(m_descriptor, F_SETFL, O_NONBLOCK) != 0 ||
            ::write(m_descriptor, bytes.data(), bytes.size()) !=
                static_cast<ssize_t>(bytes.size())) {
            throw std::runtime_error("cannot fill " + path.string() + ": " + std::strerror(errno));
        }
    }
    ~HeldFifo() { ::close(m_descriptor); }
    HeldFifo(const HeldFifo&) = delete;
    HeldFifo& operator=(const HeldFifo&) = delete;

private:
    int m_descriptor = -1;
};

} // namespace stripewell::testing
