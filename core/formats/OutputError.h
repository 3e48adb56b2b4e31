// SPDX-License-Identifier: MIT
#pragma once

#include <string>
#include <system_error>
#include <utility>

namespace stripewell::formats {

// What went wrong while drawing or writing a picture; empty when nothing did.
class OutputError {
public:
    OutputError() = default;
    explicit OutputError(std::string message, std::error_code cause = {})
        : m_message(std::move(message))
        , m_cause(cause) {}

    explicit operator bool() const { return !m_message.empty(); }
    const std::string& message() const { return m_message; }
    // The system's error when a file could not be written, so that a caller can tell a full
    // disk from a name that cannot be used.
    const std::error_code& cause() const { return m_cause; }

private:
    std::string m_message;
    std::error_code m_cause;
};

} // namespace stripewell::formats
