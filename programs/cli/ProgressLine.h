// SPDX-License-Identifier: MIT
#pragma once

#include <iosfwd>
#include <string>

namespace stripewell::cli {

// A line on a terminal that a long run redraws as it goes: a bar of the share done, when it is
// known, and a text, together no wider than the terminal, so that the line never wraps.
class ProgressLine {
public:
    // Shown only when err is standard error on a terminal and the run is not quiet; the width
    // is the terminal's, or columns when it is given.
    ProgressLine(std::ostream& err, bool wanted, int columns = 0);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    bool Shown() const { return m_shown; }

    // share from 0 to 1; below 0 when it is not known.
    void Show(double share, const std::string& text);

    // Ends the line, so that what follows starts a line of its own.
    void End();

private:
    std::ostream& m_err;
    bool m_shown;
    int m_columns;
    bool m_open = false;
    std::size_t m_drawn = 0; // the characters of the line drawn last
};

} // namespace stripewell::cli
