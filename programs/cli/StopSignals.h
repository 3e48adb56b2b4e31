// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <string>

namespace stripewell::cli {

// The number of the signal that asked the run to stop; 0 until one did. An atomic that needs no
// lock may be set by a handler.
extern std::atomic<int> StopSignal;

// While one lives, SIGINT and SIGTERM ask a long run (batch, sheet) to stop: the first is kept
// in StopSignal for the run to see; a second one ends the process at once, as it would have
// without the run. The calls they interrupt are not restarted, so that a read of standard input
// ends.
class StopSignalHandlers {
public:
    StopSignalHandlers();
    ~StopSignalHandlers();
    StopSignalHandlers(const StopSignalHandlers&) = delete;
    StopSignalHandlers& operator=(const StopSignalHandlers&) = delete;

private:
    static constexpr std::array<int, 2> Signals = {SIGINT, SIGTERM};
    std::array<struct sigaction, 2> m_previous{};
};

} // namespace stripewell::cli
