#pragma once

#include <string>
#include <utility>

namespace stripewell::output {

// What went wrong while drawing or writing a picture; empty when nothing did.
class OutputError {
public:
    OutputError() = default;
    explicit OutputError(std::string message)
        : m_message(std::move(message)) {}

    explicit operator bool() const { return !m_message.empty(); }
    const std::string& message() const { return m_message; }

private:
    std::string m_message;
};

} // namespace stripewell::output
