// SPDX-License-Identifier: MIT
#pragma once

namespace stripewell::platform {

// Makes the program's own bar code font families available to everything it paints (windows,
// printed pages, PDF files), so it works before they are installed for the system. Needs a
// QGuiApplication. Returns how many of them were loaded.
int LoadBarCodeFonts();

} // namespace stripewell::platform
