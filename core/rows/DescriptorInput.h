// SPDX-License-Identifier: MIT
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <ios>
#include <streambuf>
#include <string>
#include <system_error>

namespace stripewell::rows {

// The bytes of a file or of standard input, as a stream buffer whose waits a stop ends. The stop
// flag is set by a handler of SIGINT or SIGTERM; a wait for bytes that one of them interrupts
// ends the input once the flag holds anything but 0, and goes on otherwise. So a named pipe or a
// terminal that sends nothing cannot hold a run that was asked to stop (the C++ library's files
// wait on whatever the flag says, and a signal that came just before the wait began would be
// missed by a plain read). A read that fails makes the stream bad, as a file's would.
class DescriptorInput final : public std::streambuf {
public:
    // Opens the file; a stop while the open waits (for the writer of a named pipe) ends it too.
    DescriptorInput(const std::string& path, const std::atomic<int>* stop);
    // Reads a descriptor that stays open after it.
    DescriptorInput(int descriptor, const std::atomic<int>* stop);
    ~DescriptorInput() override;
    DescriptorInput(const DescriptorInput&) = delete;
    DescriptorInput& operator=(const DescriptorInput&) = delete;

    // Why the file could not be opened; none when it was.
    std::error_code Error() const { return m_error; }

protected:
    int_type underflow() override;
    // Only where the reading is, so that a progress bar can tell it.
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode which) override;

private:
    bool Stopping() const;
    // Until the descriptor has bytes or its end; false once a stop ends the wait.
    bool AwaitBytes();

    int m_descriptor = -1;
    bool m_owned = false;
    const std::atomic<int>* m_stop;
    std::error_code m_error;
    std::array<char, 1 << 16> m_buffer{};
    std::streamoff m_consumed = 0; // the bytes read before the buffer's
};

} // namespace stripewell::rows
