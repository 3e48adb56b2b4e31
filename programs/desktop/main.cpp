// SPDX-License-Identifier: MIT
#include "desktop/Program.h"

int main(int argc, char** argv) {
    // Start-up, argument handling and the exit status all come from RunProgram.
    return stripewell::desktop::RunProgram(argc, argv);
}
