// SPDX-License-Identifier: MIT
#pragma once

namespace stripewell::desktop {

// Starts the desktop program and runs it until the main window closes.
int RunProgram(int argc, char** argv);

} // namespace stripewell::desktop
