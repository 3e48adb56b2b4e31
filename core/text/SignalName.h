// SPDX-License-Identifier: MIT
#pragma once

#include <csignal>
#include <string>

namespace stripewell {

// "SIGINT", "SIGTERM", or "signal N", as a message names the signal that stopped a run.
inline std::string SignalName(int signal) {
    return signal == SIGINT    ? "SIGINT"
           : signal == SIGTERM ? "SIGTERM"
                               : "signal " + std::to_string(signal);
}

} // namespace stripewell
