// SPDX-License-Identifier: MIT
#include "grade/PictureCheck.h"
#include "grade/PictureCheckRun.h"

#include <iostream>
#include <string>
#include <variant>
#include <vector>

// stripewell-picture-check [grade's options] -- FILE: the desktop's check of a picture, apart from
// the window, so that the window never waits for it, a cancel ends it at once, and the decoders
// are loaded only by the check. Its output is for the window: a line of JSON per step, then the
// result's.
int main(int argc, char** argv) {
    using namespace stripewell::grade;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const auto parsed = ParsePictureCheckArguments(args);
    if (const auto* problem = std::get_if<std::string>(&parsed)) {
        std::cerr << "stripewell-picture-check: " << *problem
                  << "\nUsage: stripewell-picture-check [--lines N] [--aperture MM] "
                     "[--reflectance-min PCT] [--reflectance-max PCT] -- FILE\n";
        return 64;
    }
    RunPictureCheck(std::get<PictureCheckRequest>(parsed), std::cout);
    return std::cout ? 0 : 1;
}
