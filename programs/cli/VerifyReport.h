// SPDX-License-Identifier: MIT
#pragma once

#include "scan/ScanCheck.h"

#include <string>
#include <vector>

namespace stripewell::cli {

// verify's report as one JSON object: the file (null when none was given), the exit status, why
// the run failed (null when it did not) and each symbol read, with its module in millimetres and
// its magnification when the file states its resolution (dotsPerInch over 0). A failure has the
// fields of a success.
std::string VerifyReportJson(const std::string& file,
                             const std::vector<scan::ScannedSymbol>& symbols, double dotsPerInch,
                             int exit, const std::string& error);

} // namespace stripewell::cli
