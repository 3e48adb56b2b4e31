#pragma once

namespace stripewell::app {

// Makes the program's own bar code font families available to its windows, so it works before
// they are installed for the system. Returns how many of the fifteen were loaded.
int LoadBarCodeFonts();

} // namespace stripewell::app
