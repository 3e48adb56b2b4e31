// SPDX-License-Identifier: MIT
#include "cli/StopSignals.h"

namespace stripewell::cli {

std::atomic<int> StopSignal = 0;
static_assert(std::atomic<int>::is_always_lock_free);

namespace {

void RecordStopSignal(int signal) {
    StopSignal = signal;
}

} // namespace

StopSignalHandlers::StopSignalHandlers() {
    StopSignal = 0;
    struct sigaction action {};
    action.sa_handler = RecordStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        sigaction(Signals[i], nullptr, &m_previous[i]);
        // A signal ignored when the program started (a background job's SIGINT) stays so.
        if (m_previous[i].sa_handler != SIG_IGN) {
            sigaction(Signals[i], &action, nullptr);
        }
    }
}

StopSignalHandlers::~StopSignalHandlers() {
    for (std::size_t i = 0; i < Signals.size(); ++i) {
        sigaction(Signals[i], &m_previous[i], nullptr);
    }
}

} // namespace stripewell::cli
