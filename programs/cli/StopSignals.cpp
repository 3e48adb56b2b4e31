#include "cli/StopSignals.h"

#include <cerrno>
#include <unistd.h>

namespace stripewell::cli {

namespace {

// Set by the handler: an atomic that needs no lock may be.
std::atomic<int> StopSignal = 0;
static_assert(std::atomic<int>::is_always_lock_free);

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

const std::atomic<int>* StopSignalHandlers::signal() const {
    return &StopSignal;
}

std::string SignalName(int signal) {
    return signal == SIGINT    ? "SIGINT"
           : signal == SIGTERM ? "SIGTERM"
                               : "signal " + std::to_string(signal);
}

StoppableInput::int_type StoppableInput::underflow() {
    for (;;) {
        const ssize_t n = read(m_descriptor, m_buffer.data(), m_buffer.size());
        if (n > 0) {
            setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + n);
            return traits_type::to_int_type(m_buffer[0]);
        }
        if (n == 0 || errno != EINTR || (m_stop != nullptr && *m_stop != 0)) {
            return traits_type::eof();
        }
    }
}

} // namespace stripewell::cli
