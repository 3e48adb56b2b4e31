#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace stripewell {

// What an encoder returns: its piece of the data string, or the message of the check that failed.
class Encoded {
public:
    static Encoded Piece(std::string piece) { return Encoded(std::move(piece), {}); }
    static Encoded Failure(std::string_view message) { return Encoded({}, std::string(message)); }

    explicit operator bool() const { return m_message.empty(); }
    const std::string& piece() const { return m_piece; }
    const std::string& message() const { return m_message; }

private:
    Encoded(std::string piece, std::string message)
        : m_piece(std::move(piece))
        , m_message(std::move(message)) {}

    std::string m_piece;
    std::string m_message;
};

} // namespace stripewell
