// SPDX-License-Identifier: MIT
#include "rows/DescriptorInput.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace stripewell::rows {

DescriptorInput::DescriptorInput(const std::string& path, const std::atomic<int>* stop)
    : m_owned(true)
    , m_stop(stop) {
    for (;;) {
        m_descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_descriptor >= 0) {
            break;
        }
        if (errno != EINTR || Stopping()) {
            m_error = {errno, std::generic_category()};
            break;
        }
    }
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
}

DescriptorInput::DescriptorInput(int descriptor, const std::atomic<int>* stop)
    : m_descriptor(descriptor)
    , m_stop(stop) {
    setg(m_buffer.data(), m_buffer.data(), m_buffer.data());
}

DescriptorInput::~DescriptorInput() {
    if (m_owned && m_descriptor >= 0) {
        close(m_descriptor);
    }
}

bool DescriptorInput::Stopping() const {
    return m_stop != nullptr && m_stop->load() != 0;
}

bool DescriptorInput::AwaitBytes() {
    if (m_stop == nullptr) {
        return true; // the read waits as it would
    }
    // The stop signals are held back between the look at the flag and the wait, and let through
    // by the wait itself, so that one that comes in between ends the wait at once.
    sigset_t stopSignals;
    sigset_t previous;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, &previous);
    bool going = !Stopping();
    while (going) {
        pollfd wanted{m_descriptor, POLLIN, 0};
        const int ready = ppoll(&wanted, 1, nullptr, &previous);
        if (ready > 0 || (ready < 0 && errno != EINTR)) {
            break; // the read that follows tells what there is
        }
        going = !Stopping();
    }
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    return going;
}

DescriptorInput::int_type DescriptorInput::underflow() {
    if (gptr() < egptr()) {
        return traits_type::to_int_type(*gptr());
    }
    if (m_descriptor < 0) {
        return traits_type::eof();
    }
    for (;;) {
        if (!AwaitBytes()) {
            return traits_type::eof();
        }
        const ssize_t got = read(m_descriptor, m_buffer.data(), m_buffer.size());
        if (got > 0) {
            m_consumed += egptr() - eback();
            setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + got);
            return traits_type::to_int_type(*gptr());
        }
        if (got == 0) {
            return traits_type::eof();
        }
        if (errno != EINTR) {
            // The stream catches it and becomes bad.
            throw std::system_error(errno, std::generic_category());
        }
    }
}

DescriptorInput::pos_type DescriptorInput::seekoff(off_type offset,
                                                   std::ios_base::seekdir direction,
                                                   std::ios_base::openmode which) {
    if (offset != 0 || direction != std::ios_base::cur || (which & std::ios_base::in) == 0) {
        return pos_type(off_type(-1));
    }
    return pos_type(m_consumed + (gptr() - eback()));
}

} // namespace stripewell::rows
