#include "desktop/Program.h"

int main(int argc, char** argv) {
    return stripewell::app::RunProgram(argc, argv);
}
