// SPDX-License-Identifier: MIT
#pragma once

#include "encoding/Refusal.h"

#include <string>
#include <utility>

namespace stripewell {

// What an encoder returns: its piece of the data string, or the refusal of the check that failed.
class Encoded {
public:
    static Encoded Piece(std::string piece) { return Encoded(std::move(piece), {}); }
    static Encoded Failure(Refusal refusal) { return Encoded({}, std::move(refusal)); }

    explicit operator bool() const { return !m_refusal; }
    const std::string& piece() const { return m_piece; }
    const Refusal& refusal() const { return m_refusal; }

private:
    Encoded(std::string piece, Refusal refusal)
        : m_piece(std::move(piece))
        , m_refusal(std::move(refusal)) {}

    std::string m_piece;
    Refusal m_refusal;
};

} // namespace stripewell
