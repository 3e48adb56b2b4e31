#pragma once

#include <array>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <streambuf>
#include <string>

namespace stripewell::cli {

// While one lives, SIGINT and SIGTERM ask a long run (batch, sheet) to stop: the first is kept
// for the run to see; a second one ends the process at once, as it would have without the run.
// The calls they interrupt are not restarted, so that a read of standard input ends.
class StopSignalHandlers {
public:
    StopSignalHandlers();
    ~StopSignalHandlers();
    StopSignalHandlers(const StopSignalHandlers&) = delete;
    StopSignalHandlers& operator=(const StopSignalHandlers&) = delete;

    // The signal's number once one came; 0 until then.
    const std::atomic<int>* signal() const;

private:
    static constexpr std::array<int, 2> Signals = {SIGINT, SIGTERM};
    std::array<struct sigaction, 2> m_previous{};
};

// "SIGINT", "SIGTERM", or "signal N".
std::string SignalName(int signal);

// A file read through its descriptor, whose read a stop signal ends as the end of the file
// would: a file stream would only ask again, and a list on a pipe that a writer holds open
// would never stop.
class StoppableInput final : public std::streambuf {
public:
    StoppableInput(int descriptor, const std::atomic<int>* stop)
        : m_descriptor(descriptor)
        , m_stop(stop) {}

protected:
    int_type underflow() override;

private:
    int m_descriptor;
    const std::atomic<int>* m_stop;
    std::array<char, 1 << 16> m_buffer{};
};

} // namespace stripewell::cli
