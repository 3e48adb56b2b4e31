// SPDX-License-Identifier: MIT
#include "cli/commands/Declaration.h"

#include <array>

namespace stripewell::cli {

namespace {

using V = CommandValues;
using N = std::string_view;

// clang-format off
const OptionRow File = {"-o", "FILE",
    "the PDF file to write, under exactly that name. An existing file is replaced", nullptr,
    [](V& v, N, N value) { return SetFile(v, value, false); }, true};

// The sample page sets the bar code at its own five sizes, so it takes no size.
const std::array<const OptionRow*, 7> Options = {
    &shared::Type, &shared::Sup2, &shared::Sup5, &shared::Height, &shared::NoHr, &File,
    &shared::Help};
// clang-format on

std::variant<Request, UsageError> Take(CommandValues& values) {
    // Unlike encode and export, no size is chosen, because the page sets its own sizes.
    SamplePageOptions options;
    // The number operand, with any + add-on, is the only thing that can fail here.
    if (auto usage = TakeNumberOperand(values, options.inputs)) {
        return *usage;
    }
    // SetFile was told not to force an extension, so the PDF is written under the name exactly as
    // given.
    options.file = std::move(values.file);
    return RequestOf(Command::SamplePage, std::move(options));
}

} // namespace

// The Desktop runner prints the page, as the window's Sample button does.
const CommandDeclaration& SamplePageDeclaration() {
    static const CommandDeclaration declaration = {
        {Command::SamplePage, "sample-page", Runner::Desktop, "NUMBER",
         "print the sample page into a PDF file",
         "Prints the sample page of the window's \"Sample\" button (the bar code described, then "
         "set at {sample-sizes} points) into a PDF file of one US Letter page, then prints the "
         "name of the file it wrote.",
         "stripewell-cli sample-page --sup2 05 -o sample.pdf 71234567890"},
        Options,
        Take};
    return declaration;
}

} // namespace stripewell::cli
