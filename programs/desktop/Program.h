#pragma once

namespace stripewell::app {

// Starts the desktop program and runs it until the main window closes.
int RunProgram(int argc, char** argv);

} // namespace stripewell::app
