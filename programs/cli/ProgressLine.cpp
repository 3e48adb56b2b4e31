// SPDX-License-Identifier: MIT
#include "cli/ProgressLine.h"

#include <algorithm>
#include <iostream>
#include <ostream>
#include <sys/ioctl.h>
#include <unistd.h>

namespace stripewell::cli {

namespace {

constexpr int BarWidth = 30;
constexpr int UnknownWidth = 80;

int TerminalColumns() {
    winsize size{};
    if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return UnknownWidth;
}

} // namespace

ProgressLine::ProgressLine(std::ostream& err, bool wanted, int columns)
    : m_err(err)
    , m_shown(wanted && (columns > 0 || (&err == &std::cerr && isatty(STDERR_FILENO) == 1)))
    , m_columns(columns > 0 ? columns
                : m_shown   ? TerminalColumns()
                            : UnknownWidth) {}

ProgressLine::~ProgressLine() {
    End();
}

void ProgressLine::Show(double share, const std::string& text) {
    if (!m_shown) {
        return;
    }
    // The last column stays free: some terminals wrap a line that fills it.
    const auto room = static_cast<std::size_t>(std::max(1, m_columns - 1));
    std::string line = text.substr(0, room);
    const std::size_t barRoom = room - line.size();
    if (share >= 0 && barRoom >= 5) {
        const auto width = std::min<std::size_t>(BarWidth, barRoom - 3);
        const auto filled =
            static_cast<std::size_t>(std::clamp(share, 0.0, 1.0) * static_cast<double>(width));
        line = "[" + std::string(filled, '#') + std::string(width - filled, ' ') + "] " + line;
    }
    const std::size_t drawn = line.size();
    if (drawn < m_drawn) {
        line += std::string(m_drawn - drawn, ' ');
    }
    m_err << '\r' << line << std::flush;
    m_drawn = drawn;
    m_open = true;
}

void ProgressLine::End() {
    if (m_open) {
        m_err << '\n' << std::flush;
        m_open = false;
        m_drawn = 0;
    }
}

} // namespace stripewell::cli
