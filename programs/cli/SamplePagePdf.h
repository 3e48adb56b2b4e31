// SPDX-License-Identifier: MIT
#pragma once

#include "formats/OutputError.h"
#include "samplepage/SamplePage.h"

#include <string>

namespace stripewell::cli {

// Prints the sample page into a PDF file of one US Letter page at 600 dots per inch, the page's
// origin at its top-left corner. The file is replaced whole or not at all. Needs a
// QGuiApplication with the bar code fonts loaded.
formats::OutputError WriteSamplePagePdf(const samplepage::SamplePageInputs& page,
                                        const std::string& file);

} // namespace stripewell::cli
